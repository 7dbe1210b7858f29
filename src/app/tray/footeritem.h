#pragma once

#include <QList>
#include <QString>

#include <optional>

// The buttons of the popover footer, in their order: five destinations, then
// quit at the far right.
enum class FooterItem { screenTime, usageDetail, tasks, breaks, settings, quit };

namespace FooterItems
{
QString rawValue(FooterItem item);
// The item whose raw value is exactly `text`, else nothing.
std::optional<FooterItem> fromRawValue(const QString &text);
// Tooltip and accessible name.
QString title(FooterItem item);
// Every item but quit, in order.
QList<FooterItem> destinations();
} // namespace FooterItems
