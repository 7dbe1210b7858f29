#include "store/writejournal.h"

#include "platform/makefolder.h"
#include "platform/plainfile.h"
#include "store/storelog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cmath>

#include <fcntl.h>
#include <unistd.h>

namespace
{

const QLatin1String headerKey("farlookWaitingWrites");

QJsonValue instant(const QDateTime &at)
{
    return QJsonValue(double(at.toMSecsSinceEpoch()));
}

QJsonValue optionalText(const std::optional<QString> &text)
{
    return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
}

QString taskChangeName(TaskChangeWrite::Change change)
{
    switch (change) {
    case TaskChangeWrite::Change::creditBreak:
        return QStringLiteral("creditBreak");
    case TaskChangeWrite::Change::complete:
        return QStringLiteral("complete");
    case TaskChangeWrite::Change::reopen:
        return QStringLiteral("reopen");
    case TaskChangeWrite::Change::remove:
        return QStringLiteral("delete");
    }
    return {};
}

QJsonObject toJson(const RecordWrite &write)
{
    QJsonObject line;
    if (const auto *w = std::get_if<BreakWrite>(&write)) {
        line = {{"write", "break"}, {"startedAt", instant(w->startedAt)},
            {"plannedSeconds", w->plannedSeconds}, {"actualSeconds", w->actualSeconds},
            {"isLong", w->isLong}, {"outcome", rawValue(w->outcome)},
            {"displayCount", double(w->displayCount)},
            {"creditedTaskTitle", optionalText(w->creditedTaskTitle)},
            {"dayStart", instant(w->dayStart)}};
    } else if (const auto *w = std::get_if<PauseWrite>(&write)) {
        line = {{"write", "pause"}, {"startedAt", instant(w->startedAt)}, {"seconds", w->seconds},
            {"kind", rawValue(w->kind)}, {"dayStart", instant(w->dayStart)}};
    } else if (const auto *w = std::get_if<ActiveTimeWrite>(&write)) {
        line = {{"write", "appTime"}, {"seconds", w->seconds},
            {"bundleIdentifier", optionalText(w->bundleIdentifier)},
            {"displayName", optionalText(w->displayName)}, {"displayID", double(w->displayID)},
            {"dayStart", instant(w->dayStart)}};
    } else if (const auto *w = std::get_if<WebsiteTimeWrite>(&write)) {
        line = {{"write", "websiteTime"}, {"seconds", w->seconds}, {"domain", w->domain},
            {"dayStart", instant(w->dayStart)}};
    } else if (const auto *w = std::get_if<TaskChangeWrite>(&write)) {
        line = {{"write", "task"}, {"change", taskChangeName(w->change)},
            {"task", double(w->task.rowID)},
            {"at", w->at.isValid() ? instant(w->at) : QJsonValue(QJsonValue::Null)}};
    }
    if (const qint64 id = journalID(write))
        line.insert(QLatin1String("id"), double(id));
    return line;
}

// The largest seconds one write can hold: the sum of a key over its day,
// with room for a day of 25 hours. Larger is a damaged line.
constexpr double mostSeconds = 2 * 24 * 3600;
// How far past now a day or an instant may lie: a zone's midnight ahead of
// UTC, and a clock a little fast. Further is a damaged line.
constexpr qint64 mostAheadMs = 2 * 24 * 3600 * 1000LL;
// JSON numbers are doubles: integers beyond this are not held exactly.
constexpr double largestExactInteger = 9007199254740992.0;

// Reads one line; none when any field is missing, of the wrong kind, or
// holds a value no run of the app writes (seconds that are negative, not
// finite or longer than two days, an instant before 1970 or days ahead of
// now): a hand or a fault made it, and it must not reach the history.
class LineReader
{
public:
    LineReader(const QJsonObject &line, const QDateTime &now)
        : m_line(line)
        , m_now(now)
    {
    }
    bool ok() const { return m_ok; }
    const QJsonObject &line() const { return m_line; }
    void require(bool holds) { m_ok = m_ok && holds; }

