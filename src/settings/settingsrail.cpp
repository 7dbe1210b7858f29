/*
 * Keeps the rail's panes in one static table and answers each lookup with a linear search over it.
 * path() and usesCommonFrame() both go through title(), so an unknown name gives empty text and
 * false.
 */
#include "settings/settingsrail.h"

namespace SettingsRail
{

const QList<Entry> &entries()
{
    // Built on the first call and returned by reference, so every caller shares the one list.
    static const QList<Entry> rail = {
        {QStringLiteral("timing"), QStringLiteral("Timing")},
        {QStringLiteral("enforcement"), QStringLiteral("Enforcement")},
        {QStringLiteral("smartPause"), QStringLiteral("Smart Pause")},
        {QStringLiteral("pausing"), QStringLiteral("Pausing")},
        {QStringLiteral("websiteStats"), QStringLiteral("Website Stats")},
        {QStringLiteral("notifications"), QStringLiteral("Notifications")},
        {QStringLiteral("appearance"), QStringLiteral("Appearance")},
        {QStringLiteral("about"), QStringLiteral("About")},
    };
    return rail;
}

QString title(const QString &pane)
{
    for (const Entry &entry : entries()) {
        if (entry.pane == pane)
            return entry.title;
    }
    return {};
}

QString path(const QString &pane)
{
    const QString name = title(pane);
    return name.isEmpty() ? QString() : QStringLiteral("Settings \u203A ") + name;
}

bool usesCommonFrame(const QString &pane)
{
    // An unknown name fails the title check, so only a known pane other than about is framed.
    return !title(pane).isEmpty() && pane != QLatin1String("about");
}

} // namespace SettingsRail
