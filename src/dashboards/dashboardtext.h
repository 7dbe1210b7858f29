#pragma once

#include <QString>

#include <optional>

// Small text and number rules shared by the dashboard's cards. Pure; any thread.
namespace DashboardText
{

// A missing value.
inline const QString missing = QStringLiteral("\u2014");

// A share between 0 and 1 as a whole percentage, halves away from zero:
// 0.8 → "80%", 0.125 → "13%". A share that is not a number reads as missing.
QString percent(double share);
// percent() of the share, or "—" when there is none.
QString keptPercentLabel(std::optional<double> share);
// A target in hours or minutes: 18000 → "5h", 9000 → "2.5h", 1800 → "30m", 0 → "0m".
QString targetLabel(double seconds);
// An axis mark: "0" when not above 0, else as targetLabel.
QString axisLabel(double seconds);

} // namespace DashboardText

// The two targets the dashboard grades against, read from the settings at
// each call. A stored value that is not a finite number reads as the default.
namespace DashboardTargets
{

// "dailyScreenTimeTargetSeconds", default 18000.
double screenTime();
// "longestStretchTargetSeconds", default 3600.
double stretch();

} // namespace DashboardTargets
