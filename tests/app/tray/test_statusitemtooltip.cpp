#include "app/tray/statusitem.h"
#include "app/tray/statusitemtooltip.h"

#include <gtest/gtest.h>

namespace
{

QDateTime localAt(int h, int min, int s = 0)
{
    return QDateTime(QDate(2026, 6, 1), QTime(h, min, s), Qt::LocalTime).toUTC();
}

// One tooltip fed the states of a run in order, as the delegate feeds it on
// each tick: a clock time kept from an earlier state must never show.
TEST(StatusItemToolTip, SaysWhatTheTimerDoesWithItsCountdownInEveryState)
{
    StatusItemToolTip toolTip {QLocale(QLocale::C)};
    struct Row {
        const char *name;
        BreakState state;
        const char *countdown;
        const char *expected;
    };
    const Row rows[] = {
        {"working", BreakState::working(localAt(14, 35, 20)), "18:42",
            "Next break in 18:42, at 14:35"},
        {"working, a second later", BreakState::working(localAt(14, 35, 20)), "18:41",
            "Next break in 18:41, at 14:35"},
        {"snoozed: the deadline moves", BreakState::working(localAt(14, 40)), "23:20",
            "Next break in 23:20, at 14:40"},
        {"pre-break warning", BreakState::preBreakWarning(), "00:08", "Break starts in 00:08"},
        {"on a break", BreakState::onBreak(localAt(9, 5)), "00:15",
            "Break ends in 00:15, at 09:05"},
        {"paused by the person", BreakState::paused(PauseReason::manual), "07:30",
            "Paused with 07:30 left\nPaused by you. Resume when ready."},
        {"paused by the lock during a break", BreakState::paused(PauseReason::screenLocked),
            "00:12", "Paused with 00:12 left\nScreen locked. Resumes on unlock."},
        {"stopped", BreakState::idle(), "--:--", "The timer is stopped."},
        {"working again after a stop", BreakState::working(localAt(14, 35, 20)), "20:00",
            "Next break in 20:00, at 14:35"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(toolTip.text(row.state, QString::fromLatin1(row.countdown)),
            QString::fromUtf8(row.expected))
            << row.name;
}

TEST(StatusItem, TheToolTipReachesAnXEmbedHostBesideTheCountdown)
{
    // No bus: Qt's tray icon, whose tooltip is the only text an XEmbed host shows.
    StatusItem item(QDBusConnection(QStringLiteral("farlook-no-bus")));
    item.display(StatusItemIcon::Symbol::eye, "19:59", 1200, "Next break in 19:59, at 14:35");
    EXPECT_EQ(item.shownText(), "19:59");
    EXPECT_EQ(item.shownToolTip(), "Next break in 19:59, at 14:35");
    item.display(StatusItemIcon::Symbol::pauseCircle, "19:59", 1200,
        "Paused with 19:59 left\nPaused by you. Resume when ready.");
    EXPECT_EQ(item.shownToolTip(), "Paused with 19:59 left\nPaused by you. Resume when ready.");
}

} // namespace
