#include "store/writejournal.h"

#include "store/storelog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <algorithm>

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
    return line;
}

// Reads one line; none when any field is missing or of the wrong kind.
class LineReader
{
public:
    explicit LineReader(const QJsonObject &line)
        : m_line(line)
    {
    }
    bool ok() const { return m_ok; }

    double number(const char *key)
    {
        const QJsonValue value = m_line.value(QLatin1String(key));
        m_ok = m_ok && value.isDouble();
        return value.toDouble();
    }
    qint64 integer(const char *key) { return qint64(number(key)); }
    QDateTime instant(const char *key)
    {
        const double ms = number(key);
        return QDateTime::fromMSecsSinceEpoch(qint64(ms), Qt::UTC);
    }
    QString text(const char *key)
    {
        const QJsonValue value = m_line.value(QLatin1String(key));
        m_ok = m_ok && value.isString();
        return value.toString();
    }
    std::optional<QString> optionalText(const char *key)
    {
        const QJsonValue value = m_line.value(QLatin1String(key));
        if (value.isNull())
            return std::nullopt;
        m_ok = m_ok && value.isString();
        return value.toString();
    }
    bool boolean(const char *key)
    {
        const QJsonValue value = m_line.value(QLatin1String(key));
        m_ok = m_ok && value.isBool();
        return value.toBool();
    }
    template<typename T> T check(std::optional<T> value)
    {
        m_ok = m_ok && value.has_value();
        return value.value_or(T());
    }

private:
    const QJsonObject &m_line;
    bool m_ok = true;
};

std::optional<RecordWrite> fromJson(const QJsonObject &line)
{
    LineReader read(line);
    const QString kind = read.text("write");
    RecordWrite write;
    if (kind == QLatin1String("break")) {
        BreakWrite w;
        w.startedAt = read.instant("startedAt");
        w.plannedSeconds = read.number("plannedSeconds");
        w.actualSeconds = read.number("actualSeconds");
        w.isLong = read.boolean("isLong");
        w.outcome = read.check(breakOutcomeFromRawValue(read.text("outcome")));
        w.displayCount = read.integer("displayCount");
        w.creditedTaskTitle = read.optionalText("creditedTaskTitle");
        w.dayStart = read.instant("dayStart");
        w.replayed = true;
        write = w;
    } else if (kind == QLatin1String("pause")) {
        PauseWrite w;
        w.startedAt = read.instant("startedAt");
        w.seconds = read.number("seconds");
        w.kind = read.check(pauseReasonFromRawValue(read.text("kind")));
        w.dayStart = read.instant("dayStart");
        w.replayed = true;
        write = w;
    } else if (kind == QLatin1String("appTime")) {
        ActiveTimeWrite w;
        w.seconds = read.number("seconds");
        w.bundleIdentifier = read.optionalText("bundleIdentifier");
        w.displayName = read.optionalText("displayName");
        w.displayID = read.integer("displayID");
        w.dayStart = read.instant("dayStart");
        write = w;
    } else if (kind == QLatin1String("websiteTime")) {
        WebsiteTimeWrite w;
        w.seconds = read.number("seconds");
        w.domain = read.text("domain");
        w.dayStart = read.instant("dayStart");
        write = w;
    } else if (kind == QLatin1String("task")) {
        TaskChangeWrite w;
        const QString change = read.text("change");
        const std::array names
            = {TaskChangeWrite::Change::creditBreak, TaskChangeWrite::Change::complete,
                TaskChangeWrite::Change::reopen, TaskChangeWrite::Change::remove};
        const auto *found = std::find_if(names.begin(), names.end(),
            [&](TaskChangeWrite::Change name) { return taskChangeName(name) == change; });
        read.check(found != names.end() ? std::optional<bool>(true) : std::nullopt);
        if (found != names.end())
            w.change = *found;
        w.task = PersistentIdentifier {read.integer("task")};
        if (!line.value(QLatin1String("at")).isNull())
            w.at = read.instant("at");
        write = w;
    } else {
        return std::nullopt;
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

QList<RecordWrite> WriteJournal::decode(const QByteArray &bytes, qsizetype *unreadable, bool *newer)
{
    QList<RecordWrite> writes;
    *unreadable = 0;
    *newer = false;
    const QList<QByteArray> lines = bytes.split('\n');
    bool first = true;
    for (const QByteArray &text : lines) {
        if (text.trimmed().isEmpty())
            continue;
        const QJsonDocument line = QJsonDocument::fromJson(text);
        if (first) {
            first = false;
            // A file without its header line is read line by line all the
            // same: what it holds is worth more than its form.
            if (line.isObject() && line.object().contains(headerKey)) {
                if (line.object().value(headerKey).toInt() > formatVersion) {
                    *newer = true;
                    return {};
                }
                continue;
            }
        }
        const std::optional<RecordWrite> write
            = line.isObject() ? fromJson(line.object()) : std::nullopt;
        if (write)
            writes.append(*write);
        else
            ++*unreadable;
    }
    return writes;
}

std::optional<QString> WriteJournal::save(const QList<RecordWrite> &writes, QString *error)
{
    const QByteArray bytes = encode(writes);
    QStringList failures;
    for (const QString &place : places()) {
        const QString folder = QFileInfo(place).absolutePath();
        // The history's own folder is never made here: a missing one is a
        // drive not mounted yet, or a link to one.
        if (place == m_fallback)
            QDir().mkpath(folder);
        QSaveFile file(place);
        if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit()) {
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

WriteJournal::Loaded WriteJournal::load()
{
    Loaded loaded;
    QStringList found;
    for (const QString &place : places()) {
        if (QFileInfo(place).isFile())
            found << place;
    }
    // The older file first: its writes were asked for before.
    std::sort(found.begin(), found.end(), [](const QString &a, const QString &b) {
        return QFileInfo(a).lastModified() < QFileInfo(b).lastModified();
    });
    for (const QString &path : found) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            qCWarning(lcStore, "cannot read the waiting writes kept in %s: %s",
                qUtf8Printable(path), qUtf8Printable(file.errorString()));
            continue;
        }
        qsizetype unreadable = 0;
        bool newer = false;
        const QList<RecordWrite> writes = decode(file.readAll(), &unreadable, &newer);
        file.close();
        if (newer) {
            qCWarning(lcStore,
                "%s holds waiting writes of a newer Farlook; set aside as %s.newer, unread",
                qUtf8Printable(path), qUtf8Printable(path));
            QFile::remove(path + QStringLiteral(".newer"));
            QFile::rename(path, path + QStringLiteral(".newer"));
            continue;
        }
        if (unreadable > 0) {
            qCWarning(lcStore,
                "%lld line(s) of %s could not be read; kept as %s.damaged, the other %lld "
                "write(s) are written",
                static_cast<long long>(unreadable), qUtf8Printable(path), qUtf8Printable(path),
                static_cast<long long>(writes.size()));
            QFile::remove(path + QStringLiteral(".damaged"));
            QFile::copy(path, path + QStringLiteral(".damaged"));
        }
        loaded.writes += writes;
        loaded.paths << path;
        loaded.unreadable += unreadable;
    }
    return loaded;
}

void WriteJournal::remove()
{
    for (const QString &place : places())
        QFile::remove(place);
}
