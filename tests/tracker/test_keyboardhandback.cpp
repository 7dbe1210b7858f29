#include "logcapture.h"
#include "platform/fake/fakekeyboardfocus.h"
#include "platform/fake/fakeworkspace.h"
#include "tracker/keyboardhandback.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <functional>

#include <gtest/gtest.h>

namespace
{

constexpr KeyboardFocus::WindowId settingsWindow = 0x600011;
constexpr KeyboardFocus::WindowId editorWindow = 0x800001; // listed before the start
constexpr KeyboardFocus::WindowId browserWindow = 0xa00001;
constexpr KeyboardFocus::WindowId secondBrowserWindow = 0xa00002;

// Settings holds the keyboard and the person clicked there; Chromium is
// started from it. The window manager's reports are played by hand, in the
// order a window manager makes them: a window is listed, then activated.
class KeyboardHandBackTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        keyboard.setShown(settingsWindow, true);
        keyboard.setManaged({editorWindow, settingsWindow});
        keyboard.setFocused(settingsWindow);
        keyboard.setLastInputTime(48000);
        workspace.setFrontmost(ours);
    }
    std::unique_ptr<KeyboardHandBack> watch()
    {
        return KeyboardHandBack::watch(keyboard, workspace, Browser::chromium);
    }
    void appear(KeyboardFocus::WindowId window)
    {
        QList<KeyboardFocus::WindowId> listed = keyboard.managedWindows();
        listed.append(window);
        keyboard.setManaged(listed);
    }
    void activate(KeyboardFocus::WindowId window, const RunningApp &app)
    {
        workspace.setFrontmost(app);
        keyboard.setFocused(window);
    }
    // Until the hand-back says how it ended (its timers run on the event loop).
    void waitForTheEnd()
    {
        QDeadlineTimer deadline(10000);
        while (log.lines().isEmpty() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }

    LogCapture log {"org.farlook.Farlook.KeyboardHandBack"};
    FakeKeyboardFocus keyboard;
    FakeWorkspace workspace;
    const RunningApp ours {"org.farlook.Farlook", "Farlook", QCoreApplication::applicationPid()};
    const RunningApp chromium {"chromium", "Chromium", 4100};
    const RunningApp editor {"org.gnome.TextEditor", "Text Editor", 4200};
};

} // namespace

// A window manager that focuses the browser's late first window: the keyboard
// goes back to Settings, once, however many windows the browser shows.
TEST_F(KeyboardHandBackTest, TheBrowsersWindowTakingTheKeyboardAsItAppearsIsUndoneOnce)
{
    const auto handBack = watch();
    ASSERT_TRUE(handBack);
    appear(browserWindow);
    EXPECT_TRUE(keyboard.requests().isEmpty()) << "listed, not yet active";
    activate(browserWindow, chromium);
    EXPECT_EQ(keyboard.requests(), QList<KeyboardFocus::WindowId> {settingsWindow});
    EXPECT_EQ(keyboard.focusedWindow(), settingsWindow);
    EXPECT_EQ(log.lines(),
        QStringList {"Chromium took the keyboard as its window appeared; handed back"});

    appear(secondBrowserWindow);
    activate(secondBrowserWindow, chromium);
    EXPECT_EQ(keyboard.requests().size(), 1);
}

// What the person chooses themselves stands: the keyboard is only ever
// handed back for the browser's own window taking it as it appears.
TEST_F(KeyboardHandBackTest, ThePersonsOwnMovesStand)
{
    struct Case {
        const char *scenario;
        std::function<void(KeyboardHandBackTest &)> steps;
        const char *end;
    };
    const Case cases[] = {
        {"to a window they had open, before the browser showed",
            [](KeyboardHandBackTest &t) {
                t.activate(editorWindow, t.editor);
                t.appear(browserWindow);
                t.activate(browserWindow, t.chromium);
            },
            "Chromium started; the keyboard went elsewhere and stays there"},
        {"into the browser's window a while after it showed without the keyboard",
            [](KeyboardHandBackTest &t) {
                t.appear(browserWindow);
                t.waitForTheEnd();
                t.activate(browserWindow, t.chromium);
            },
            "Chromium's window appeared without the keyboard"},
        {"a new window of another program taking the keyboard",
            [](KeyboardHandBackTest &t) {
                t.appear(secondBrowserWindow);
                t.activate(secondBrowserWindow, t.editor);
            },
            "Chromium started; the keyboard went elsewhere and stays there"},
        {"Settings closed before the browser showed",
            [](KeyboardHandBackTest &t) {
                t.keyboard.setShown(settingsWindow, false);
                t.appear(browserWindow);
                t.activate(browserWindow, t.chromium);
            },
            "Chromium started; the window that had the keyboard is gone"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.scenario);
        SetUp();
        log.clear();
        keyboard.setShown(settingsWindow, true);
        const auto handBack = watch();
        ASSERT_TRUE(handBack);
        const qsizetype before = keyboard.requests().size();
        c.steps(*this);
        EXPECT_EQ(keyboard.requests().size(), before);
        EXPECT_EQ(log.lines(), QStringList {QString::fromUtf8(c.end)});
    }
}

// Only a start the person made while working in our window is followed.
TEST_F(KeyboardHandBackTest, OnlyAStartFromOurWindowIsFollowed)
{
    EXPECT_TRUE(watch());
    workspace.setFrontmost(editor);
    EXPECT_FALSE(watch()) << "another program in front";
    workspace.setFrontmost(ours);
    keyboard.setLastInputTime(0);
    EXPECT_FALSE(watch()) << "no input of the person's known";
    keyboard.setLastInputTime(48000);
    keyboard.setFocused(0);
    EXPECT_FALSE(watch()) << "no window with the keyboard";
}
