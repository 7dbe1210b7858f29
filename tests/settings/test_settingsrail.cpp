// The settings rail lists the router's panes, each once, in the router's order:
// a pane added to the router without a rail row (or the reverse) fails here.
#include "settings/settingswindowmodel.h"
#include "shell/approuter.h"

#include <gtest/gtest.h>

TEST(SettingsRail, MatchesTheRoutersPanesInOrder)
{
    const QVariantList rows = SettingsWindowModel::panes();
    ASSERT_EQ(rows.size(), int(AppRouter::SettingsPane::about) + 1);
    for (int index = 0; index < rows.size(); ++index) {
        const auto pane = AppRouter::SettingsPane(index);
        const QString value = rows[index].toMap().value(QStringLiteral("value")).toString();
        EXPECT_EQ(value, AppRouter::rawValue(pane)) << "row " << index;
        EXPECT_EQ(AppRouter::settingsPaneFromRawValue(value), pane) << "row " << index;
        EXPECT_FALSE(rows[index].toMap().value(QStringLiteral("label")).toString().isEmpty());
    }
}
