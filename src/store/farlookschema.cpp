#include "store/farlookschema.h"

#include "store/sqliteconnection.h"

#include <array>
#include <string>

namespace FarlookSchema
{
namespace
{

// -62135596800000 ms is 0001-01-01T00:00:00Z, the declared default instant.
constexpr const char *createVersion4 = R"sql(
CREATE TABLE DayRecord (
    id INTEGER PRIMARY KEY,
    startOfDay INTEGER NOT NULL DEFAULT -62135596800000 UNIQUE,
    breaksCompleted INTEGER NOT NULL DEFAULT 0,
    breaksSkipped INTEGER NOT NULL DEFAULT 0,
    activeSeconds REAL NOT NULL DEFAULT 0,
    pausedSeconds REAL NOT NULL DEFAULT 0
);
CREATE TABLE BreakRecord (
    id INTEGER PRIMARY KEY,
    startedAt INTEGER NOT NULL DEFAULT -62135596800000,
    plannedSeconds REAL NOT NULL DEFAULT 0,
    actualSeconds REAL NOT NULL DEFAULT 0,
    isLong INTEGER NOT NULL DEFAULT 0,
    outcomeRawValue TEXT NOT NULL DEFAULT 'completed',
    displayCount INTEGER NOT NULL DEFAULT 0,
    creditedTaskTitle TEXT,
    day INTEGER REFERENCES DayRecord(id) ON DELETE CASCADE
);
CREATE INDEX BreakRecordByDay ON BreakRecord(day, startedAt);
CREATE TABLE AppUsageRecord (
    id INTEGER PRIMARY KEY,
    bundleIdentifier TEXT NOT NULL DEFAULT '',
    displayName TEXT NOT NULL DEFAULT '',
    displayID INTEGER NOT NULL DEFAULT 0,
    activeSeconds REAL NOT NULL DEFAULT 0,
    day INTEGER REFERENCES DayRecord(id) ON DELETE CASCADE,
    UNIQUE (day, bundleIdentifier, displayID)
);
CREATE TABLE TaskRecord (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    title TEXT NOT NULL DEFAULT '',
    notes TEXT NOT NULL DEFAULT '',
    createdAt INTEGER NOT NULL DEFAULT -62135596800000,
    completedAt INTEGER,
    dueOn INTEGER,
    sortIndex INTEGER NOT NULL DEFAULT 0,
    estimatedBreaks INTEGER NOT NULL DEFAULT 0,
    completedBreaks INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX TaskRecordBySortIndex ON TaskRecord(sortIndex);
CREATE TABLE PauseRecord (
    id INTEGER PRIMARY KEY,
    startedAt INTEGER NOT NULL DEFAULT -62135596800000,
    seconds REAL NOT NULL DEFAULT 0,
    kindRawValue TEXT NOT NULL DEFAULT 'manual',
    day INTEGER REFERENCES DayRecord(id) ON DELETE CASCADE
);
CREATE INDEX PauseRecordByDay ON PauseRecord(day, startedAt);
CREATE TABLE WebsiteUsageRecord (
    id INTEGER PRIMARY KEY,
    domain TEXT NOT NULL DEFAULT '',
    activeSeconds REAL NOT NULL DEFAULT 0,
    day INTEGER REFERENCES DayRecord(id) ON DELETE CASCADE,
    UNIQUE (day, domain)
);
)sql";

// One step from a released schema version to the next.
struct Migration {
    // Both versions use the user_version encoding, such as 4001000 for 4.1.0.
    int fromVersion;
    int toVersion;
    const char *sql;
};

// Ordered upgrade steps from version 4.0.0, the first schema on disk. A new
// history is made as 4.0.0 and taken through them.
constexpr std::array migrations {
    // The journalID of each waiting write the history took, written in the
    // write's own transaction, so a journal read again adds nothing twice.
    // Emptied once no journal is left.
    Migration {firstVersion, 4001000, "CREATE TABLE JournalLineTaken (id INTEGER PRIMARY KEY);"},
};

void setUserVersion(SqliteConnection &connection, int version)
{
    const std::string sql = "PRAGMA user_version = " + std::to_string(version);
    connection.execute(sql.c_str());
}

} // namespace

QString versionText(int userVersion)
{
    // Worked example: 4001000 / 1000000 = 4, 4001000 / 1000 % 1000 = 1 and 4001000 % 1000 = 0,
    // giving "4.1.0".
    return QStringLiteral("%1.%2.%3")
        .arg(userVersion / 1000000)
        .arg(userVersion / 1000 % 1000)
        .arg(userVersion % 1000);
}

void upgrade(SqliteConnection &connection, int storedVersion)
{
    int version = storedVersion;
    // A user_version of 0 is taken as an empty database: the whole 4.0.0 layout is created in one
    // execute, and the walk starts from firstVersion.
    if (version == 0) {
        connection.execute(createVersion4);
        version = firstVersion;
    }
    // Steps are visited once, in list order, so each step must come after the one it continues; a
    // step whose fromVersion differs from the version reached so far is skipped. From 4.0.0 the
    // single step runs and leaves 4001000; a stored 4001000 runs nothing.
    for (const Migration &step : migrations) {
        if (step.fromVersion != version)
            continue;
        connection.execute(step.sql);
        version = step.toVersion;
    }
    // A stored version that is newer than current, or that no step starts from, ends here and
    // throws, for example "no upgrade from schema version 5.0.0 to 4.1.0".
    if (version != currentVersion) {
        throw SqliteError("no upgrade from schema version "
            + versionText(storedVersion).toStdString() + " to "
            + versionText(currentVersion).toStdString());
    }
    setUserVersion(connection, version);
}

} // namespace FarlookSchema
