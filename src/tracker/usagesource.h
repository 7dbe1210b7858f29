#pragma once

#include <QString>

#include <array>
#include <optional>

// Which usage list is meant: time per application or per website domain.
// Chosen by the usage card's pills, shown by the usage-detail sheet and
// carried by the router's usage-detail request. Never stored in settings.
enum class UsageSource { apps, websites };

namespace UsageSources
{

inline constexpr std::array<UsageSource, 2> all {UsageSource::apps, UsageSource::websites};

// "apps" or "websites".
QString rawValue(UsageSource source);
// The case whose raw value is exactly `text` (case-sensitive), else none.
std::optional<UsageSource> fromRawValue(const QString &text);

} // namespace UsageSources
