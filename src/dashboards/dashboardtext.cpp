/*
 * Turns dashboard figures into short labels and reads the two daily targets from settings.
 */
#include "dashboards/dashboardtext.h"

#include "config/settings.h"
#include "config/settingskeys.h"

#include <cmath>

QString DashboardText::percent(double share)
{
    const double hundredths = share * 100;
    // NaN or infinite input shows missing; otherwise 0.125 gives 12.5, rounded to "13%".
    if (!std::isfinite(hundredths))
        return missing;
    // std::round takes halves away from zero; adding 0.0 turns -0 into 0.
    return QString::number(std::round(hundredths) + 0.0, 'f', 0) + u'%';
}

QString DashboardText::keptPercentLabel(std::optional<double> share)
{
    return share ? percent(*share) : missing;
}

QString DashboardText::targetLabel(double seconds)
{
    const double hours = seconds / 3600;
    // Whole hours drop the decimal: 18000 s gives "5h", 5400 s gives "1.5h"; under an hour it
    // counts minutes, 1800 s giving "30m".
    if (hours >= 1) {
        if (hours == std::floor(hours))
            return QString::number(hours, 'f', 0) + u'h';
        return QString::asprintf("%.1fh", hours);
    }
    return QString::number(std::round(seconds / 60) + 0.0, 'f', 0) + u'm';
}

QString DashboardText::axisLabel(double seconds)
{
    // Zero or negative values read "0" rather than a minute count.
    return seconds > 0 ? targetLabel(seconds) : QStringLiteral("0");
}

double DashboardTargets::screenTime()
{
    return Settings::value(SettingsKeys::dailyScreenTimeTargetSeconds);
}

double DashboardTargets::stretch()
{
    return Settings::value(SettingsKeys::longestStretchTargetSeconds);
}
