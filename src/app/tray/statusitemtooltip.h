#pragma once

#include "app/tray/statusitemicon.h"
#include "engine/breakstate.h"

#include <QLocale>
#include <QString>

#include <optional>

// The tray item's tooltip under the "Farlook" title: what the timer is doing,
// the time left as the icon shows it (whole minutes, seconds in the last
// one), and the clock time its phase ends, or why it is paused. So the text
// changes when the icon does, not on every tick: a host that shows tooltips
// reads the tooltip again on each change, and the per-second countdown is the
// label's. The clock time is worked out again only when the state or its
// deadline moves. Owned by whoever feeds the StatusItem; main thread.
class StatusItemToolTip
{
public:
    // Times are shown in the system zone in `locale`'s short form.
    explicit StatusItemToolTip(const QLocale &locale = QLocale());

    // `state` is the engine's stored state; `countdown` its status text
    // ("18:42", or "--:--" when there is nothing to count).
    QString text(const BreakState &state, const QString &countdown);

private:
    QString clock(const QDateTime &at) const;
    QString compose(const BreakState &state, const QString &countdown) const;

    QLocale m_locale;
    std::optional<BreakState> m_state;
    QString m_endsAt; // the state's deadline as a clock time, or empty
    StatusItemIcon::Face m_face; // the time left the text was composed with
    QString m_text;
};