    double number(const char *key)
    {
        const QJsonValue value = m_line.value(QLatin1String(key));
        require(value.isDouble() && std::isfinite(value.toDouble()));
        return m_ok ? value.toDouble() : 0;
    }
    // Seconds of time spent: more than none; `orNone`: none is allowed.
    double seconds(const char *key, bool orNone = false)
    {
        const double value = number(key);
        require((value > 0 || (orNone && value == 0)) && value <= mostSeconds);
        return value;
    }
    qint64 integer(const char *key)
    {
        const double value = number(key);
        require(std::abs(value) < largestExactInteger && value == std::trunc(value));
        return m_ok ? qint64(value) : 0;
    }
    QDateTime instant(const char *key)
    {
        const qint64 ms = integer(key);
        require(ms >= 0 && (!m_now.isValid() || ms <= m_now.toMSecsSinceEpoch() + mostAheadMs));
        return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
    }
    QString text(const char *key)
    {
        const QJsonValue value = m_line.value(QLatin1String(key));
        require(value.isString());
        return value.toString();
    }
    std::optional<QString> optionalText(const char *key)
    {
        const QJsonValue value = m_line.value(QLatin1String(key));
        if (value.isNull())
            return std::nullopt;
        require(value.isString());
        return value.toString();
    }
    bool boolean(const char *key)
    {
        const QJsonValue value = m_line.value(QLatin1String(key));
        require(value.isBool());
        return value.toBool();
    }
    template<typename T> T check(std::optional<T> value)
    {
        require(value.has_value());
        return value.value_or(T());
    }

private:
    const QJsonObject &m_line;
    const QDateTime m_now;
    bool m_ok = true;
};

RecordWrite readBreak(LineReader &read)
{
    BreakWrite w;
    w.startedAt = read.instant("startedAt");
    w.plannedSeconds = read.seconds("plannedSeconds", true);
    w.actualSeconds = read.seconds("actualSeconds", true);
    w.isLong = read.boolean("isLong");
    w.outcome = read.check(breakOutcomeFromRawValue(read.text("outcome")));
    w.displayCount = read.integer("displayCount");
    read.require(w.displayCount >= 0);
    w.creditedTaskTitle = read.optionalText("creditedTaskTitle");
    w.dayStart = read.instant("dayStart");
    return w;
}

RecordWrite readPause(LineReader &read)
{
    PauseWrite w;
    w.startedAt = read.instant("startedAt");
    w.seconds = read.seconds("seconds");
    w.kind = read.check(pauseReasonFromRawValue(read.text("kind")));
    w.dayStart = read.instant("dayStart");
    return w;
}

RecordWrite readAppTime(LineReader &read)
{
    ActiveTimeWrite w;
    w.seconds = read.seconds("seconds");
    w.bundleIdentifier = read.optionalText("bundleIdentifier");
    w.displayName = read.optionalText("displayName");
    w.displayID = read.integer("displayID");
    w.dayStart = read.instant("dayStart");
    return w;
}

RecordWrite readWebsiteTime(LineReader &read)
{
    WebsiteTimeWrite w;
    w.seconds = read.seconds("seconds");
    w.domain = read.text("domain");
    read.require(!w.domain.isEmpty());
    w.dayStart = read.instant("dayStart");
    return w;
}

RecordWrite readTaskChange(LineReader &read)
{
    TaskChangeWrite w;
    const QString change = read.text("change");
    const std::array names
        = {TaskChangeWrite::Change::creditBreak, TaskChangeWrite::Change::complete,
            TaskChangeWrite::Change::reopen, TaskChangeWrite::Change::remove};
    const auto *found = std::find_if(names.begin(), names.end(),
        [&](TaskChangeWrite::Change name) { return taskChangeName(name) == change; });
    read.require(found != names.end());
    if (found != names.end())
        w.change = *found;
    w.task = PersistentIdentifier {read.integer("task")};
    read.require(w.task.rowID > 0);
    if (!read.line().value(QLatin1String("at")).isNull())
        w.at = read.instant("at");
    return w;
}

// Each kind of line, by the name its "write" field gives.
struct LineKind {
    QLatin1String name;
    RecordWrite (*read)(LineReader &);
};
const std::array<LineKind, 5> lineKinds = {{
    {QLatin1String("break"), readBreak},
    {QLatin1String("pause"), readPause},
    {QLatin1String("appTime"), readAppTime},
    {QLatin1String("websiteTime"), readWebsiteTime},
    {QLatin1String("task"), readTaskChange},
}};

std::optional<RecordWrite> fromJson(const QJsonObject &line, const QDateTime &now)
{
    LineReader read(line, now);
    const QString name = read.text("write");
    const auto *kind = std::find_if(lineKinds.begin(), lineKinds.end(),
        [&](const LineKind &known) { return known.name == name; });
    if (kind == lineKinds.end())
        return std::nullopt;
    RecordWrite write = kind->read(read);
    // A line of an earlier format carries no journalID: its break or pause
    // is matched by its start instead.
    if (line.contains(QLatin1String("id"))) {
        const qint64 id = read.integer("id");
        read.require(id > 0 && id <= largestJournalID);
        setJournalID(write, id);
    } else if (auto *w = std::get_if<BreakWrite>(&write)) {
        w->replayed = true;
    } else if (auto *w = std::get_if<PauseWrite>(&write)) {
        w->replayed = true;
    }
    if (!read.ok())
        return std::nullopt;
    return write;
}

QString defaultFallbackFolder()
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty() || QDir::isRelativePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/farlook");
}

