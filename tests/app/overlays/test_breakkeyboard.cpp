#include "app/overlays/breakkeyboard.h"
#include "platform/fake/fakekeyboardfocus.h"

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
