#pragma once

#include "config/storedenums.h"

#include <QObject>
#include <QString>
#include <QVariantList>

// The Appearance pane's state: the chosen mode, read once when the pane is
// built and changed only by select(), which stores it. The theme follows the
// stored "appearance" key, so storing it turns every open window at once.
// Main thread.
class AppearancePaneModel : public QObject
{
    Q_OBJECT
    // Cards and pills {value, label, caption}: "system", "light", "dark".
    Q_PROPERTY(QVariantList options READ options CONSTANT)
    Q_PROPERTY(QString appearance READ appearance NOTIFY appearanceChanged)
    // The "Mode" row's caption for the chosen mode.
    Q_PROPERTY(QString caption READ caption NOTIFY appearanceChanged)
public:
    explicit AppearancePaneModel(QObject *parent = nullptr);

    static QVariantList options();
    static QString label(AppAppearance::Value mode);
    static QString caption(AppAppearance::Value mode);

    QString appearance() const { return caseName(m_appearance); }
    QString caption() const { return caption(m_appearance); }

    // A card or pill by case name: sets the view state, then stores the mode
    // (again when already chosen). A name that is no case does nothing.
    Q_INVOKABLE void select(const QString &mode);

Q_SIGNALS:
    void appearanceChanged();

private:
    AppAppearance::Value m_appearance;
};