// A rename is kept through a power loss only once its folder is synced too.
void syncFolder(const QString &folder)
{
    const int descriptor = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (descriptor < 0)
        return;
    ::fsync(descriptor);
    ::close(descriptor);
}

// Why no file could be made in `folder` when QSaveFile, which names no
// cause of its own there ("Unknown error"), failed to open one.
QString whyNoFileIn(const QString &folder, const QSaveFile &file)
{
    const QFileInfo info(folder);
    if (!info.exists())
        return QStringLiteral("the folder %1 is missing").arg(folder);
    if (!info.isDir())
        return QStringLiteral("%1 is a file, not a folder").arg(folder);
    if (::access(QFile::encodeName(folder).constData(), W_OK) != 0) {
        if (errno == EROFS)
            return QStringLiteral("%1 is on a read-only file system").arg(folder);
        if (errno == EACCES || errno == EPERM)
            return QStringLiteral("the folder %1 may not be written to").arg(folder);
    }
    return file.errorString();
}

// What stands at a journal's place and is no file (a folder, a FIFO, a
// link) is moved aside, unread and never written through: a FIFO would hold
// the start, a device would give bytes without end, and a save would
// replace a link's target. False when it is still there.
bool setAsideWhatIsNoJournal(const QString &place)
{
    const std::optional<QString> what = PlainFile::whatElseIsAt(place);
    if (!what)
        return true;
    const std::optional<QString> aside = PlainFile::setAside(place, QStringLiteral(".set-aside"));
    qCWarning(lcStore, "%s is not a file of waiting writes (%s); %s", qUtf8Printable(place),
        qUtf8Printable(*what),
        aside ? qUtf8Printable(QStringLiteral("set aside as %1, unread").arg(*aside))
              : "left as it is, unread");
    return aside.has_value();
}

} // namespace

WriteJournal::WriteJournal(const QString &historyPath, const QString &fallbackFolder)
{
    const QFileInfo history(historyPath);
    const QString name = history.completeBaseName() + QStringLiteral("-waiting.jsonl");
    m_beside = history.absolutePath() + QLatin1Char('/') + name;
    m_fallback = (fallbackFolder.isEmpty() ? defaultFallbackFolder() : fallbackFolder)
        + QLatin1Char('/') + name;
}

QByteArray WriteJournal::encode(const QList<RecordWrite> &writes)
{
    QByteArray bytes
        = QJsonDocument(QJsonObject {{headerKey, formatVersion}}).toJson(QJsonDocument::Compact)
        + '\n';
    for (const RecordWrite &write : writes)
        bytes += QJsonDocument(toJson(write)).toJson(QJsonDocument::Compact) + '\n';
    return bytes;
}

WriteJournal::Decoded WriteJournal::decode(const QByteArray &bytes, const QDateTime &now)
{
    Decoded decoded;
    bool first = true;
    for (qsizetype from = 0; from < bytes.size();) {
        qsizetype end = bytes.indexOf('\n', from);
        if (end < 0)
            end = bytes.size();
        const QByteArray text = bytes.mid(from, end - from);
        from = end + 1;
        if (text.trimmed().isEmpty())
            continue;
        const QJsonDocument line = QJsonDocument::fromJson(text);
        if (first) {
            first = false;
            // A file without its header line is read line by line all the
            // same: what it holds is worth more than its form.
            if (line.isObject() && line.object().contains(headerKey)) {
                if (line.object().value(headerKey).toInt() > formatVersion) {
                    decoded.newer = true;
                    decoded.writes.clear();
                    return decoded;
                }
                continue;
            }
        }
        const std::optional<RecordWrite> write
            = line.isObject() ? fromJson(line.object(), now) : std::nullopt;
        if (write)
            decoded.writes.append(*write);
        else
            decoded.rejected.append(text);
    }
    return decoded;
}

std::optional<QString> WriteJournal::save(const QList<RecordWrite> &writes, QString *error)
{
    const QByteArray bytes = encode(writes);
    QStringList failures;
    for (const QString &place : places()) {
        const QString folder = QFileInfo(place).absolutePath();
        // The history's own folder is never made here: a missing one is a
        // drive not mounted yet, or a link to one.
        if (place == m_fallback) {
            if (const std::optional<FolderFailure> failure = makeFolder(folder)) {
                failures << QStringLiteral("%1: cannot create the folder: %2")
                                .arg(place, failure->reason);
                continue;
            }
        }
        // Looked at just before each save, not only at the start.
        if (!setAsideWhatIsNoJournal(place)) {
            failures << QStringLiteral("%1: something that is no file stands there").arg(place);
            continue;
        }
        QSaveFile file(place);
        // Unbuffered, so a full disk fails the write itself: Qt 6.4's
        // commit() reports success when the flush of its buffer failed,
        // and would put a short or empty file in place of a good one.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
            failures << QStringLiteral("%1: %2").arg(place, whyNoFileIn(folder, file));
            continue;
        }
        if (file.write(bytes) == bytes.size() && file.flush() && file.size() == bytes.size()
            && file.commit()) {
            syncFolder(folder);
            for (const QString &other : places()) {
                if (other != place)
                    QFile::remove(other);
            }
            return place;
        }
        failures << QStringLiteral("%1: %2").arg(place, file.errorString());
        file.cancelWriting();
    }
    if (error)
        *error = failures.join(QStringLiteral("; "));
    return std::nullopt;
}

