#pragma once

#include "store/historyentry.h"

#include <QList>
#include <QString>

// The history export: a header line and one line per entry, in the order
// given, five fields each, LF line endings (one after the last line too).
namespace HistoryCSV
{

inline constexpr char header[] = "started_at,type,duration_seconds,task,displays";

// The whole export text for `entries`.
QString text(const QList<HistoryEntry> &entries);
// The `type` column: "Completed", "Long break", "Skipped" or "Paused · <cause>".
QString typeLabel(const HistoryEntry::Kind &kind);
// One field as written: quoted when it holds a comma, a double quote, LF or CR.
QString quoted(const QString &field);

} // namespace HistoryCSV
