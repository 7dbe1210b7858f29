/*
 * Tests TaskbarPresence, which picks the app's activation policy from the traits of its windows
 * and asks a taskbar hint to skip some windows. Pure checks of desiredPolicy and traitsOf come
 * first. Then comes a live run where observeWindowVisibility follows real QWindows and a
 * FakeTaskbarHint records the ids it was asked to skip. The live run shows that the policy and the
 * hint change only after processEvents, and that policyChanged fires once per real change.
 */
#include "app/windows/taskbarpresence.h"
#include "platform/fake/faketaskbarhint.h"

#include <QCoreApplication>
#include <QWindow>
#include <gtest/gtest.h>

#include <memory>

namespace
{

using Traits = WindowTraits;
// Going by the row names, the three flags read as visible, titled and panel; hiddenOrdinary
// differs from ordinary only in the first.
constexpr Traits ordinary {true, true, false};
constexpr Traits hiddenOrdinary {false, true, false};
constexpr Traits panel {true, true, true};
constexpr Traits borderless {true, false, false};

TEST(TaskbarPresencePolicy, RegularOnlyWhileAVisibleTitledNonPanelWindowExists)
{
    struct Row {
        const char *name;
        QList<Traits> windows;
        ActivationPolicy policy;
    };
    // An empty list gives accessory, and only the last row holds a window that meets all three
    // conditions, so one such window among others is enough for regular.
    const Row rows[] = {
        {"no windows", {}, ActivationPolicy::accessory},
        {"main window shown", {ordinary}, ActivationPolicy::regular},
        {"main window closed (hidden)", {hiddenOrdinary}, ActivationPolicy::accessory},
        {"warning panel alone", {panel}, ActivationPolicy::accessory},
        {"break overlays alone", {borderless, borderless}, ActivationPolicy::accessory},
        {"overlay, panel, then settings window", {borderless, panel, ordinary},
            ActivationPolicy::regular},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(TaskbarPresence::desiredPolicy(row.windows), row.policy);
    }
}

TEST(TaskbarPresenceTraits, ReadFromTheWindowFlags)
{
    struct Row {
        const char *name;
        Qt::WindowFlags flags;
        bool titled;
        bool panel;
    };
    const Row rows[] = {
        {"ordinary window", Qt::Window, true, false},
        {"dialog", Qt::Dialog, true, false},
        {"frameless popover", Qt::Tool | Qt::FramelessWindowHint, false, true},
        {"warning panel", Qt::Tool | Qt::WindowStaysOnTopHint, true, true},
        {"break overlay", Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint,
            false, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // The window is never shown, so every row expects visible false and the flags alone decide
        // the rest, e.g. FramelessWindowHint clears titled and Tool sets panel.
        QWindow window;
        window.setFlags(row.flags);
        const WindowTraits traits = TaskbarPresence::traitsOf(window);
        EXPECT_FALSE(traits.visible);
        EXPECT_EQ(traits.titled, row.titled);
        EXPECT_EQ(traits.panel, row.panel);
    }
}

// The observers queue the update: the policy follows in the next turn of the
// event loop, after the window really is shown or gone.
TEST(TaskbarPresenceObservation, FollowsWindowsShownAndClosed)
{
    TaskbarPresence dock;
    FakeTaskbarHint hint;
    dock.setHint(&hint);
    QList<ActivationPolicy> changes;
    QObject::connect(&dock, &TaskbarPresence::policyChanged,
        [&](ActivationPolicy policy) { changes.append(policy); });
    dock.observeWindowVisibility();
    EXPECT_EQ(dock.policy(), ActivationPolicy::accessory);

    auto panelWindow = std::make_unique<QWindow>();
    panelWindow->setFlags(Qt::Tool | Qt::FramelessWindowHint);
    panelWindow->show();
    EXPECT_TRUE(hint.skipped.isEmpty()) << "asked once it is shown, not inside the show";
    QCoreApplication::processEvents();
    EXPECT_EQ(dock.policy(), ActivationPolicy::accessory);
    // The frameless Tool window counts as a panel, and its id is the one that reaches the skip
    // hint.
    EXPECT_EQ(hint.skipped, QList<quint64> {panelWindow->winId()});

    auto mainWindow = std::make_unique<QWindow>();
    mainWindow->resize(200, 100);
    mainWindow->show();
    EXPECT_EQ(dock.policy(), ActivationPolicy::accessory) << "not inside the show";
    QCoreApplication::processEvents();
    EXPECT_EQ(dock.policy(), ActivationPolicy::regular);

    mainWindow->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(dock.policy(), ActivationPolicy::accessory);

    // Showing the main window again beside a second ordinary window gives regular once; activating
    // the main window then moves focus between two titled windows without a new change.
    mainWindow->show();
    auto secondWindow = std::make_unique<QWindow>();
    secondWindow->show();
    QCoreApplication::processEvents();
    mainWindow->requestActivate();
    QCoreApplication::processEvents();

    // Only the panel's id was ever skipped. The changes are regular when the main window showed,
    // accessory when it closed, and regular when it came back.
    EXPECT_EQ(hint.skipped.size(), 1) << "ordinary windows stay in the taskbar";
    // One change per transition, none for a key change between two titled windows.
    EXPECT_EQ(changes,
        (QList<ActivationPolicy> {
            ActivationPolicy::regular, ActivationPolicy::accessory, ActivationPolicy::regular}));
}

} // namespace
