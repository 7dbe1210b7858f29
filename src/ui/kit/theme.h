#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class PortalColorScheme;
class QJSEngine;
class QQmlEngine;

// Decides whether the windows draw light or dark. Holds the application's appearance
// ("system", "light" or "dark", the case names of the stored "appearance" setting,
// followed live once followSettings() was called) and, for "system",
// follows the desktop portal's colour scheme live, falling back to the lightness of the
// application palette's window colour when the portal states no preference or is absent.
// The Glass palette follows `dark`, so every open window follows a change at once.
// One per process on the GUI thread: the composition root makes it and hands it to QML
// with install(); a QML engine without an installed Theme gets its own, which follows
// the settings and the session bus's portal.
class Theme : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString appearance READ appearance WRITE setAppearance NOTIFY appearanceChanged)
    Q_PROPERTY(bool dark READ isDark NOTIFY darkChanged)
public:
    // Takes ownership of systemScheme (may be null: then "system" uses the palette).
    explicit Theme(PortalColorScheme *systemScheme, QObject *parent = nullptr);

    static Theme *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);
    // The instance every QML engine created afterwards receives; not owned.
    static void install(Theme *theme);

    QString appearance() const { return m_appearance; }
    // Text naming no case applies "system", as a stored setting's reader does.
    void setAppearance(const QString &appearance);
    // Applies the stored "appearance" setting now and after every write of it.
    void followSettings();

    bool isDark() const { return m_dark; }

signals:
    void appearanceChanged();
    void darkChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void update();
    bool systemIsDark() const;

    PortalColorScheme *m_systemScheme = nullptr;
    QString m_appearance = QStringLiteral("system");
    bool m_dark = false;
    bool m_followsSettings = false;
};
