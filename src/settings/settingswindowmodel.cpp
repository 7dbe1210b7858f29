/*
 * Exposes the settings window's rail rows, version texts and pane lookups to QML as static
 * getters. Each getter forwards to SettingsRail or AboutInfo and holds no state of its own.
 */
#include "settings/settingswindowmodel.h"

#include "settings/aboutinfo.h"
#include "settings/paneoption.h"
#include "settings/settingsrail.h"

SettingsWindowModel::SettingsWindowModel(QObject *parent)
    : QObject(parent)
{
}

QVariantList SettingsWindowModel::panes()
{
    QVariantList rows;
    // One row per rail entry, in the rail's order, made from its pane name and title.
    for (const SettingsRail::Entry &entry : SettingsRail::entries())
        rows << PaneOption::make(entry.pane, entry.title);
    return rows;
}

QString SettingsWindowModel::appVersion()
{
    return AboutInfo::appVersion();
}

QString SettingsWindowModel::buildNumber()
{
    return AboutInfo::buildNumber();
}

QString SettingsWindowModel::footerText()
{
    // The footer is built from the same version and build number that the separate properties
    // return.
    return AboutInfo::footerText(appVersion(), buildNumber());
}

QString SettingsWindowModel::aboutTitle()
{
    return AboutInfo::title();
}

QString SettingsWindowModel::aboutDescription()
{
    return AboutInfo::description();
}

QString SettingsWindowModel::pathTo(const QString &pane)
{
    return SettingsRail::path(pane);
}

QString SettingsWindowModel::titleOf(const QString &pane)
{
    return SettingsRail::title(pane);
}

bool SettingsWindowModel::usesCommonFrame(const QString &pane)
{
    return SettingsRail::usesCommonFrame(pane);
}
