#include "config/settings.h"
#include "platform/fake/fakebrowserdocumentsource.h"
#include "platform/fake/faketicker.h"
#include "platform/fake/fakeworkspace.h"
#include "tempsettings.h"
#include "tracker/browserscripting.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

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
            &workspace, std::move(documents), &ticker, [this](Browser b) {
                launched.append(b.rawValue());
                return true;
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
    std::unique_ptr<BrowserScripting> scripting;
};

} // namespace

TEST_F(BrowserScriptingTest, PermissionStates)
{
    const Browser chromium = Browser::chromium;
    EXPECT_EQ(result(scripting->determinePermission(Browser::safari)),
        AutomationPermission::notInstalled);
    EXPECT_EQ(result(scripting->determinePermission(chromium)), AutomationPermission::notRunning);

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

TEST_F(BrowserScriptingTest, ABrowserThatNeverStartsIsGivenUpAfterTwentyPolls)
{
    QFuture<AutomationPermission> answer
        = scripting->openAndRequestPermission(Browser::chromium, true);
    for (int poll = 1; poll < 20; ++poll)
        ticker.fire();
    QCoreApplication::processEvents();
    EXPECT_FALSE(answer.isFinished());
    ticker.fire();
    EXPECT_EQ(result(answer), AutomationPermission::notRunning);
}
