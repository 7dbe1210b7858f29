#pragma once

#include "store/historyentry.h"

#include <QString>
#include <QStringList>

#include <optional>

// The texts of the break-history table: the caption, the cells of a row and
// the fixed wording around them. Pure; main thread for startedText (it reads
// the system locale), any thread for the rest.
namespace BreakHistoryTexts
{

inline const QString loading = QStringLiteral("\u2026");
inline const QString nothingRecorded = QStringLiteral("Nothing recorded in this range.");
inline const QString missing = QStringLiteral("\u2014");

// The column captions, in order: "Started", "Type", "Duration", "Task credited", "Display".
QStringList columnTitles();
// "Stored in SQLite behind a versioned schema · pruning runs at most once a day".
QString footnote();

// The retention as named by the settings pane: "30 days", "90 days",
// "1 year", "Forever"; any other number of days is pruned as a year and
// reads "1 year".
QString retentionLabel(qint64 days);
// "12 rows · retention 1 year", "1 row · retention forever".
QString caption(qint64 rowCount, qint64 retentionDays);

// The start as a time of day in the user's short time style, local zone, no date.
QString startedText(const QDateTime &startedAt);
// The kind badge's text, the same label the CSV export writes ("Long break",
// "Paused · call"); the badge shows it upper-cased.
QString badgeText(const HistoryEntry::Kind &kind);
// The name of the palette colour the badge is tinted with: "accent" for a
// completed break, "amber" for a skipped one, "slate" for a pause.
QString badgeTint(const HistoryEntry::Kind &kind);
// "0:20", "5:00"; "—" without seconds.
QString durationText(const std::optional<double> &seconds);
// What the screen-time count did during a pause of `kind`, as the tracker
// counts it: manual pauses count while the person is active, smart pauses
// while the display is on, the others not at all.
QString pauseNote(PauseReason kind);
// The task column: the credited title; else a pause's note, or "—" for a break.
QString taskText(const HistoryEntry &entry);
// "1 screen", "3 screens"; "—" below 1.
QString displayText(qint64 displayCount);

} // namespace BreakHistoryTexts
