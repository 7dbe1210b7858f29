#include "config/settings.h"
#include "engine/breakengine.h"
#include "platform/fake/fakebrowserdocumentsource.h"
#include "platform/fake/fakeclock.h"
#include "platform/fake/faketicker.h"
#include "platform/fake/fakeworkspace.h"
#include "settings/websitestatisticspanemodel.h"
#include "support/qtprinters.h"
#include "support/tempsettings.h"
#include "tracker/browserscripting.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace
{

constexpr qint64 firefoxPid = 300;
constexpr qint64 chromiumPid = 400;

// The permission look-ups run on the scripting's own worker thread and answer
// through queued events: on a loaded machine a fixed number of event rounds is
// not enough, so wait (at most 10 s) for what the step leads to.
template<typename Done> void settleUntil(Done done)
{
    QDeadlineTimer deadline(10000);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
}

// The fake workspace, counting how often the running apps are asked for:
// each look at the browsers asks.
class CountingWorkspace final : public Workspace
{
public:
    explicit CountingWorkspace(const Workspace &inner)
        : m_inner(inner)
    {
    }
    std::optional<RunningApp> frontmostApplication() const override
    {
        return m_inner.frontmostApplication();
    }
    QList<RunningApp> runningApplications() const override
    {
        ++asks;
        return m_inner.runningApplications();
    }
    mutable int asks = 0;

private:
    const Workspace &m_inner;
};

// Chromium and Firefox installed (desktop entries only; nothing on PATH), the
// browser double behind a real BrowserScripting.
class WebsiteStatisticsPane : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir(m_data.path()).mkpath("applications"));
        for (const char *id : {"chromium", "firefox-esr"}) {
            QFile entry(m_data.filePath(QStringLiteral("applications/%1.desktop").arg(id)));
            ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
            entry.write(QByteArray("[Desktop Entry]\nType=Application\nName=") + id + "\nExec=" + id
                + "\n");
        }
        m_oldDataDirs = qgetenv("XDG_DATA_DIRS");
        m_oldPath = qgetenv("PATH");
        qputenv("XDG_DATA_DIRS", m_data.path().toUtf8());
        qputenv("PATH", m_emptyBin.path().toUtf8());

        auto documents = std::make_unique<FakeBrowserDocumentSource>();
        source = documents.get();
        scripting = std::make_unique<BrowserScripting>(
            &counted, std::move(documents), &ticker, [this](Browser b, quint32) {
                launched.append(b.rawValue());
                return launchWorks;
            });
        pane = std::make_unique<WebsiteStatisticsPaneModel>(scripting.get());
    }
    void TearDown() override
    {
        pane.reset();
        scripting.reset();
        qputenv("XDG_DATA_DIRS", m_oldDataDirs);
        qputenv("PATH", m_oldPath);
    }

    QString row(int i, WebsiteStatisticsPaneModel::Role role) const
    {
        return pane->data(pane->index(i), role).toString();
    }
    QString permissionOf(Browser b) const { return rawValue(pane->permission(b)); }
    // Reloads and waits until every installed browser's permission look-up
    // has answered.
    void reloadAndSettle()
    {
        int answers = 0;
        const QMetaObject::Connection counting = QObject::connect(
            pane.get(), &WebsiteStatisticsPaneModel::permissionUpdated, [&answers] { ++answers; });
        pane->reload();
        settleUntil([&] { return answers >= pane->rowCount(); });
        QObject::disconnect(counting);
    }

    TempSettings settings;
    QTemporaryDir m_data;
    QTemporaryDir m_emptyBin;
    QByteArray m_oldDataDirs;
    QByteArray m_oldPath;
    FakeWorkspace workspace;
    CountingWorkspace counted {workspace};
    FakeTicker ticker;
    FakeBrowserDocumentSource *source = nullptr;
    QStringList launched;
    bool launchWorks = true;
    std::unique_ptr<BrowserScripting> scripting;
    std::unique_ptr<WebsiteStatisticsPaneModel> pane;
};

} // namespace

