#pragma once

#include "engine/breakstate.h"
#include "shell/approuter.h"

#include <QString>

// The main window's top-bar texts, decided from plain values.
namespace MainWindowStatus
{
// "on break 0:14", "paused · idle" (the pause's words), "idle" or "next break 19:42".
QString text(const BreakState &state, double breakRemaining, double timeUntilNextBreak);
// The same, led by "settings not saved · " while changes cannot be written
// (`saveError` non-empty), so the person learns it where they look.
QString text(const BreakState &state, double breakRemaining, double timeUntilNextBreak,
    const QString &saveError);
// "Screen Time", "Breaks", "Tasks".
QString tabTitle(AppRouter::MainTab tab);
} // namespace MainWindowStatus
