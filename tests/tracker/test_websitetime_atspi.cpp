// Website time end to end: the tracker asks BrowserScripting, which reads the
// front tab through the real AT-SPI client from a scripted accessibility tree
// on a private bus, and the domain's seconds land in a real history.
#include "config/settings.h"
#include "engine/breakstate.h"
#include "engine/idlemonitor.h"
#include "platform/fake/fakeidlesource.h"
#include "platform/fake/faketicker.h"
#include "platform/fake/fakeworkspace.h"
#include "platform/linux/atspi/atspibrowserdocuments.h"
#include "platform/scriptedatspitree.h"
#include "platform/timerticker.h"
#include "store/farlookstore.h"
#include "tempsettings.h"
#include "tracker/browserscripting.h"
#include "tracker/farlookscreentimestore.h"
#include "tracker/screentimetracker.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{

const QDateTime dayStart = QDateTime(QDate(2026, 3, 9), QTime(0, 0), Qt::UTC);
const QDateTime t0 = dayStart.addSecs(10 * 3600);

// Passes the tracker's questions on and keeps the last answer's future, so
// the test can wait for the worker thread without sleeping.
class WatchedDomains final : public FrontTabDomains
{
public:
    explicit WatchedDomains(FrontTabDomains &inner)
        : m_inner(inner)
    {
    }
    QFuture<std::optional<QString>> frontmostDomain(Browser browser, qint64 pid) override
    {
        last = m_inner.frontmostDomain(browser, pid);
        ++asked;
        return last;
    }
    QFuture<std::optional<QString>> last;
    int asked = 0;

private:
    FrontTabDomains &m_inner;
};

template<typename T> T await(QFuture<T> future)
{
    const QDeadlineTimer deadline(10000);
    while (!future.isFinished() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_TRUE(future.isFinished());
    // Let the continuations queued on this thread run.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    if constexpr (!std::is_void_v<T>)
        return future.result();
}

struct Scenario {
    const char *name;
    const char *consent; // stored answer of our consent step
    std::optional<double> expectedSeconds;
};

} // namespace

TEST(WebsiteTimeOverAtspi, ConsentedBrowserInFrontCreditsItsFrontTabDomain)
{
    for (const Scenario &row : {Scenario {"consent granted", "granted", 5.0},
             Scenario {"consent denied", "denied", std::nullopt},
             Scenario {"never asked", "", std::nullopt}}) {
        SCOPED_TRACE(row.name);
        TempSettings settings;
        ScriptedAtspiTree tree({QStringLiteral("--attribute"), QStringLiteral("DocURL")});
        ASSERT_TRUE(tree.isReady());

        const Browser firefox = Browser::firefox;
        Settings::setRawValue(firefox.settingsKey(), true);
        if (*row.consent)
            Settings::setRawValue(
                BrowserScripting::consentKey(firefox), QString::fromLatin1(row.consent));

        FakeWorkspace workspace;
        const RunningApp browserApp {"firefox-esr", "Firefox ESR", tree.browserPid()};
        workspace.setRunning({browserApp});
        workspace.setFrontmost(browserApp);
        FakeTicker pollTicker;
        BrowserScripting scripting(
            &workspace, std::make_unique<AtspiBrowserDocuments>(tree.busAddress()), &pollTicker);
        WatchedDomains domains(scripting);

        auto store = FarlookStore::make(settings.dir() + QStringLiteral("/Farlook.sqlite"));
        ASSERT_TRUE(store);
        FarlookScreenTimeStore screenTimeStore(*store);
        FakeIdleSource idleSource;
        idleSource.setSeconds(1);
        IdleMonitor idle(&idleSource);
        ScreenTimeTracker::Sources sources;
        sources.workspace = &workspace;
        sources.idle = &idle;
        sources.domains = &domains;
        ScreenTimeTracker tracker(&screenTimeStore, dayStart, t0, sources);

        const BreakState working = BreakState::working(t0.addSecs(1200));
        // The first sample starts the clock; the second asks, and its second
        // goes to the domain read.
        tracker.sample(t0, working, 60);
        tracker.sample(t0.addSecs(1), working, 60);
        ASSERT_EQ(domains.asked, 1);
        await(domains.last);
        for (int second = 2; second <= 5; ++second)
            tracker.sample(t0.addSecs(second), working, 60);
        await(tracker.flush());

        const QList<WebsiteUsageSummary> websites = await(store->websiteUsage(dayStart, 10));
        if (row.expectedSeconds) {
            ASSERT_EQ(websites.size(), 1);
            EXPECT_EQ(websites[0].domain, "showing.example.com");
            EXPECT_DOUBLE_EQ(websites[0].activeSeconds, *row.expectedSeconds);
        } else {
            EXPECT_TRUE(websites.isEmpty());
        }
    }
}

// A real browser registers on the accessibility bus a moment after it notices
// the bus was switched on: the consent's answer follows it, so the settings
// row turns to "Allowed" without leaving the pane.
TEST(WebsiteTimeOverAtspi, AConsentIsAnsweredOnceTheRunningBrowserRegisters)
{
    TempSettings settings;
    QTemporaryDir data;
    ASSERT_TRUE(QDir(data.path()).mkpath(QStringLiteral("applications")));
    QFile entry(data.filePath(QStringLiteral("applications/firefox-esr.desktop")));
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    entry.write("[Desktop Entry]\nType=Application\nName=Firefox ESR\nExec=firefox-esr\n");
    entry.close();
    const QByteArray oldDataDirs = qgetenv("XDG_DATA_DIRS");
    qputenv("XDG_DATA_DIRS", data.path().toUtf8());

    ScriptedAtspiTree tree({QStringLiteral("--attribute"), QStringLiteral("DocURL"),
        QStringLiteral("--register-after-enable"), QStringLiteral("0.6")});
    ASSERT_TRUE(tree.isReady());
    FakeWorkspace workspace;
    workspace.setRunning({{"firefox-esr", "Firefox ESR", tree.browserPid()}});
    TimerTicker pollTicker;
    QStringList launched;
    BrowserScripting scripting(&workspace,
        std::make_unique<AtspiBrowserDocuments>(tree.busAddress()), &pollTicker,
        [&launched](Browser browser, quint32) {
            launched.append(browser.rawValue());
            return true;
        });

    const AutomationPermission answer
        = await(scripting.openAndRequestPermission(Browser::firefox, true));
    qputenv("XDG_DATA_DIRS", oldDataDirs);
    EXPECT_EQ(answer, AutomationPermission::granted);
    EXPECT_TRUE(launched.isEmpty()) << "it was running";
    EXPECT_EQ(await(scripting.frontmostDomain(Browser::firefox, tree.browserPid())),
        "showing.example.com");
}