TEST_F(WebsiteStatisticsPane, RowsAreTheInstalledBrowsersInTableOrder)
{
    Settings::setRawValue(Browser(Browser::chrome).settingsKey(), true); // not installed
    reloadAndSettle();
    ASSERT_EQ(pane->rowCount(), 2);
    EXPECT_EQ(row(0, WebsiteStatisticsPaneModel::browserRole), "firefox");
    EXPECT_EQ(row(1, WebsiteStatisticsPaneModel::browserRole), "chromium");
    EXPECT_EQ(row(0, WebsiteStatisticsPaneModel::statusRole),
        "Closed \u2014 it will be opened in the background when you allow it");
    EXPECT_EQ(row(0, WebsiteStatisticsPaneModel::actionLabelRole), "") << "switch off";
    EXPECT_EQ(Settings::value(Browser(Browser::chrome).settingsKey()), true) << "left alone";
}

TEST_F(WebsiteStatisticsPane, PermissionStateMachine)
{
    const Browser firefox = Browser::firefox;
    const Browser chromium = Browser::chromium;
    workspace.setRunning(
        {{"firefox-esr", "Firefox", firefoxPid}, {"chromium", "Chromium", chromiumPid}});
    reloadAndSettle();
    EXPECT_EQ(permissionOf(firefox), "notDetermined");

    // On: writes the key and opens our consent step at once.
    pane->turn("firefox", true);
    EXPECT_EQ(Settings::value(firefox.settingsKey()), true);
    EXPECT_TRUE(pane->consentPending());
    EXPECT_EQ(pane->requesting(), "firefox");
    EXPECT_EQ(pane->consentTitle(), "Let Farlook read the current website in Firefox?");
    EXPECT_EQ(row(0, WebsiteStatisticsPaneModel::actionLabelRole), "Asking\u2026");

    // A second request while one runs is dropped; its switch stays on.
    pane->turn("chromium", true);
    EXPECT_EQ(pane->requesting(), "firefox");
    EXPECT_EQ(Settings::value(chromium.settingsKey()), true);
    EXPECT_EQ(row(1, WebsiteStatisticsPaneModel::actionLabelRole), "Allow\u2026");
    EXPECT_EQ(pane->data(pane->index(1), WebsiteStatisticsPaneModel::actionEnabledRole), false);

    // No: recorded as denied, said in our own words, with a way back here.
    pane->answerConsent(false);
    settleUntil([&] { return pane->requesting().isEmpty(); });
    EXPECT_EQ(permissionOf(firefox), "denied");
    EXPECT_EQ(BrowserScripting::storedConsent(firefox), false);
    EXPECT_TRUE(pane->requesting().isEmpty());
    EXPECT_EQ(row(0, WebsiteStatisticsPaneModel::statusWarnsRole), "true");
    EXPECT_EQ(row(0, WebsiteStatisticsPaneModel::actionLabelRole), "Ask Again\u2026");
    EXPECT_EQ(source->enableCalls(), 0) << "a refusal switches nothing on";

    // Asking again, yes: accessibility goes on and the tree is read.
    source->expose(firefoxPid, QStringLiteral("https://example.com/"));
    pane->request("firefox");
    pane->answerConsent(true);
    settleUntil([&] { return pane->requesting().isEmpty(); });
    EXPECT_EQ(permissionOf(firefox), "granted");
    EXPECT_EQ(source->enableCalls(), 1);
    EXPECT_EQ(row(0, WebsiteStatisticsPaneModel::statusRole),
        "Allowed \u2014 reading the current domain");
    EXPECT_EQ(row(0, WebsiteStatisticsPaneModel::actionLabelRole), "");

    // Off and on again once granted: nothing is read while off, and no
    // consent step on the way back.
    pane->turn("firefox", false);
    EXPECT_EQ(row(0, WebsiteStatisticsPaneModel::statusRole), "Off \u2014 nothing is read");
    pane->turn("firefox", true);
    EXPECT_FALSE(pane->consentPending());
    EXPECT_EQ(permissionOf(firefox), "granted");

    // Closing the consent step without an answer records nothing.
    pane->request("chromium");
    pane->cancelConsent();
    EXPECT_TRUE(pane->requesting().isEmpty());
    EXPECT_EQ(BrowserScripting::storedConsent(chromium), std::nullopt);
    EXPECT_TRUE(launched.isEmpty());
}

