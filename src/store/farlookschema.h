#pragma once

#include <QString>

#include <cstdint>

class SqliteConnection;

// The on-disk layout of the history: six tables named after their records
// (DayRecord owns BreakRecord, PauseRecord, AppUsageRecord and
// WebsiteUsageRecord through `day`, cascading on delete; TaskRecord stands
// alone), and JournalLineTaken, the waiting writes' journal lines written. Instants are INTEGER
// milliseconds since the epoch (UTC), so day keys compare exactly; seconds are REAL; enumerations
// are their case names.
//
// The file is marked ours by PRAGMA application_id and carries its schema
// version in PRAGMA user_version as major * 1000000 + minor * 1000 + patch.
namespace FarlookSchema
{

inline constexpr std::int32_t applicationID = 0x46524C4B; // "FRLK"
inline constexpr int versionMajor = 4;
inline constexpr int versionMinor = 1;
inline constexpr int versionPatch = 0;
inline constexpr int currentVersion = versionMajor * 1000000 + versionMinor * 1000 + versionPatch;

// The first schema on disk; every later one reads as it does (only the
// writes' bookkeeping grew), so a history that can only be read is read
// from this version on.
inline constexpr int firstVersion = 4000000;

// "4.0.0" for a stored user_version.
QString versionText(int userVersion);

// Brings an empty database or one of an older known version to the current
// schema inside the caller's transaction. Throws SqliteError when a step fails
// or when `storedVersion` is older than the current one with no upgrade path
// to it. Upgrade steps for later versions are appended to the ordered list in
// farlookschema.cpp, each from one version to the next.
void upgrade(SqliteConnection &connection, int storedVersion);

} // namespace FarlookSchema
