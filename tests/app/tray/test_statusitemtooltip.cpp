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
// each tick: a clock time kept from an earlier state must never show, and the
// time left reads as the icon's digits do, so the text holds still within a
// minute and a host is not asked to read it again every second.
TEST(StatusItemToolTip, SaysWhatTheTimerDoesWithTheIconsTimeLeftInEveryState)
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
            "Next break in 18 minutes, at 14:35"},
        {"working, a second later", BreakState::working(localAt(14, 35, 20)), "18:41",
            "Next break in 18 minutes, at 14:35"},
        {"snoozed: the deadline moves", BreakState::working(localAt(14, 40)), "23:20",
            "Next break in 23 minutes, at 14:40"},
        {"one minute left", BreakState::working(localAt(14, 40)), "01:59",
            "Next break in 1 minute, at 14:40"},
        {"the last minute counts seconds", BreakState::working(localAt(14, 40)), "00:59",
            "Next break in 59 seconds, at 14:40"},
        {"pre-break warning", BreakState::preBreakWarning(), "00:08", "Break starts in 8 seconds"},
        {"on a break", BreakState::onBreak(localAt(9, 5)), "00:15",
            "Break ends in 15 seconds, at 09:05"},
        {"paused by the person", BreakState::paused(PauseReason::manual), "07:30",
            "Paused with 7 minutes left\nPaused by you. Resume when ready."},
        {"paused by the lock during a break", BreakState::paused(PauseReason::screenLocked),
            "00:12", "Paused with 12 seconds left\nScreen locked. Resumes on unlock."},
        {"stopped", BreakState::idle(), "--:--", "The timer is stopped."},
        {"working again after a stop", BreakState::working(localAt(14, 35, 20)), "20:00",
            "Next break in 20 minutes, at 14:35"},
        {"a countdown that is no clock is shown as it is", BreakState::working(localAt(14, 35, 20)),
            "--:--", "Next break in --:--, at 14:35"},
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
    item.display(StatusItemIcon::Symbol::eye, "19:59", 1200, "Next break in 19 minutes, at 14:35");
    EXPECT_EQ(item.shownText(), "19:59");
    EXPECT_EQ(item.shownToolTip(), "Next break in 19 minutes, at 14:35");
    item.display(StatusItemIcon::Symbol::pauseCircle, "19:59", 1200,
        "Paused with 19 minutes left\nPaused by you. Resume when ready.");
    EXPECT_EQ(
        item.shownToolTip(), "Paused with 19 minutes left\nPaused by you. Resume when ready.");
}

// A click that closes the popover leaves the pointer resting on the item while
// the warning card shows: the host's tooltip would lie over the card's headline
// with another count, so it stays withheld until neither shows.
TEST(StatusItem, WithholdsTheToolTipWhileThePopoverOrTheWarningCardShows)
{
    StatusItem item(QDBusConnection(QStringLiteral("farlook-no-bus")));
    using Cover = StatusItem::ToolTipCover;
    struct Step {
        const char *name;
        Cover cover;
        bool shown;
        bool withheld;
    };
    const Step steps[] = {
        {"the popover opens", Cover::popover, true, true},
        {"the warning card shows", Cover::warningCard, true, true},
        {"a click closes the popover", Cover::popover, false, true},
        {"the break begins: the card goes", Cover::warningCard, false, false},
        {"the card alone", Cover::warningCard, true, true},
        {"the card goes again", Cover::warningCard, false, false},
    };
    for (const Step &step : steps) {
        item.setToolTipWithheld(step.cover, step.shown);
        EXPECT_EQ(item.withholdsToolTip(), step.withheld) << step.name;
    }
}

} // namespace