TEST_F(WebsiteStatisticsPane, AClosedBrowserIsStartedInTheBackgroundOnYes)
{
    reloadAndSettle();
    pane->turn("chromium", true);
    EXPECT_EQ(row(1, WebsiteStatisticsPaneModel::actionLabelRole), "Asking\u2026");
    pane->answerConsent(true);
    EXPECT_EQ(launched, QStringList {"chromium"});
    // The yes is stored: the row says the browser is on its way, and asks nothing more.
    EXPECT_EQ(row(1, WebsiteStatisticsPaneModel::statusRole),
        "Allowed \u2014 opening it in the background\u2026");
    EXPECT_EQ(row(1, WebsiteStatisticsPaneModel::actionLabelRole), "");
    workspace.setRunning({{"chromium", "Chromium", chromiumPid}});
    source->expose(chromiumPid, std::nullopt);
    ticker.fire();
    settleUntil([&] { return permissionOf(Browser::chromium) == "granted"; });
    EXPECT_EQ(permissionOf(Browser::chromium), "granted");
}

// Each answer shows the same whether the browser runs or not: right after
// "Don't Allow", and each time the pane comes back into view. The switch
// stays on, so the row keeps its way back ("Ask Again…").
TEST_F(WebsiteStatisticsPane, EachAnswerShowsWhetherTheBrowserRunsOrNot)
{
    enum class Answer { notAsked, allowed, denied };
    struct Case {
        const char *scenario;
        bool running;
        Answer answer;
        const char *permission;
        const char *status;
        bool warns;
        const char *action;
    };
    const char *const notAllowed
        = "Not allowed \u2014 you said no; choose Ask Again\u2026 to change it";
    const Case cases[] = {
        {"running, not asked", true, Answer::notAsked, "notDetermined",
            "Farlook will ask you when you allow it", false, "Allow\u2026"},
        {"closed, not asked", false, Answer::notAsked, "notRunning",
            "Closed \u2014 it will be opened in the background when you allow it", false,
            "Allow\u2026"},
        {"running, allowed", true, Answer::allowed, "granted",
            "Allowed \u2014 reading the current domain", false, ""},
        {"closed, allowed", false, Answer::allowed, "notRunning",
            "Allowed \u2014 read while it runs", false, ""},
        {"running, denied", true, Answer::denied, "denied", notAllowed, true, "Ask Again\u2026"},
        {"closed, denied", false, Answer::denied, "denied", notAllowed, true, "Ask Again\u2026"},
    };
    const Browser firefox = Browser::firefox;
    source->expose(firefoxPid, QStringLiteral("https://example.com/"));
    const auto expectRow = [this](const Case &c) {
        EXPECT_EQ(permissionOf(Browser::firefox), QString::fromUtf8(c.permission));
        EXPECT_EQ(row(0, WebsiteStatisticsPaneModel::enabledRole), "true");
        EXPECT_EQ(row(0, WebsiteStatisticsPaneModel::statusRole), QString::fromUtf8(c.status));
        EXPECT_EQ(row(0, WebsiteStatisticsPaneModel::statusWarnsRole),
            c.warns ? QStringLiteral("true") : QStringLiteral("false"));
        EXPECT_EQ(row(0, WebsiteStatisticsPaneModel::actionLabelRole), QString::fromUtf8(c.action));
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.scenario);
        Settings::remove(BrowserScripting::consentKey(firefox));
        if (c.answer == Answer::allowed)
            Settings::setValue(BrowserScripting::consentKey(firefox), QStringLiteral("granted"));
        Settings::setValue(firefox.settingsKey(), true);
        workspace.setRunning(c.running ? QList<RunningApp> {{"firefox-esr", "Firefox", firefoxPid}}
                                       : QList<RunningApp> {});
        reloadAndSettle();
        if (c.answer == Answer::denied) {
            pane->request("firefox");
            pane->answerConsent(false);
            settleUntil([&] { return pane->requesting().isEmpty(); });
            SCOPED_TRACE("right after the answer");
            expectRow(c);
        }
        // Leaving the pane and coming back.
        reloadAndSettle();
        expectRow(c);
    }

    // Asked again while closed, yes: the row says the browser is being opened.
    pane->request("firefox");
    pane->answerConsent(true);
    settleUntil([&] { return permissionOf(firefox) == "notRunning"; });
    EXPECT_EQ(row(0, WebsiteStatisticsPaneModel::statusRole),
        "Allowed \u2014 opening it in the background\u2026");
    EXPECT_EQ(launched, QStringList {"firefox"});
}

