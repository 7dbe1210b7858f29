#pragma once

#include "config/storedenums.h"
#include "engine/snoozeoption.h"

#include <QString>
#include <QtGlobal>

#include <array>

// The Enforcement pane's choices and texts as pure functions over values.
namespace EnforcementChoices
{

// The options of every quota picker, in pill order: 0 allows none, -1 has no limit.
inline constexpr std::array<qint64, 6> quotaChoices = {0, 1, 2, 3, 5, -1};
// "None", "No limit", else the number.
QString quotaLabel(qint64 quota);
// The pill index of a stored quota, or -1 when it is no choice (4, -2): no pill is chosen.
int quotaIndex(qint64 quota);

// The snooze pill a stored length shows: the nearest of 1, 3 and 5 minutes,
// a value exactly halfway choosing the shorter; a length that is not a number
// shows one minute.
SnoozeOption::Value nearestSnoozeOption(double seconds);
// "1 min", "3 min", "5 min".
QString snoozeLabel(SnoozeOption::Value option);
// The exact length a pill writes: 60, 180, 300.
double snoozeSeconds(SnoozeOption::Value option);

// Level cards: "Casual" / "Skip any time" and so on.
QString levelTitle(EnforcementLevel::Value level);
QString levelDescription(EnforcementLevel::Value level);
// Only the hardcore level shows the "No way out" notice.
bool showsHardcoreNotice(EnforcementLevel::Value level);

// "Nothing", "Snooze the break", "Skip the break".
QString escapeActionLabel(DoubleEscapeAction::Value action);

} // namespace EnforcementChoices
