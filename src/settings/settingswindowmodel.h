#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>

// What the settings window shows besides its panes: the rail's rows in the
// router's order, the footer with the build's version, and the About pane's
// texts. The selected pane is the router's, not this model's. Main thread.
class SettingsWindowModel : public QObject
{
    Q_OBJECT
    // Rail rows {value: the router's pane name, label: rail title}.
    Q_PROPERTY(QVariantList panes READ panes CONSTANT)
    Q_PROPERTY(QString appVersion READ appVersion CONSTANT)
    Q_PROPERTY(QString buildNumber READ buildNumber CONSTANT)
    Q_PROPERTY(QString footerText READ footerText CONSTANT)
    Q_PROPERTY(QString aboutTitle READ aboutTitle CONSTANT)
    Q_PROPERTY(QString aboutDescription READ aboutDescription CONSTANT)
public:
    explicit SettingsWindowModel(QObject *parent = nullptr);

    static QVariantList panes();
    static QString appVersion();
    static QString buildNumber();
    static QString footerText();
    static QString aboutTitle();
    static QString aboutDescription();

    // "Settings › Timing" for "timing"; empty for a name that is no pane.
    Q_INVOKABLE static QString pathTo(const QString &pane);
    // The rail title of a pane ("Website Stats"); empty for a name that is no pane.
    Q_INVOKABLE static QString titleOf(const QString &pane);
    // Whether the pane sits in the common pane frame (all but "about").
    Q_INVOKABLE static bool usesCommonFrame(const QString &pane);
};
