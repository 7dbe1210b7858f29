#pragma once

#include <QDate>
#include <QDateTime>

// Local midnights of 2026 in the pinned zone (Europe/Berlin), as UTC.
inline QDateTime day(int month, int dayOfMonth)
{
    return QDate(2026, month, dayOfMonth).startOfDay().toUTC();
}
