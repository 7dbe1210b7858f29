#include "config/settings.h"
#include "logcapture.h"
#include "platform/fake/fakebrowserdocumentsource.h"
#include "platform/fake/fakekeyboardfocus.h"
#include "platform/fake/faketicker.h"
#include "platform/fake/fakeworkspace.h"
#include "tempsettings.h"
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

template<typename T> T result(QFuture<T> future)
{
    // Continuations are delivered through this thread's event loop.
    while (!future.isFinished())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    return future.result();
}

constexpr qint64 chromiumPid = 4100;

class BrowserScriptingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir(m_data.path()).mkpath("applications"));
        QFile entry(m_data.filePath("applications/chromium.desktop"));
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
        entry.write("[Desktop Entry]\nName=Chromium\nExec=chromium\nType=Application\n");
        entry.close();
        m_oldDataDirs = qgetenv("XDG_DATA_DIRS");
        qputenv("XDG_DATA_DIRS", m_data.path().toUtf8());

        auto documents = std::make_unique<FakeBrowserDocumentSource>();
        source = documents.get();
        scripting = std::make_unique<BrowserScripting>(
            &workspace, std::move(documents), &ticker, [this](Browser b, quint32 userTime) {
                launched.append(b.rawValue());
                launchedAt.append(userTime);
                return launchWorks;
            });
    }
    void TearDown() override
    {
        scripting.reset();
        qputenv("XDG_DATA_DIRS", m_oldDataDirs);
    }
    void runChromium() { workspace.setRunning({{"chromium", "Chromium", chromiumPid}}); }

    TempSettings settings;
    QTemporaryDir m_data;
    QByteArray m_oldDataDirs;
    FakeWorkspace workspace;
    FakeTicker ticker;
    FakeBrowserDocumentSource *source = nullptr;
    QStringList launched;
    QList<quint32> launchedAt;
    bool launchWorks = true;
    std::unique_ptr<BrowserScripting> scripting;
};

} // namespace

TEST_F(BrowserScriptingTest, PermissionStates)
{
    const Browser chromium = Browser::chromium;
    EXPECT_EQ(result(scripting->determinePermission(Browser::safari)),
        AutomationPermission::notInstalled);
    EXPECT_EQ(result(scripting->determinePermission(chromium)), AutomationPermission::notRunning);
    // A refusal stands while the browser is closed too.
    Settings::setRawValue(BrowserScripting::consentKey(chromium), "denied");
    EXPECT_EQ(result(scripting->determinePermission(chromium)), AutomationPermission::denied);
    Settings::remove(BrowserScripting::consentKey(chromium));

    runChromium();
    EXPECT_EQ(
        result(scripting->determinePermission(chromium)), AutomationPermission::notDetermined);
    Settings::setRawValue(BrowserScripting::consentKey(chromium), "denied");
    EXPECT_EQ(result(scripting->determinePermission(chromium)), AutomationPermission::denied);
    // Consented, but the browser exposes no accessible tree (yet).
    Settings::setRawValue(BrowserScripting::consentKey(chromium), "granted");
    EXPECT_EQ(
        result(scripting->determinePermission(chromium)), AutomationPermission::notDetermined);
    source->expose(chromiumPid, QStringLiteral("https://example.com/"));
    EXPECT_EQ(result(scripting->determinePermission(chromium)), AutomationPermission::granted);
    // A hand-edited consent is no consent.
    Settings::setRawValue(BrowserScripting::consentKey(chromium), true);
    EXPECT_EQ(
        result(scripting->determinePermission(chromium)), AutomationPermission::notDetermined);
}

TEST_F(BrowserScriptingTest, FrontTabIsReadOnlyWithConsent)
{
    runChromium();
    source->expose(chromiumPid, QStringLiteral("https://www.Example.com:8080/x"));
    EXPECT_EQ(result(scripting->frontmostDomain(Browser::chromium, chromiumPid)), std::nullopt);
    Settings::setRawValue(BrowserScripting::consentKey(Browser::chromium), "denied");
    EXPECT_EQ(result(scripting->frontmostDomain(Browser::chromium, chromiumPid)), std::nullopt);
    EXPECT_EQ(source->lookups(), 0);

    Settings::setRawValue(BrowserScripting::consentKey(Browser::chromium), "granted");
    EXPECT_EQ(result(scripting->frontmostDomain(Browser::chromium, chromiumPid)), "example.com");
    source->expose(chromiumPid, QStringLiteral("about:blank"));
    EXPECT_EQ(result(scripting->frontmostDomain(Browser::chromium, chromiumPid)), std::nullopt);
    EXPECT_EQ(source->lookups(), 2);
}

