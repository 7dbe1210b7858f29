#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

// The shared text forms of durations (seconds), days and times of day. Pure
// functions with fixed English unit words, their plural forms from the
// installed English plurals (EnglishPlurals); only the time of day follows a
// locale, the one it is given. No state. Any thread.
//
// Input that is not a number reads as 0 s; values beyond the signed 64-bit
// range of whole seconds (infinities included) are held at its ends, so no
// input can crash or wrap.
namespace Formatters
{

// Screen time: "45 s", "12 m", "1 h 05 m" (nearest second, never negative).
QString activeTime(double seconds);

// How duration() writes its seconds, and rounds to them.
enum class DurationStyle {
    // A length: "20 s", "1 min 5 s", "61 min" (nearest second); the only form
    // that shows negatives.
    amount,
    // Time left, beside a countdown: "20 sec", "1 min 5 sec" (rounded up as
    // the countdown is, never negative).
    timeLeft,
};
QString duration(double seconds, DurationStyle style = DurationStyle::amount);
// A countdown: "1:05", "100:00" (seconds rounded up, never negative).
QString countdown(double seconds);
// The status-item clock: always five characters, minutes capped at 99: "99:05".
QString clockCountdown(double seconds);
// Words for a screen reader: "18 minutes 42 seconds", "1 minute", "0 seconds"
// (rounded up like the countdown, never negative).
QString spoken(double seconds);
// An ordinal in figures with its English suffix: "1st", "2nd", "3rd", "4th",
// "11th", "21st", "112th".
QString ordinal(qint64 n);
// The local calendar day of `instant` in the system time zone: "2024-05-01".
QString day(const QDateTime &instant);
// The hour and minute of `instant` in the system time zone, in `locale`'s
// short time style with any seconds left out: "14:20", "2:20 PM", "14.20".
QString timeOfDay(const QDateTime &instant, const QLocale &locale);
// `format` (a QLocale time format) without its seconds and fractions, and the
// separator before them: "HH:mm:ss" gives "HH:mm", "h:mm:ss AP" "h:mm AP".
// Quoted literal text is kept as it is.
QString withoutSeconds(const QString &format);

} // namespace Formatters
