#include "app/tray/statusitemtooltip.h"

#include "app/tray/popovercontent.h"
#include "engine/formatters.h"

StatusItemToolTip::StatusItemToolTip(const QLocale &locale)
    : m_locale(locale)
{
}

QString StatusItemToolTip::clock(const QDateTime &at) const
{
    return Formatters::timeOfDay(at, m_locale);
}

QString StatusItemToolTip::text(const BreakState &state, const QString &countdown)
{
    // Only the time left as the icon reads it: the symbol and the track are
    // the icon's own.
    const StatusItemIcon::Face face
        = StatusItemIcon::face(StatusItemIcon::Symbol::none, countdown, 0);
    const bool sameState = m_state && *m_state == state;
    if (sameState && face == m_face)
        return m_text;
    if (!sameState) {
        m_state = state;
        m_endsAt = state.endsAt().isValid() ? clock(state.endsAt()) : QString();
    }
    m_face = face;
    m_text = compose(state, countdown);
    return m_text;
}

QString StatusItemToolTip::compose(const BreakState &state, const QString &countdown) const
{
    const QString spoken = StatusItemIcon::spokenTimeLeft(m_face);
    const QString left = spoken.isEmpty() ? countdown : spoken;
    // The warning carries no deadline of its own: its countdown is the
    // engine's time until the break, like working's.
    const QString at = m_endsAt.isEmpty() ? QString() : QStringLiteral(", at ") + m_endsAt;
    switch (state.kind()) {
    case BreakState::Kind::working:
        return QStringLiteral("Next break in %1%2").arg(left, at);
    case BreakState::Kind::preBreakWarning:
        return QStringLiteral("Break starts in %1").arg(left);
    case BreakState::Kind::onBreak:
        return QStringLiteral("Break ends in %1%2").arg(left, at);
    case BreakState::Kind::paused:
        return QStringLiteral("Paused with %1 left\n%2")
            .arg(left, PopoverTexts::pauseCaption(state.reason()));
    case BreakState::Kind::idle:
        break;
    }
    return QStringLiteral("The timer is stopped.");
}
