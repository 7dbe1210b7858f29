/*
 * Maps enforcement values to pill and card texts and to indices. The snooze helpers convert
 * between a stored length in seconds and the 1, 3 and 5 minute options.
 */
#include "settings/enforcementchoices.h"

#include <cmath>

namespace EnforcementChoices
{

QString quotaLabel(qint64 quota)
{
    if (quota == 0)
        return QStringLiteral("None");
    if (quota == -1)
        return QStringLiteral("No limit");
    return QString::number(quota);
}

int quotaIndex(qint64 quota)
{
    // A linear scan in pill order: 5 gives 4, -1 gives 5, and 4 gives -1.
    for (int i = 0; i < int(quotaChoices.size()); ++i) {
        if (quotaChoices[i] == quota)
            return i;
    }
    return -1;
}

SnoozeOption::Value nearestSnoozeOption(double seconds)
{
    // NaN fails both strict comparisons and so stays at one minute.
    const SnoozeOption::Value candidate = std::abs(180 - seconds) < std::abs(60 - seconds)
        ? SnoozeOption::three
        : SnoozeOption::one;
    // Two rounds: first the nearer of 1 and 3 minutes, then 5 minutes against that winner. For 240
    // seconds, three wins the first round (60 < 180); 300 then ties at 60 and loses, so the
    // shorter option stays. For 270 seconds, five wins (30 < 90).
    return std::abs(300 - seconds) < std::abs(snoozeSeconds(candidate) - seconds)
        ? SnoozeOption::five
        : candidate;
}

QString snoozeLabel(SnoozeOption::Value option)
{
    return QStringLiteral("%1 min").arg(SnoozeOption::minutes(option));
}

double snoozeSeconds(SnoozeOption::Value option)
{
    // Returned as a double, so chooseSnooze can compare a pill's value with these results
    // directly.
    return SnoozeOption::minutes(option) * 60.0;
}

QString levelTitle(EnforcementLevel::Value level)
{
    switch (level) {
    case EnforcementLevel::casual:
        return QStringLiteral("Casual");
    case EnforcementLevel::balanced:
        return QStringLiteral("Balanced");
    case EnforcementLevel::hardcore:
        return QStringLiteral("Hardcore");
    }
    return {};
}

QString levelDescription(EnforcementLevel::Value level)
{
    switch (level) {
    case EnforcementLevel::casual:
        return QStringLiteral("Skip any time");
    case EnforcementLevel::balanced:
        return QStringLiteral("Skip after a pause");
    case EnforcementLevel::hardcore:
        return QStringLiteral("No skips allowed");
    }
    return {};
}

bool showsHardcoreNotice(EnforcementLevel::Value level)
{
    return level == EnforcementLevel::hardcore;
}

QString escapeActionLabel(DoubleEscapeAction::Value action)
{
    switch (action) {
    case DoubleEscapeAction::nothing:
        return QStringLiteral("Nothing");
    case DoubleEscapeAction::snooze:
        return QStringLiteral("Snooze the break");
    case DoubleEscapeAction::skip:
        return QStringLiteral("Skip the break");
    }
    return {};
}

} // namespace EnforcementChoices
