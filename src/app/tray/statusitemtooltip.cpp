#include "app/tray/statusitemtooltip.h"

#include "app/tray/popovercontent.h"

namespace StatusItemToolTip
{

QString text(const BreakState &state, const QLocale &locale)
{
    // Minutes are enough beside the ticking label; the C locale's short form
    // would carry seconds.
    QString format = locale.timeFormat(QLocale::ShortFormat);
    format.remove(QStringLiteral(":ss"));
    const auto clock = [&locale, &format](const QDateTime &at) {
        return locale.toString(at.toLocalTime().time(), format);
    };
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