TEST_F(BrowserScriptingTest, RefusalIsStoredAndChangesNothingElse)
{
    runChromium();
    EXPECT_EQ(result(scripting->openAndRequestPermission(Browser::chromium, false)),
        AutomationPermission::denied);
    EXPECT_EQ(BrowserScripting::storedConsent(Browser::chromium), false);
    EXPECT_EQ(source->enableCalls(), 0);
    EXPECT_TRUE(launched.isEmpty());
}

TEST_F(BrowserScriptingTest, ConsentSwitchesAccessibilityOnAndStartsTheBrowser)
{
    QFuture<AutomationPermission> answer
        = scripting->openAndRequestPermission(Browser::chromium, true);
    EXPECT_EQ(BrowserScripting::storedConsent(Browser::chromium), true);
    EXPECT_EQ(launched, QStringList {"chromium"});
    EXPECT_TRUE(ticker.isActive());

    // The browser appears on the third poll and exposes its tree.
    ticker.fire();
    ticker.fire();
    runChromium();
    source->expose(chromiumPid, std::nullopt);
    ticker.fire();
    EXPECT_EQ(result(answer), AutomationPermission::granted);
    EXPECT_FALSE(ticker.isActive());
    EXPECT_EQ(source->enableCalls(), 1);
}

// The browser is started with the time of the person's last input in our
// windows, for the window manager to weigh against later input; nothing
// polls the keyboard afterwards.
TEST_F(BrowserScriptingTest, AStartCarriesThePersonsLastInputTime)
{
    for (const quint32 time : {0u, 987654u}) {
        SCOPED_TRACE(time);
        FakeKeyboardFocus keyboard;
        keyboard.setLastInputTime(time);
        scripting->setKeyboardFocus(&keyboard);
        launchedAt.clear();
        QFuture<AutomationPermission> answer
            = scripting->openAndRequestPermission(Browser::chromium, true);
        EXPECT_EQ(launchedAt, QList<quint32> {time});
        runChromium();
        source->expose(chromiumPid, std::nullopt);
        while (!answer.isFinished()) {
            ticker.fire();
            QCoreApplication::processEvents();
        }
        EXPECT_TRUE(keyboard.requests().isEmpty());
        workspace.setRunning({});
        scripting->setKeyboardFocus(nullptr);
    }
}

TEST_F(BrowserScriptingTest, ABrowserThatNeverStartsIsGivenUpAfterTwentyPolls)
{
    QFuture<AutomationPermission> answer
        = scripting->openAndRequestPermission(Browser::chromium, true);
    for (int poll = 1; poll < 20; ++poll)
        ticker.fire();
    QCoreApplication::processEvents();
    EXPECT_FALSE(answer.isFinished());
    ticker.fire();
    EXPECT_EQ(result(answer), AutomationPermission::couldNotStart)
        << "the row must not offer to start it in the background again";
}

TEST_F(BrowserScriptingTest, ABrowserThatCannotBeLaunchedSaysSoAtOnce)
{
    launchWorks = false;
    EXPECT_EQ(result(scripting->openAndRequestPermission(Browser::chromium, true)),
        AutomationPermission::couldNotStart);
    EXPECT_FALSE(ticker.isActive());
    EXPECT_EQ(BrowserScripting::storedConsent(Browser::chromium), true);
}