// After a yes the row never offers to start the browser again: it says when the
// browser could not be opened, and that a closed one is read once it runs.
TEST_F(WebsiteStatisticsPane, AfterAYesTheRowSaysWhatHappensNext)
{
    reloadAndSettle();
    launchWorks = false;
    pane->turn("chromium", true);
    pane->answerConsent(true);
    settleUntil([&] { return pane->requesting().isEmpty(); });
    EXPECT_EQ(permissionOf(Browser::chromium), "couldNotStart");
    EXPECT_EQ(row(1, WebsiteStatisticsPaneModel::statusRole),
        "Allowed, but it could not be opened \u2014 start it yourself and it will be read");
    EXPECT_EQ(row(1, WebsiteStatisticsPaneModel::statusWarnsRole), "true");
    EXPECT_EQ(row(1, WebsiteStatisticsPaneModel::actionLabelRole), "");

    // Coming back to the pane with the browser still closed.
    reloadAndSettle();
    EXPECT_EQ(permissionOf(Browser::chromium), "notRunning");
    EXPECT_EQ(row(1, WebsiteStatisticsPaneModel::statusRole), "Allowed \u2014 read while it runs");
    EXPECT_EQ(row(1, WebsiteStatisticsPaneModel::actionLabelRole), "");

    // Running, not yet on the accessibility bus.
    workspace.setRunning({{"chromium", "Chromium", chromiumPid}});
    reloadAndSettle();
    EXPECT_EQ(row(1, WebsiteStatisticsPaneModel::statusRole),
        "Allowed \u2014 waiting for the browser to share its tabs");
    EXPECT_EQ(row(1, WebsiteStatisticsPaneModel::actionLabelRole), "");
}

