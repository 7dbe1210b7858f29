#pragma once

#include "engine/breakstate.h"

#include <QLocale>
#include <QString>

// The tray item's tooltip line under the "Farlook" title. The label and the
// badge carry the ticking countdown; the tooltip names the state and the
// clock time its phase ends, so it changes only when the state or the
// deadline does and the host is not told of a new tooltip every second.
namespace StatusItemToolTip
{

// `state` is the engine's stored state (working, onBreak, paused or idle);
// times are shown in the system zone in `locale`'s short form.
QString text(const BreakState &state, const QLocale &locale = QLocale());

} // namespace StatusItemToolTip
