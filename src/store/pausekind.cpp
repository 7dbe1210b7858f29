/*
 * Turns a PauseKind into its stored case name and back through one name table indexed by the
 * enum's value, so the table must keep the enum's order.
 */
#include "store/pausekind.h"

namespace
{
constexpr std::array<const char *, 9> pauseKindNames = {
    "manual",
    "systemSleep",
    "screenLocked",
    "displaySleep",
    "userIdle",
    "meeting",
    "videoPlayback",
    "screenSharing",
    "focusApp",
};
} // namespace

QString rawValue(PauseKind kind)
{
    return QString::fromLatin1(pauseKindNames.at(size_t(kind)));
}

std::optional<PauseKind> pauseKindFromRawValue(const QString &text)
{
    // A linear search over all nine kinds; none when no name matches.
    for (const PauseKind kind : allPauseKinds) {
        if (text == QLatin1String(pauseKindNames.at(size_t(kind))))
            return kind;
    }
    return std::nullopt;
}
