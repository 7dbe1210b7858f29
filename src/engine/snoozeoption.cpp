/*
 * Builds the translated snooze label, with the plural form chosen by the option's minute count.
 */
#include "engine/snoozeoption.h"

#include <QCoreApplication>

QString SnoozeOption::spokenLabel(Value option)
{
    return QCoreApplication::translate(
        "SnoozeOption", "Snooze %n minute(s)", nullptr, minutes(option));
}
