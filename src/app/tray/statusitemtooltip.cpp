#include "app/tray/statusitemtooltip.h"

#include "app/tray/popovercontent.h"
#include "engine/formatters.h"

namespace StatusItemToolTip
{

QString text(const BreakState &state, const QLocale &locale)
{
    const auto clock = [&locale](const QDateTime &at) { return Formatters::timeOfDay(at, locale); };
    switch (state.kind()) {
    case BreakState::Kind::working:
    case BreakState::Kind::preBreakWarning:
        if (state.endsAt().isValid())
            return QStringLiteral("Next break at %1").arg(clock(state.endsAt()));
        break;
    case BreakState::Kind::onBreak:
        if (state.endsAt().isValid())
            return QStringLiteral("On a break until %1").arg(clock(state.endsAt()));
        break;
    case BreakState::Kind::paused:
        return PopoverTexts::pauseCaption(state.reason());
    case BreakState::Kind::idle:
        break;
    }
    return QStringLiteral("The timer is stopped.");
}

} // namespace StatusItemToolTip
