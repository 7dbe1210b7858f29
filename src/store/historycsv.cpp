#include "store/historycsv.h"

#include <array>
#include <cstdio>

namespace HistoryCSV
{
namespace
{

constexpr std::array<const char16_t *, 9> pauseLabels = {
    u"Paused · manual",
    u"Paused · sleep",
    u"Paused · lock",
    u"Paused · display",
    u"Paused · idle",
    u"Paused · call",
    u"Paused · video",
    u"Paused · sharing",
    u"Paused · focus",
};

// Spreadsheets evaluate a cell that begins with one of these as a formula,
// quoted or not, so text from outside (task titles) is defused with a
// leading apostrophe.
QString defused(const QString &field)
{
    if (!field.isEmpty()) {
        const QChar first = field.front();
        if (first == u'=' || first == u'+' || first == u'-' || first == u'@' || first == u'\t'
            || first == u'\r')
            return u'\'' + field;
    }
    return field;
}

// %.0f from the C library: nearest whole number, exact halves to even.
QString wholeSeconds(double seconds)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.0f", seconds);
    return QString::fromLatin1(buffer);
}

} // namespace

QString typeLabel(const HistoryEntry::Kind &kind)
{
    if (const auto *completed = std::get_if<HistoryEntry::Completed>(&kind))
        return completed->isLong ? QStringLiteral("Long break") : QStringLiteral("Completed");
    if (const auto *paused = std::get_if<HistoryEntry::Paused>(&kind))
        return QString::fromUtf16(pauseLabels.at(size_t(paused->kind)));
    return QStringLiteral("Skipped");
}

QString quoted(const QString &field)
{
    if (!field.contains(u',') && !field.contains(u'"') && !field.contains(u'\n')
        && !field.contains(u'\r'))
        return field;
    QString escaped = field;
    escaped.replace(u'"', QStringLiteral("\"\""));
    return u'"' + escaped + u'"';
}

QString text(const QList<HistoryEntry> &entries)
{
    QString csv = QString::fromLatin1(header) + u'\n';
    for (const HistoryEntry &entry : entries) {
        // ISO 8601 in UTC with whole seconds: Qt::ISODate drops the milliseconds.
        csv += entry.startedAt.toUTC().toString(Qt::ISODate);
        csv += u',';
        csv += quoted(typeLabel(entry.kind));
        csv += u',';
        if (entry.seconds)
            csv += wholeSeconds(*entry.seconds);
        csv += u',';
        csv += quoted(defused(entry.taskTitle.value_or(QString())));
        csv += u',';
        if (entry.displayCount >= 1)
            csv += QString::number(entry.displayCount);
        csv += u'\n';
    }
    return csv;
}

} // namespace HistoryCSV
