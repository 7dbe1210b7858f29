#include "engine/formatters.h"

#include "platform/localday.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace
{

constexpr qint64 maxSeconds = std::numeric_limits<qint64>::max();
constexpr qint64 minSeconds = std::numeric_limits<qint64>::min();

// Whole seconds from an already rounded value, held within the qint64 range.
qint64 held(double rounded)
{
    if (std::isnan(rounded))
        return 0;
    // 2^63 is exactly representable; anything at or above it does not fit.
    if (rounded >= 9223372036854775808.0)
        return maxSeconds;
    if (rounded <= -9223372036854775808.0)
        return minSeconds;
    return static_cast<qint64>(rounded);
}

// Nearest whole second, halves away from zero.
qint64 nearest(double seconds)
{
    return held(std::round(seconds));
}

// The next whole second at or above the value.
qint64 up(double seconds)
{
    return held(std::ceil(seconds));
}

qint64 atLeastZero(qint64 n)
{
    return n < 0 ? 0 : n;
}

QString twoDigits(qint64 n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// `text` ("%n second(s)") with `count` in its English plural form. Qt's
// translation counts in int: a larger count takes the form of the largest and
// still reads in full.
QString counted(const char *text, qint64 count)
{
    const int form = int(std::min<qint64>(count, std::numeric_limits<int>::max()));
    QString words = QCoreApplication::translate("Formatters", text, nullptr, form);
    if (form != count)
        words.replace(QString::number(form), QString::number(count));
    return words;
}

} // namespace

namespace Formatters
{

QString activeTime(double seconds)
{
    const qint64 n = atLeastZero(nearest(seconds));
    if (n >= 3600)
        return QStringLiteral("%1 h %2 m").arg(n / 3600).arg(twoDigits((n % 3600) / 60));
    if (n >= 60)
        return QStringLiteral("%1 m").arg(n / 60);
    return QStringLiteral("%1 s").arg(n);
}

QString duration(double seconds, DurationStyle style)
{
    const bool left = style == DurationStyle::timeLeft;
    const qint64 n = left ? atLeastZero(up(seconds)) : nearest(seconds);
    const QLatin1String unit = left ? QLatin1String("sec") : QLatin1String("s");
    if (n < 60)
        return QStringLiteral("%1 %2").arg(n).arg(unit);
    QString text = QStringLiteral("%1 min").arg(n / 60);
    if (n % 60 != 0)
        text += QStringLiteral(" %1 %2").arg(n % 60).arg(unit);
    return text;
}

QString countdown(double seconds)
{
    const qint64 n = atLeastZero(up(seconds));
    return QStringLiteral("%1:%2").arg(n / 60).arg(twoDigits(n % 60));
}

QString clockCountdown(double seconds)
{
    const qint64 n = atLeastZero(up(seconds));
    const int minutes = int(std::min<qint64>(n / 60, 99));
    const int rest = int(n % 60);
    // The tray label's text, made on every tick: written in place.
    const auto digit = [](int value) { return QChar(char16_t(u'0' + value)); };
    const QChar text[] = {
        digit(minutes / 10), digit(minutes % 10), QChar(u':'), digit(rest / 10), digit(rest % 10)};
    return QString(text, std::size(text));
}

QString spoken(double seconds)
{
    const qint64 n = atLeastZero(up(seconds));
    const char *const secondsText = QT_TRANSLATE_N_NOOP("Formatters", "%n second(s)");
    if (n < 60)
        return counted(secondsText, n);
    QString text = counted(QT_TRANSLATE_N_NOOP("Formatters", "%n minute(s)"), n / 60);
    if (n % 60 != 0)
        text += u' ' + counted(secondsText, n % 60);
    return text;
}

QString ordinal(qint64 n)
{
    // The last two digits choose: "11th" to "13th", else "21st", "22nd", "23rd".
    const qint64 lastTwo = n < 0 ? -(n % 100) : n % 100;
    const char *suffix = "th";
    if (lastTwo < 11 || lastTwo > 13) {
        switch (lastTwo % 10) {
        case 1:
            suffix = "st";
            break;
        case 2:
            suffix = "nd";
            break;
        case 3:
            suffix = "rd";
            break;
        }
    }
    return QString::number(n) + QLatin1String(suffix);
}

QString day(const QDateTime &instant)
{
    const QDate date = LocalDay::dateOf(instant);
    if (!date.isValid())
        return QString();
    return QStringLiteral("%1-%2-%3")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(twoDigits(date.month()))
        .arg(twoDigits(date.day()));
}

QString withoutSeconds(const QString &format)
{
    QString kept;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c == u'\'')
            quoted = !quoted;
        if (quoted || (c != u's' && c != u'z')) {
            kept += c;
            continue;
        }
        // A field of seconds or fractions: drop it and what separates it from
        // the field before ("HH:mm:ss" → "HH:mm", "mm.ss.zzz" → "mm").
        while (!kept.isEmpty() && !kept.back().isLetter() && kept.back() != u'\'')
            kept.chop(1);
        while (i + 1 < format.size() && format.at(i + 1) == c)
            ++i;
    }
    return kept;
}

QString timeOfDay(const QDateTime &instant, const QLocale &locale)
{
    if (!instant.isValid())
        return QString();
    return locale.toString(
        instant.toLocalTime().time(), withoutSeconds(locale.timeFormat(QLocale::ShortFormat)));
}

} // namespace Formatters
