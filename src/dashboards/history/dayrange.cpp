/*
 * Names the three history ranges, maps them to and from their stored text and pill labels, and
 * finds the first day each one covers by stepping back calendar days in local time.
 */
#include "dashboards/history/dayrange.h"

#include "platform/localday.h"

#include <QMetaEnum>
#include <QVariantMap>

QString DayRange::rawValue(Value range)
{
    return QString::fromLatin1(QMetaEnum::fromType<Value>().valueToKey(range));
}

std::optional<DayRange::Value> DayRange::fromRawValue(const QString &text)
{
    for (Value range : allCases) {
        if (rawValue(range) == text)
            return range;
    }
    return std::nullopt;
}

QString DayRange::label(Value range)
{
    switch (range) {
    case today:
        return QStringLiteral("Today");
    case week:
        return QStringLiteral("7 days");
    case month:
        break;
    }
    // month and any value outside the enum share this fallback; dayOffset works the same way.
    return QStringLiteral("30 days");
}

int DayRange::dayOffset(Value range)
{
    switch (range) {
    case today:
        return 0;
    case week:
        // -6 rather than -7, because today is one of the seven days.
        return -6;
    case month:
        break;
    }
    return -29;
}

QDateTime DayRange::firstDay(Value range, const QDateTime &dayStart)
{
    // Calendar days in local time, so a daylight-saving change keeps midnight.
    const QDateTime first = LocalDay::startOf(dayStart.toLocalTime().addDays(dayOffset(range)));
    // When the shifted local time gives no valid start of day, the range starts at dayStart
    // instead.
    return first.isValid() ? first : dayStart;
}

QVariantList DayRange::options()
{
    QVariantList pills;
    for (Value range : allCases)
        pills.append(QVariantMap {
            {QStringLiteral("value"), rawValue(range)}, {QStringLiteral("label"), label(range)}});
    return pills;
}
