#include "engine/snoozeoption.h"

QString SnoozeOption::spokenLabel(Value option)
{
    const int n = minutes(option);
    return QStringLiteral("Snooze %1 minute%2").arg(n).arg(option == one ? "" : "s");
}
