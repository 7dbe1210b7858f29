#include "store/pausereason.h"

namespace
{
constexpr std::array<const char *, 9> pauseReasonNames = {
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

QString rawValue(PauseReason reason)
{
    return QString::fromLatin1(pauseReasonNames.at(size_t(reason)));
}

std::optional<PauseReason> pauseReasonFromRawValue(const QString &text)
{
    for (const PauseReason reason : allPauseReasons) {
        if (text == QLatin1String(pauseReasonNames.at(size_t(reason))))
            return reason;
    }
    return std::nullopt;
}