// The browser notices the switched-on accessibility bus only a moment after
// the consent: the answer follows it until it registers there.
TEST_F(BrowserScriptingTest, ARunningBrowserIsFollowedUntilItRegisters)
{
    runChromium();
    QFuture<AutomationPermission> answer
        = scripting->openAndRequestPermission(Browser::chromium, true);
    EXPECT_TRUE(launched.isEmpty()) << "it runs already";
    for (int poll = 0; poll < 8; ++poll) {
        ticker.fire();
        for (int round = 0; round < 20; ++round)
            QCoreApplication::processEvents();
    }
    EXPECT_FALSE(answer.isFinished()) << "not registered yet";
    source->expose(chromiumPid, std::nullopt);
    while (!answer.isFinished()) {
        ticker.fire();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(answer.result(), AutomationPermission::granted);
}

TEST_F(BrowserScriptingTest, ABrowserThatNeverRegistersIsGivenUpAfterSixtyPolls)
{
    runChromium();
    QFuture<AutomationPermission> answer
        = scripting->openAndRequestPermission(Browser::chromium, true);
    // A poll while the previous check is still on the worker does not count.
    int polls = 0;
    const QDeadlineTimer deadline(20000);
    while (!answer.isFinished() && !deadline.hasExpired()) {
        ticker.fire();
        ++polls;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    ASSERT_TRUE(answer.isFinished());
    EXPECT_EQ(answer.result(), AutomationPermission::notDetermined);
    EXPECT_GE(polls, 60);
    EXPECT_FALSE(ticker.isActive());
}

TEST(BrowserScriptingStart, AConsentGivenBeforeSwitchesAccessibilityOnAtStart)
{
    for (const char *consent : {"granted", "denied", ""}) {
        SCOPED_TRACE(consent);
        TempSettings settings;
        if (*consent)
            Settings::setRawValue(
                BrowserScripting::consentKey(Browser::firefox), QString::fromLatin1(consent));
        auto documents = std::make_unique<FakeBrowserDocumentSource>();
        FakeBrowserDocumentSource *source = documents.get();
        FakeWorkspace workspace;
        BrowserScripting scripting(&workspace, std::move(documents), nullptr);
        // A look-up queued behind it on the one worker: once answered, the
        // start's switching is done.
        result(scripting.determinePermission(Browser::firefox));
        EXPECT_EQ(
            source->enableCalls(), QLatin1String(consent) == QLatin1String("granted") ? 1 : 0);
    }
}

TEST_F(BrowserScriptingTest, EachChangeOfReadabilityIsLoggedOnce)
{
    LogCapture log("org.farlook.Farlook.BrowserScripting");
    Settings::setRawValue(BrowserScripting::consentKey(Browser::chromium), "granted");
    runChromium();
    const auto read
        = [this] { return result(scripting->frontmostDomain(Browser::chromium, chromiumPid)); };
    source->expose(chromiumPid, QStringLiteral("https://example.com/"));
    read();
    read();
    source->expose(chromiumPid, std::nullopt);
    read();
    read();
    source->expose(chromiumPid, QStringLiteral("https://example.org/"));
    read();
    EXPECT_EQ(log.lines(),
        (QStringList {"Chromium is readable: its front tab's address is read",
            "Chromium is not readable: no front tab address on the accessibility bus",
            "Chromium is readable: its front tab's address is read"}));
}

// A browser started for the person carries a startup id stamped just before
// their last input in our windows, and no activation token; our own
// environment is left as it was.
TEST(BrowserScriptingLaunch, ABackgroundStartCarriesTheInputTimeInItsStartupId)
{
    QTemporaryDir bin;
    const QString seen = bin.filePath("startup-id");
    QFile script(bin.filePath("chromium"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(
        "#!/bin/sh\nprintf '%s|%s' \"$DESKTOP_STARTUP_ID\" \"${XDG_ACTIVATION_TOKEN-none}\" > '"
        + seen.toUtf8()
        + ".tmp'\n"
          "mv '"
        + seen.toUtf8() + ".tmp' '" + seen.toUtf8() + "'\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", bin.path().toUtf8() + ":/usr/bin:/bin");
    // A token we were started with is not passed on.
    qputenv("XDG_ACTIVATION_TOKEN", "ours");
    const bool started = BrowserScripting::launchInBackground(Browser::chromium, 123456);
    EXPECT_EQ(qgetenv("XDG_ACTIVATION_TOKEN"), "ours");
    EXPECT_FALSE(qEnvironmentVariableIsSet("DESKTOP_STARTUP_ID"));
    qunsetenv("XDG_ACTIVATION_TOKEN");
    qputenv("PATH", oldPath);
    ASSERT_TRUE(started);

    QDeadlineTimer deadline(10000);
    while (!QFile::exists(seen) && !deadline.hasExpired())
        QThread::msleep(10);
    QFile id(seen);
    ASSERT_TRUE(id.open(QIODevice::ReadOnly));
    const QByteArray passed = id.readAll();
    EXPECT_TRUE(passed.startsWith("farlook-")) << passed.toStdString();
    EXPECT_TRUE(passed.endsWith("_TIME123455|none")) << passed.toStdString();
}