// What a row says, from what is true of its browser now: its permission, its
// switch, the stored answer and where its request is.
TEST(WebsiteStatisticsRow, SaysWhatIsTrueNow)
{
    using P = AutomationPermission;
    using R = WebsiteRowState::Request;
    const std::optional<bool> yes = true, no = false, never = std::nullopt;
    struct Case {
        const char *scenario;
        WebsiteRowState state;
        const char *status;
        bool warns;
        const char *action;
    };
    const Case cases[] = {
        {"read", {P::granted, true, yes, R::none}, "Allowed \u2014 reading the current domain",
            false, ""},
        {"switched off after a yes", {P::granted, false, yes, R::none},
            "Off \u2014 nothing is read", false, ""},
        {"off, closed, allowed before", {P::notRunning, false, yes, R::none},
            "Off \u2014 nothing is read", false, ""},
        {"off after it could not start", {P::couldNotStart, false, yes, R::none},
            "Off \u2014 nothing is read", false, ""},
        {"closed, never asked", {P::notRunning, false, never, R::none},
            "Closed \u2014 it will be opened in the background when you allow it", false, ""},
        {"closed, our step showing", {P::notRunning, true, never, R::asking},
            "Closed \u2014 it will be opened in the background when you allow it", false,
            "Asking\u2026"},
        {"closed, yes given, being opened", {P::notRunning, true, yes, R::opening},
            "Allowed \u2014 opening it in the background\u2026", false, ""},
        {"running, yes given, not yet on the bus", {P::notDetermined, true, yes, R::opening},
            "Allowed \u2014 waiting for the browser to share its tabs", false, ""},
        {"asked again after a no, yes given", {P::denied, true, yes, R::opening},
            "Allowed \u2014 waiting for the browser to share its tabs", false, ""},
        {"allowed, closed", {P::notRunning, true, yes, R::none},
            "Allowed \u2014 read while it runs", false, ""},
        {"on, never asked", {P::notDetermined, true, never, R::none},
            "Farlook will ask you when you allow it", false, "Allow\u2026"},
        {"said no, on", {P::denied, true, no, R::none},
            "Not allowed \u2014 you said no; choose Ask Again\u2026 to change it", true,
            "Ask Again\u2026"},
        {"said no, off", {P::denied, false, no, R::none},
            "Not allowed \u2014 you said no; choose Ask Again\u2026 to change it", true, ""},
        {"could not be opened, on", {P::couldNotStart, true, yes, R::none},
            "Allowed, but it could not be opened \u2014 start it yourself and it will be read",
            true, ""},
        {"uninstalled after a yes", {P::notInstalled, false, yes, R::none}, "Not installed", false,
            ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(WebsiteStatisticsPaneModel::statusText(c.state), QString::fromUtf8(c.status))
            << c.scenario;
        EXPECT_EQ(WebsiteStatisticsPaneModel::statusWarns(c.state), c.warns) << c.scenario;
        EXPECT_EQ(WebsiteStatisticsPaneModel::actionLabel(c.state), QString::fromUtf8(c.action))
            << c.scenario;
    }
}

// A running engine whose one-second tick the test fires by hand.
struct TickingEngine {
    TickingEngine()
        : engine([this] {
            BreakEngineServices services;
            services.clock = &clock;
            services.ticker = &ticker;
            return services;
        }())
    {
        engine.start();
    }
    void tick()
    {
        clock.advance(1);
        ticker.fire();
    }
    void tickFor(int seconds)
    {
        for (int i = 0; i < seconds; ++i)
            tick();
    }
    FakeClock clock;
    FakeTicker ticker;
    BreakEngine engine;
};

// While shown, the rows follow the browsers on the engine's tick: a browser
// the person starts, and its tree showing on the accessibility bus, reach the
// row without leaving the pane. Hidden, nothing is looked at.
TEST_F(WebsiteStatisticsPane, RowsFollowTheBrowsersWhileShown)
{
    TickingEngine engine;
    Settings::setValue(BrowserScripting::consentKey(Browser::chromium), QStringLiteral("granted"));
    Settings::setValue(Browser(Browser::chromium).settingsKey(), true);
    WebsiteStatisticsPaneModel shown(scripting.get(), &engine.engine);
    shown.reload();
    const auto status = [&] {
        return shown.data(shown.index(1), WebsiteStatisticsPaneModel::statusRole).toString();
    };
    settleUntil(
        [&] { return shown.permission(Browser::chromium) == AutomationPermission::notRunning; });
    EXPECT_EQ(status(), "Allowed \u2014 read while it runs");

    shown.setFollowing(true);
    workspace.setRunning({{"chromium", "Chromium", chromiumPid}});
    engine.tickFor(WebsiteStatisticsPaneModel::followEverySeconds);
    settleUntil(
        [&] { return status() == "Allowed \u2014 waiting for the browser to share its tabs"; });
    EXPECT_EQ(status(), "Allowed \u2014 waiting for the browser to share its tabs");

    source->expose(chromiumPid, QStringLiteral("https://example.org/"));
    settleUntil([&] {
        engine.tick();
        return status() == "Allowed \u2014 reading the current domain";
    });
    EXPECT_EQ(status(), "Allowed \u2014 reading the current domain");

    // Off screen: ticks look at nothing. Every look sent while shown has
    // answered first: a pane that kept following would look again below.
    settleUntil([&] { return !shown.isLooking(); });
    shown.setFollowing(false);
    const int asked = counted.asks;
    engine.tickFor(4 * WebsiteStatisticsPaneModel::followEverySeconds);
    EXPECT_EQ(counted.asks, asked);
}

// Between the yes and the browser showing its tabs, the row follows the
// browser being opened; a browser that could not be opened keeps saying so
// while it stays closed.
TEST_F(WebsiteStatisticsPane, WhileOpeningTheRowFollowsTheBrowser)
{
    TickingEngine engine;
    WebsiteStatisticsPaneModel shown(scripting.get(), &engine.engine);
    shown.reload();
    settleUntil(
        [&] { return shown.permission(Browser::chromium) == AutomationPermission::notRunning; });
    shown.setFollowing(true);
    const auto status = [&] {
        return shown.data(shown.index(1), WebsiteStatisticsPaneModel::statusRole).toString();
    };
    shown.turn("chromium", true);
    shown.answerConsent(true);
    EXPECT_EQ(status(), "Allowed \u2014 opening it in the background\u2026");
    workspace.setRunning({{"chromium", "Chromium", chromiumPid}});
    settleUntil([&] {
        engine.tick();
        return status() == "Allowed \u2014 waiting for the browser to share its tabs";
    });
    EXPECT_EQ(status(), "Allowed \u2014 waiting for the browser to share its tabs");
    EXPECT_EQ(shown.requesting(), "chromium") << "still followed until it shows its tabs";

    // It went away again and the wait gave up: could not be opened, and that stays.
    workspace.setRunning({});
    settleUntil([&] {
        ticker.fire();
        return shown.requesting().isEmpty();
    });
    ASSERT_EQ(shown.permission(Browser::chromium), AutomationPermission::couldNotStart);
    int answers = 0;
    QObject::connect(&shown, &WebsiteStatisticsPaneModel::permissionUpdated, [&] { ++answers; });
    engine.tickFor(WebsiteStatisticsPaneModel::followEverySeconds);
    settleUntil([&] { return answers >= shown.rowCount(); });
    ASSERT_EQ(answers, shown.rowCount()) << "one look at each browser";
    EXPECT_EQ(shown.permission(Browser::chromium), AutomationPermission::couldNotStart);
}
