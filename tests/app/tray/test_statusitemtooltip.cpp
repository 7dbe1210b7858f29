#include "app/tray/statusitem.h"
#include "app/tray/statusitemtooltip.h"

#include <gtest/gtest.h>

namespace
{

QDateTime localAt(int h, int min, int s = 0)
{
    return QDateTime(QDate(2026, 6, 1), QTime(h, min, s), Qt::LocalTime).toUTC();
}

} // namespace

TEST(StatusItemToolTip, NamesTheStateAndWhenItsPhaseEnds)
{
    const QLocale c(QLocale::C);
    struct Row {
        const char *name;
        BreakState state;
        const char *expected;
    };
    const Row rows[] = {
        {"working", BreakState::working(localAt(14, 35, 20)), "Next break at 14:35"},
        {"on a break", BreakState::onBreak(localAt(9, 5)), "On a break until 09:05"},
        {"paused by the lock", BreakState::paused(PauseReason::screenLocked),
            "Screen locked. Resumes on unlock."},
        {"stopped", BreakState::idle(), "The timer is stopped."},
    };
    for (const Row &row : rows)
        EXPECT_EQ(StatusItemToolTip::text(row.state, c), QString::fromUtf8(row.expected))
            << row.name;
}

TEST(StatusItem, TheStateLineReachesTheTooltipBesideTheCountdown)
{
    // No bus: Qt's tray icon, whose tooltip is the only text an XEmbed host shows.
    StatusItem item(QDBusConnection(QStringLiteral("farlook-no-bus")));
    item.display(StatusItemIcon::Symbol::eye, "19:59", 1200, "Next break at 14:35");
    EXPECT_EQ(item.shownText(), "19:59");
    EXPECT_EQ(item.shownStateLine(), "Next break at 14:35");
    item.display(StatusItemIcon::Symbol::pauseCircle, "19:59", 1200, "Paused by you.");
    EXPECT_EQ(item.shownStateLine(), "Paused by you.");
}
