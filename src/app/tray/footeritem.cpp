/*
 * Maps each footer button to a raw string and a display title, and parses a raw string back by
 * trying every item in turn; destinations lists all but quit.
 */
#include "app/tray/footeritem.h"

namespace
{
// The list fromRawValue searches; an enumerator left out here can never be parsed back.
constexpr FooterItem allItems[] = {FooterItem::screenTime, FooterItem::usageDetail,
    FooterItem::tasks, FooterItem::breaks, FooterItem::settings, FooterItem::quit};
}

QString FooterItems::rawValue(FooterItem item)
{
    switch (item) {
    case FooterItem::screenTime:
        return QStringLiteral("screenTime");
    case FooterItem::usageDetail:
        return QStringLiteral("usageDetail");
    case FooterItem::tasks:
        return QStringLiteral("tasks");
    case FooterItem::breaks:
        return QStringLiteral("breaks");
    case FooterItem::settings:
        return QStringLiteral("settings");
    case FooterItem::quit:
        return QStringLiteral("quit");
    }
    // Reached only for a value outside the enumerators, such as one cast from an int; gives an
    // empty string.
    return {};
}

std::optional<FooterItem> FooterItems::fromRawValue(const QString &text)
{
    for (const FooterItem item : allItems) {
        // Exact, case-sensitive comparison: "Quit" matches nothing and yields nullopt.
        if (rawValue(item) == text)
            return item;
    }
    return std::nullopt;
}

QString FooterItems::title(FooterItem item)
{
    switch (item) {
    case FooterItem::screenTime:
        return QStringLiteral("Screen Time");
    case FooterItem::usageDetail:
        return QStringLiteral("App Usage Detail");
    case FooterItem::tasks:
        return QStringLiteral("Tasks");
    case FooterItem::breaks:
        return QStringLiteral("Break History");
    case FooterItem::settings:
        return QStringLiteral("Settings");
    case FooterItem::quit:
        return QStringLiteral("Quit Farlook");
    }
    return {};
}

QList<FooterItem> FooterItems::destinations()
{
    return {FooterItem::screenTime, FooterItem::usageDetail, FooterItem::tasks, FooterItem::breaks,
        FooterItem::settings};
}
