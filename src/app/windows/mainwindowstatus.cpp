/*
 * Turns the engine's state and timings into the top bar's line and maps each tab to its title. The
 * four-argument text wraps the three-argument one and adds a prefix when there is a save error.
 */
#include "app/windows/mainwindowstatus.h"

#include "engine/formatters.h"
#include "store/historycsv.h"

QString MainWindowStatus::text(
    const BreakState &state, double breakRemaining, double timeUntilNextBreak)
{
    switch (state.kind()) {
    case BreakState::Kind::onBreak:
        // Each timing is read only in its own state; the other value passed in is ignored.
        return QStringLiteral("on break ") + Formatters::countdown(breakRemaining);
    case BreakState::Kind::paused: {
        // The history's words for the pause ("Paused · idle"), in this line's lower case.
        QString words = HistoryCSV::typeLabel(HistoryEntry::Paused {state.reason()});
        // Only the first character is lowered: "Paused · idle" becomes "paused · idle".
        words[0] = words[0].toLower();
        return words;
    }
    case BreakState::Kind::idle:
        return QStringLiteral("idle");
    case BreakState::Kind::working:
    // A pre-break warning shows the same countdown to the break as working.
    case BreakState::Kind::preBreakWarning:
        return QStringLiteral("next break ") + Formatters::countdown(timeUntilNextBreak);
    }
    // Reached only for a kind outside the listed enumerators, which gets an empty line.
    return {};
}

QString MainWindowStatus::text(const BreakState &state, double breakRemaining,
    double timeUntilNextBreak, const QString &saveError)
{
    const QString timer = text(state, breakRemaining, timeUntilNextBreak);
    return saveError.isEmpty() ? timer : QStringLiteral("settings not saved · ") + timer;
}

QString MainWindowStatus::tabTitle(AppRouter::MainTab tab)
{
    switch (tab) {
    case AppRouter::MainTab::screenTime:
        return QStringLiteral("Screen Time");
    case AppRouter::MainTab::breaks:
        return QStringLiteral("Breaks");
    case AppRouter::MainTab::tasks:
        return QStringLiteral("Tasks");
    }
    return {};
}
