/*
 * Builds the sheet's percentage, summary, day-count and footer strings. Plurals go through
 * `QCoreApplication::translate` with %n, so a translation can supply each form.
 */
#include "dashboards/history/usagedetailtexts.h"

#include "engine/formatters.h"

#include <QCoreApplication>

#include <cmath>

namespace UsageDetailTexts
{

QString shareLabel(double part, double whole)
{
    // The negated comparison also rejects a NaN whole. For example, part 1 of whole 8 gives 12.5,
    // which rounds to "13%"; a whole of 0 gives the dash.
    if (!(whole > 0) || !std::isfinite(whole) || !std::isfinite(part))
        return QStringLiteral("\u2014");
    // std::round takes halves away from zero.
    return QString::number(qint64(std::round(part / whole * 100))) + u'%';
}

QString summaryLine(double seconds, qint64 count, bool websites)
{
    // Narrowed to int because translate's plural count is an int.
    const int n = int(count);
    return Formatters::activeTime(seconds) + QStringLiteral(" across ")
        + (websites ? QCoreApplication::translate("UsageDetailTexts", "%n site(s)", nullptr, n)
                    : QCoreApplication::translate("UsageDetailTexts", "%n app(s)", nullptr, n));
}

QString dayCountCaption(qint64 dayCount)
{
    // Zero or a negative count gives an empty caption.
    if (dayCount < 1)
        return {};
    return QCoreApplication::translate("UsageDetailTexts", "%n day(s)", nullptr, int(dayCount));
}

QString sourceLabel(bool websites)
{
    return websites ? QStringLiteral("Websites") : QStringLiteral("Apps");
}

QString footerLeading(bool websites)
{
    return websites
        ? QStringLiteral("Domains only \u2014 never full URLs, page titles, or contents.")
        : QStringLiteral("Categories are yours to change and only affect this view.");
}

QString footerTrailing(bool websites)
{
    // Each browser is read only after our own consent step (Settings › Website Stats).
    return websites
        ? QStringLiteral("from the browsers you enabled \u00b7 with your consent")
        : QStringLiteral("attributed from the focused window \u00b7 no extra permissions");
}

} // namespace UsageDetailTexts