WriteJournal::Loaded WriteJournal::load(const QDateTime &now)
{
    Loaded loaded;
    QStringList found;
    for (const QString &place : places()) {
        if (setAsideWhatIsNoJournal(place) && QFileInfo::exists(place))
            found << place;
    }
    // The older file first: its writes were asked for before.
    std::sort(found.begin(), found.end(), [](const QString &a, const QString &b) {
        return QFileInfo(a).lastModified() < QFileInfo(b).lastModified();
    });
    // Where each number's write is in loaded.writes.
    QHash<qint64, qsizetype> taken;
    for (const QString &path : found) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            qCWarning(lcStore, "cannot read the waiting writes kept in %s: %s",
                qUtf8Printable(path), qUtf8Printable(file.errorString()));
            continue;
        }
        const Decoded decoded = decode(file.readAll(), now);
        file.close();
        if (decoded.newer) {
            const std::optional<QString> aside
                = PlainFile::setAside(path, QStringLiteral(".newer"));
            qCWarning(lcStore, "%s holds waiting writes of a newer Farlook; %s",
                qUtf8Printable(path),
                aside ? qUtf8Printable(QStringLiteral("set aside as %1, unread").arg(*aside))
                      : "left as it is, unread");
            continue;
        }
        qsizetype copies = 0;
        QByteArrayList clashing;
        for (const RecordWrite &write : decoded.writes) {
            const qint64 id = journalID(write);
            const auto seen = id == 0 ? taken.cend() : taken.constFind(id);
            if (seen == taken.cend()) {
                if (id != 0)
                    taken.insert(id, loaded.writes.size());
                loaded.writes.append(write);
                continue;
            }
            RecordWrite &earlier = loaded.writes[*seen];
            if (earlier == write) {
                ++copies;
            } else if (!isEvent(write) && earlier.index() == write.index()
                && sumKey(earlier) == sumKey(write)) {
                // The same sum, kept again later with more seconds.
                earlier = write;
                ++copies;
            } else {
                clashing.append(QJsonDocument(toJson(write)).toJson(QJsonDocument::Compact));
            }
        }
        const QByteArrayList aside = decoded.rejected + clashing;
        if (!aside.isEmpty()) {
            // Never over an earlier one: each keeps what its file lost.
            const QString damaged = PlainFile::freeNameBeside(path, QStringLiteral(".damaged"));
            QFile out(damaged);
            const QByteArray lines = aside.join('\n') + '\n';
            const bool kept = out.open(QIODevice::WriteOnly | QIODevice::NewOnly)
                && out.write(lines) == lines.size() && out.flush();
            const QString where = kept ? QStringLiteral("kept in %1").arg(damaged)
                                       : QStringLiteral("they could not be kept in %1 (%2)")
                                             .arg(damaged, out.errorString());
            if (!decoded.rejected.isEmpty()) {
                qCWarning(lcStore,
                    "%lld line(s) of %s could not be read or hold impossible values (negative, "
                    "endless or far-future); %s, the other %lld write(s) are written",
                    static_cast<long long>(decoded.rejected.size()), qUtf8Printable(path),
                    qUtf8Printable(where),
                    static_cast<long long>(decoded.writes.size() - clashing.size()));
            }
            if (!clashing.isEmpty()) {
                qCWarning(lcStore,
                    "%lld line(s) of %s give the number of another write read before; %s, "
                    "unwritten",
                    static_cast<long long>(clashing.size()), qUtf8Printable(path),
                    qUtf8Printable(where));
            }
        }
        if (copies > 0) {
            qCInfo(lcStore,
                "%lld write(s) of %s were read before (the same write kept twice): each is "
                "written once",
                static_cast<long long>(copies), qUtf8Printable(path));
        }
        loaded.paths << path;
        loaded.unreadable += aside.size();
        loaded.copies += copies;
    }
    return loaded;
}

void WriteJournal::remove()
{
    for (const QString &place : places())
        QFile::remove(place);
}
