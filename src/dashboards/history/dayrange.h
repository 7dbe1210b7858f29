#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariantList>

#include <array>
#include <optional>

// The span of days the usage detail and the break history show: today, the
// last 7 days or the last 30 days, counted back from the start of today.
// Never stored. Pure; any thread.
class DayRange
{
    Q_GADGET
public:
    enum Value { today, week, month };
    Q_ENUM(Value)
    static constexpr std::array<Value, 3> allCases = {today, week, month};

    // "today", "week", "month".
    static QString rawValue(Value range);
    static std::optional<Value> fromRawValue(const QString &text);
    // The pill label: "Today", "7 days", "30 days".
    static QString label(Value range);
    // Whole days from the start of today to the first day shown: 0, -6, -29.
    static int dayOffset(Value range);
    // The start of the first day shown, in UTC: the local day `dayOffset`
    // calendar days before the day starting at `dayStart` (23- and 25-hour
    // days count as one). `dayStart` itself when that cannot be computed.
    static QDateTime firstDay(Value range, const QDateTime &dayStart);
    // The pills' options for QML, in case order: {value: raw value, label}.
    static QVariantList options();
};
