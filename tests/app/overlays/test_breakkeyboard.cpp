#include "app/overlays/breakkeyboard.h"
#include "app/overlays/breakkeyboardhold.h"
#include "platform/fake/fakekeyboardfocus.h"

#include <QWindow>
#include <gtest/gtest.h>

#include <memory>

namespace
{

using WindowId = KeyboardFocus::WindowId;

constexpr WindowId kEditor = 0x1200007;
constexpr WindowId kOverlay = 0x3400002;
constexpr WindowId kDialog = 0x1600003;

struct Case {
    const char *name;
    WindowId focusedBefore;
    bool editorStillShown;
    // What happens during the break, between take() and giveBack().
    void (*duringBreak)(BreakKeyboard &, FakeKeyboardFocus &);
    QList<WindowId> expectedRequests;
};

void nothing(BreakKeyboard &, FakeKeyboardFocus &) { }

void heldByManagedOverlay(BreakKeyboard &keyboard, FakeKeyboardFocus &)
{
    keyboard.holdWith(kOverlay);
}

// A display came or went: the windows are rebuilt while the overlay has the
// keyboard, and the window from before the break must not be forgotten.
void rebuiltWhileOverlayFocused(BreakKeyboard &keyboard, FakeKeyboardFocus &desktop)
{
    keyboard.holdWith(kOverlay);
    desktop.setFocused(kOverlay);
    keyboard.take();
    keyboard.holdWith(kOverlay);
}

void windowManagerParkedFocus(BreakKeyboard &, FakeKeyboardFocus &desktop)
{
    desktop.setFocused(0);
}

class BreakKeyboardCases : public ::testing::TestWithParam<Case>
{
};

} // namespace

TEST_P(BreakKeyboardCases, GivesTheKeyboardBackToTheWindowThatHadItIfStillShown)
{
    const Case &row = GetParam();
    FakeKeyboardFocus desktop;
    desktop.setShown(kEditor, true);
    desktop.setShown(kDialog, true);
    desktop.setFocused(row.focusedBefore);
    BreakKeyboard keyboard(&desktop);

    keyboard.take();
    row.duringBreak(keyboard, desktop);
    desktop.setShown(kEditor, row.editorStillShown);
    keyboard.giveBack();
    EXPECT_EQ(desktop.requests(), row.expectedRequests);

    // A second end of the same break gives nothing back again.
    keyboard.giveBack();
    EXPECT_EQ(desktop.requests(), row.expectedRequests);
}

INSTANTIATE_TEST_SUITE_P(Breaks, BreakKeyboardCases,
    ::testing::Values(Case {"UnmanagedOverlay", kEditor, true, nothing, {kEditor}},
        Case {"FocusParkedByWindowManager", kEditor, true, windowManagerParkedFocus, {kEditor}},
        Case {"ManagedOverlay", kEditor, true, heldByManagedOverlay, {kOverlay, kEditor}},
        Case {"RebuiltDuringBreak", kEditor, true, rebuiltWhileOverlayFocused,
            {kOverlay, kOverlay, kEditor}},
        Case {"WindowClosedDuringBreak", kEditor, false, nothing, {}},
        Case {"NoWindowHadTheKeyboard", 0, true, heldByManagedOverlay, {kOverlay}}),
    [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

TEST(BreakKeyboard, DoesNothingWithoutADesktopOrWithoutABreak)
{
    BreakKeyboard withoutDesktop;
    withoutDesktop.take();
    withoutDesktop.holdWith(kOverlay);
    withoutDesktop.giveBack();

    FakeKeyboardFocus desktop;
    desktop.setShown(kEditor, true);
    desktop.setFocused(kEditor);
    BreakKeyboard keyboard(&desktop);
    keyboard.giveBack();
    EXPECT_TRUE(desktop.requests().isEmpty());

    // The desktop's focus source going away mid-break (shutdown) is survived.
    auto transient = std::make_unique<FakeKeyboardFocus>();
    BreakKeyboard orphaned(transient.get());
    orphaned.take();
    transient.reset();
    orphaned.giveBack();
}

namespace
{

struct LossCase {
    const char *name;
    KeyboardFocus::Taker taker;
    bool lockRequestedFirst; // the session was asked to lock before the loss
    bool ofAnotherWindow; // the window that lost the focus is not the overlay
    int expectedTakeBacks;
};

class BreakKeyboardHoldCases : public ::testing::TestWithParam<LossCase>
{
};

} // namespace

// The break takes the focus back from an ordinary window only, and not once
// a screen locker is coming.
TEST_P(BreakKeyboardHoldCases, TakesTheFocusBackOnlyFromAnOrdinaryWindow)
{
    const LossCase &row = GetParam();
    FakeKeyboardFocus desktop;
    QWindow overlay;
    BreakKeyboardHold hold;
    hold.setDesktop(&desktop);
    int takeBacks = 0;
    hold.hold(&overlay, [&](QWindow *window) {
        EXPECT_EQ(window, &overlay);
        ++takeBacks;
    });
    if (row.lockRequestedFirst)
        hold.yieldToLocker();
    desktop.takeFocusFrom(row.ofAnotherWindow ? kDialog : overlay.winId(), row.taker, kDialog);
    EXPECT_EQ(takeBacks, row.expectedTakeBacks);

    hold.release();
    desktop.takeFocusFrom(overlay.winId(), KeyboardFocus::Taker::window, kDialog);
    EXPECT_EQ(takeBacks, row.expectedTakeBacks) << "taken back after the break";
}

INSTANTIATE_TEST_SUITE_P(Losses, BreakKeyboardHoldCases,
    ::testing::Values(LossCase {"ToAWindow", KeyboardFocus::Taker::window, false, false, 1},
        LossCase {"ToAGrab", KeyboardFocus::Taker::grab, false, false, 0},
        LossCase {"ToAWindowThatBypassesTheWindowManager", KeyboardFocus::Taker::unmanagedWindow,
            false, false, 0},
        LossCase {
            "ToAWindowOnceTheSessionIsAskedToLock", KeyboardFocus::Taker::window, true, false, 0},
        LossCase {"OfAnotherWindow", KeyboardFocus::Taker::window, false, true, 0}),
    [](const ::testing::TestParamInfo<LossCase> &info) { return std::string(info.param.name); });

// A window that takes the focus again right after each take-back is left
// with it after a few; the next break takes it back again.
TEST(BreakKeyboardHold, StopsTakingTheFocusBackFromAClientThatFightsForIt)
{
    FakeKeyboardFocus desktop;
    QWindow overlay;
    BreakKeyboardHold hold;
    hold.setDesktop(&desktop);
    int takeBacks = 0;
    const auto takeBack = [&](QWindow *) { ++takeBacks; };
    hold.hold(&overlay, takeBack);
    for (int i = 0; i < 2 * BreakKeyboardHold::kTakeBacks; ++i)
        desktop.takeFocusFrom(overlay.winId(), KeyboardFocus::Taker::window, kDialog);
    EXPECT_EQ(takeBacks, BreakKeyboardHold::kTakeBacks);

    hold.hold(&overlay, takeBack);
    desktop.takeFocusFrom(overlay.winId(), KeyboardFocus::Taker::window, kDialog);
    EXPECT_EQ(takeBacks, BreakKeyboardHold::kTakeBacks + 1);
}
