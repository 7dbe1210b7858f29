/*
 * Table tests for PopoverTexts::content, which turns engine values in PopoverInputs into the
 * popover's strings and fractions, and for MainWindowStatus::text, the main window's one-line
 * status. Each row sets only the fields its case needs; the rest keep PopoverInputs' defaults.
 */
#include "app/tray/popovercontent.h"
#include "app/windows/mainwindowstatus.h"

#include <gtest/gtest.h>

namespace
{

using Phase = PopoverInputs::Phase;

TEST(PopoverContent, FiguresAndCaptionsFromTheEngineValues)
{
    struct Row {
        const char *name;
        PopoverInputs in;
        QString value, caption, ring, cycle, completed;
        double ringRemaining, completionRate;
        QString spoken;
    };
    PopoverInputs working;
    working.phase = Phase::working;
    // 450 s left of a 1200 s phase: the ring shows "7:30" and keeps 450 / 1200 = 0.375 of its
    // track.
    working.timeUntilNextBreak = 450;
    working.currentPhaseTotal = 1200;
    working.cyclePosition = 2;

    PopoverInputs beforeLong = working;
    beforeLong.isNextBreakLong = true;
    beforeLong.cyclePosition = 4;
    // With 3 completed and 1 skipped, the row expects "3 / 4" and a rate of 3 / (3 + 1) = 0.75;
    // with none of either, "0 / 0" and a rate of 0.
    beforeLong.breaksCompletedToday = 3;
    beforeLong.breaksSkippedToday = 1;

    PopoverInputs pausedInBreak;
    pausedInBreak.phase = Phase::paused;
    pausedInBreak.pauseReason = PauseReason::systemSleep;
    // The row expects "0:00" and a ring of 0, so breakRemaining (12 of 20) does not feed the
    // figures while paused.
    pausedInBreak.timeUntilNextBreak = 0; // no next break while a break is suspended
    pausedInBreak.breakRemaining = 12;
    pausedInBreak.currentPhaseTotal = 20;

    PopoverInputs longBreak;
    longBreak.phase = Phase::onBreak;
    longBreak.currentBreakIsLong = true;
    // 299.2 s left: the header expects the rounded "5 min", while the ring fraction stays the
    // exact 299.2 / 300.
    longBreak.breakRemaining = 299.2;
    longBreak.currentPhaseTotal = 300;

    PopoverInputs noTotal;
    noTotal.phase = Phase::working;
    noTotal.timeUntilNextBreak = 10;
    // A NaN total must give a ring of 0; a plain division would yield NaN, and EXPECT_DOUBLE_EQ
    // would fail on it.
    noTotal.currentPhaseTotal = std::numeric_limits<double>::quiet_NaN();

    const Row rows[] = {
        {"working 7 min 30 s left", working, "7 min 30 sec", "Then 20 s away from the screen.",
            "7:30", "Cycle 2 of 4", "0 / 0", 0.375, 0, "7 minutes 30 seconds to the next break"},
        {"before the long break", beforeLong, "7 min 30 sec", "Then 5 min away from the screen.",
            "7:30", "Cycle 4 of 4 · long break next", "3 / 4", 0.375, 0.75,
            "7 minutes 30 seconds to the next break"},
        {"paused during a break", pausedInBreak, "0 sec", "The computer slept. Resumes on wake.",
            "0:00", "Cycle 1 of 4", "0 / 0", 0, 0, "Paused, 0 seconds to the next break"},
        {"long break", longBreak, "5 min", "Stand up and walk it off.", "5:00", "Cycle 1 of 4",
            "0 / 0", 299.2 / 300, 0, "5 minutes left in the break"},
        {"phase total not a number", noTotal, "10 sec", "Then 20 s away from the screen.", "0:10",
            "Cycle 1 of 4", "0 / 0", 0, 0, "10 seconds to the next break"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const PopoverContent content = PopoverTexts::content(row.in);
        EXPECT_EQ(content.headerValue, row.value);
        EXPECT_EQ(content.headerCaption, row.caption);
        EXPECT_EQ(content.ringLabel, row.ring);
        EXPECT_EQ(content.ringSpokenLabel, row.spoken);
        EXPECT_EQ(content.cycleText, row.cycle);
        EXPECT_EQ(content.completedText, row.completed);
        EXPECT_DOUBLE_EQ(content.ringRemaining, row.ringRemaining);
        EXPECT_DOUBLE_EQ(content.completionRate, row.completionRate);
    }
}

TEST(PopoverContent, ActiveTaskRow)
{
    PopoverInputs in;
    EXPECT_FALSE(PopoverTexts::content(in).hasActiveTask);
    // The title is expected back verbatim, markup included, and the count comes back with a "×"
    // prefix.
    in.activeTask = PopoverInputs::Task {QStringLiteral("Write <b>report</b>"), 3};
    const PopoverContent content = PopoverTexts::content(in);
    EXPECT_TRUE(content.hasActiveTask);
    EXPECT_EQ(content.activeTaskTitle, QStringLiteral("Write <b>report</b>"));
    EXPECT_EQ(content.activeTaskCount, QStringLiteral("×3"));
}

TEST(MainWindowStatus, TextPerState)
{
    EXPECT_EQ(MainWindowStatus::text(BreakState::idle(), 0, 0), QStringLiteral("idle"));
    // 1182.2 s is 19 min 42.2 s, expected as "19:43", so the fraction rounds up; 4.5 s likewise
    // gives "0:05".
    EXPECT_EQ(MainWindowStatus::text(BreakState::working({}), 0, 1182.2),
        QStringLiteral("next break 19:43"));
    EXPECT_EQ(MainWindowStatus::text(BreakState::preBreakWarning(), 0, 4.5),
        QStringLiteral("next break 0:05"));
    EXPECT_EQ(
        MainWindowStatus::text(BreakState::onBreak({}), 14, 0), QStringLiteral("on break 0:14"));
    EXPECT_EQ(MainWindowStatus::text(BreakState::paused(PauseReason::screenLocked), 0, 600),
        QStringLiteral("paused · lock"));
    EXPECT_EQ(MainWindowStatus::text(BreakState::paused(PauseReason::userIdle), 0, 600),
        QStringLiteral("paused · idle"));
    EXPECT_EQ(MainWindowStatus::text(BreakState::paused(PauseReason::focusApp), 0, 600),
        QStringLiteral("paused · focus"));
    // A non-empty fourth argument prefixes "settings not saved · "; an empty QString leaves the
    // text as it is.
    EXPECT_EQ(MainWindowStatus::text(
                  BreakState::working({}), 0, 1182.2, QStringLiteral("settings.json is a folder")),
        QStringLiteral("settings not saved · next break 19:43"));
    EXPECT_EQ(MainWindowStatus::text(BreakState::idle(), 0, 0, QString()), QStringLiteral("idle"));
}

} // namespace
