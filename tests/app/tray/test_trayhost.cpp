#include "app/tray/trayhost.h"

#include <gtest/gtest.h>

namespace
{

// A host told apart wrongly loses the label or the tooltip's live countdown;
// anything not told apart must get both.
TEST(TrayHost, ToldApartByTheWatchersProcessName)
{
    struct Row {
        const char *processName;
        bool drawsLabel;
        bool showsToolTip;
        bool wantsClicksCancelled;
    };
    const Row rows[] = {
        {"gnome-shell", true, false, true},
        {"panel-6-systray", false, true, false},
        // The kernel keeps 15 characters of a process name.
        {"panel-12-systra", false, true, false},
        {"panel-123-systr", false, true, false},
        {"panel-12-systr", true, true, false},
        {"panel-6-clock", true, true, false},
        {"panel--systray", true, true, false},
        {"panel-6-systray2", true, true, false},
        {"xfce4-panel", true, true, false},
        {"gnome-shell-cal", true, true, false},
        {"plasmashell", true, true, false},
        {"", true, true, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.processName);
        const TrayHost host = TrayHost::forProgram(QByteArray(row.processName));
        EXPECT_EQ(host.drawsLabel, row.drawsLabel);
        EXPECT_EQ(host.showsToolTip, row.showsToolTip);
        EXPECT_EQ(host.wantsClicksCancelled, row.wantsClicksCancelled);
    }
}

} // namespace
