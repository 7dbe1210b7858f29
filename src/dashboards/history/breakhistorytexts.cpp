/*
 * Produces the wording of the break-history table: the fixed column titles and footnote, a caption
 * joining a translated row count with the retention's name, and one formatter per row cell. Cells
 * that depend on the kind inspect the entry's variant directly. Times, durations and badge labels
 * go through shared formatters, so the table reads like the other views and the CSV export.
 */
#include "dashboards/history/breakhistorytexts.h"

#include "engine/breakenginetime.h"
#include "engine/formatters.h"
#include "engine/historyretention.h"
#include "store/historycsv.h"

#include <QCoreApplication>

namespace BreakHistoryTexts
{

QStringList columnTitles()
{
    return {QStringLiteral("Started"), QStringLiteral("Type"), QStringLiteral("Duration"),
        QStringLiteral("Task credited"), QStringLiteral("Display")};
}

QString footnote()
{
    return QStringLiteral(
        "Stored in SQLite behind a versioned schema \u00b7 pruning runs at most once a day");
}

QString retentionLabel(qint64 days)
{
    // A day count that matches no retention option falls back to one year, so 45 reads "1 year".
    return HistoryRetention::title(
        HistoryRetention::fromRawValue(days).value_or(HistoryRetention::oneYear));
}

QString caption(qint64 rowCount, qint64 retentionDays)
{
    // %n chooses singular or plural through translation, with the count narrowed to int; the label
    // is lower-cased so "Forever" reads "retention forever".
    return QCoreApplication::translate("BreakHistoryTexts", "%n row(s)", nullptr, int(rowCount))
        + QStringLiteral(" \u00b7 retention ") + retentionLabel(retentionDays).toLower();
}

QString startedText(const QDateTime &startedAt)
{
    return BreakEngineTime::shortTime(startedAt);
}

QString badgeText(const HistoryEntry::Kind &kind)
{
    return HistoryCSV::typeLabel(kind);
}

QString badgeTint(const HistoryEntry::Kind &kind)
{
    // Only completed and skipped are tested; every other alternative, pauses included, gets slate.
    if (std::holds_alternative<HistoryEntry::Completed>(kind))
        return QStringLiteral("accent");
    if (std::holds_alternative<HistoryEntry::Skipped>(kind))
        return QStringLiteral("amber");
    return QStringLiteral("slate");
}

QString durationText(const std::optional<double> &seconds)
{
    // An absent duration shows the dash rather than "0:00".
    return seconds ? Formatters::countdown(*seconds) : missing;
}

QString pauseNote(PauseReason kind)
{
    // Three groups: manual, the smart-pause reasons, and sleep, lock and idle, which fall through
    // to "not counted".
    switch (kind) {
    case PauseReason::manual:
        return QStringLiteral("counted as screen time while you're active");
    case PauseReason::meeting:
    case PauseReason::videoPlayback:
    case PauseReason::screenSharing:
    case PauseReason::focusApp:
        return QStringLiteral("counted as screen time while the display is on");
    case PauseReason::systemSleep:
    case PauseReason::screenLocked:
    case PauseReason::displaySleep:
    case PauseReason::userIdle:
        break;
    }
    return QStringLiteral("not counted as screen time");
}

QString taskText(const HistoryEntry &entry)
{
    // A credited title wins even for a pause, so a pause note appears only when no task was
    // credited.
    if (entry.taskTitle)
        return *entry.taskTitle;
    if (const auto *paused = std::get_if<HistoryEntry::Paused>(&entry.kind))
        return pauseNote(paused->kind);
    return missing;
}

QString displayText(qint64 displayCount)
{
    // Zero and negative counts both show the dash.
    if (displayCount < 1)
        return missing;
    return QCoreApplication::translate(
        "BreakHistoryTexts", "%n screen(s)", nullptr, int(displayCount));
}

} // namespace BreakHistoryTexts
