/*
 * Tests StatusItemClicks, which probes for the tray host through an injected callable and retries
 * through an injected scheduler before right clicks may toggle the popover. ManualScheduler
 * records each requested delay and queues the call. runAll drains the queue, so retries run at
 * once and in order, with no real time passing.
 */
#include "app/tray/statusitemclicks.h"

#include "messagelog.h"

#include <gtest/gtest.h>

namespace
{

// Scheduled retries are kept here and run by the test, so no time passes.
struct ManualScheduler {
    QList<double> delays;
    QList<std::function<void()>> pending;
    // The lambda captures this, so the ManualScheduler must outlive the StatusItemClicks using it;
    // each test declares it first for that reason.
    StatusItemClicks::Scheduler scheduler()
    {
        return [this](double seconds, std::function<void()> call) {
            delays.append(seconds);
            pending.append(std::move(call));
        };
    }
    void runAll()
    {
        // takeFirst removes the call before it runs, so a retry it schedules is appended and still
        // drained by this loop.
        while (!pending.isEmpty())
            pending.takeFirst()();
    }
};

const QString enabledLine
    = QStringLiteral("org.farlook.Farlook.StatusItem|info|right click enabled on the status item");
const QString neverLine = QStringLiteral("org.farlook.Farlook.StatusItem|warning|status bar "
                                         "button never appeared; right click stays inert");

TEST(StatusItemClicks, TriesUntilTheTrayHostAppears)
{
    struct Row {
        const char *name;
        // tries is incremented before the comparison, so the first probe counts as try 1 and 0
        // never matches.
        int foundOnTry; // 0: never
        int scheduled;
        QStringList log;
        bool enabled;
    };
    // With 12 retries the probe gets 13 tries: one immediate, then one after each 0.25 s delay.
    // Finding the host on try n schedules n - 1 delays; never finding it schedules all 12, then
    // logs the warning and emits trayNeverAppeared once.
    const Row rows[] = {
        {"tray there at launch", 1, 0, {enabledLine}, true},
        {"tray on the fifth try", 5, 4, {enabledLine}, true},
        {"tray on the last try", 13, 12, {enabledLine}, true},
        {"no tray host ever", 0, 12, {neverLine}, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        MessageLog log;
        ManualScheduler scheduler;
        int tries = 0;
        StatusItemClicks clicks([&] { return ++tries == row.foundOnTry; }, scheduler.scheduler());
        int neverSignals = 0;
        QObject::connect(&clicks, &StatusItemClicks::trayNeverAppeared, [&] { ++neverSignals; });

        clicks.enableRightClick(12, 0.25);
        scheduler.runAll();

        EXPECT_EQ(scheduler.delays, QList<double>(row.scheduled, 0.25));
        EXPECT_EQ(log.lines(), row.log);
        EXPECT_EQ(clicks.rightClickEnabled(), row.enabled);
        EXPECT_EQ(neverSignals, row.enabled ? 0 : 1);
    }
}

TEST(StatusItemClicks, RightClickTogglesThePopoverOnlyOnceEnabled)
{
    ManualScheduler scheduler;
    bool trayThere = false;
    StatusItemClicks clicks([&] { return trayThere; }, scheduler.scheduler());
    // Before enabling, only a left click (Trigger) toggles; afterwards Context does too, while
    // middle and double clicks do not.
    EXPECT_TRUE(clicks.togglesPopover(QSystemTrayIcon::Trigger));
    EXPECT_FALSE(clicks.togglesPopover(QSystemTrayIcon::Context));
    EXPECT_FALSE(clicks.togglesPopover(QSystemTrayIcon::MiddleClick));

    trayThere = true;
    clicks.enableRightClick(12, 0.25);
    EXPECT_TRUE(clicks.togglesPopover(QSystemTrayIcon::Trigger));
    EXPECT_TRUE(clicks.togglesPopover(QSystemTrayIcon::Context));
    EXPECT_FALSE(clicks.togglesPopover(QSystemTrayIcon::DoubleClick));
}

} // namespace
