#include "config/settings.h"

#include "config/jsonsettingsformat.h"
#include "config/settingsfilekind.h"
#include "config/settingskeys.h"
#include "platform/plainfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QLoggingCategory>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>

Q_LOGGING_CATEGORY(lcSettings, "org.farlook.Farlook.Settings")

namespace
{

bool isNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// A finite double as qint64, truncated toward zero; 0 when out of range.
qint64 truncatedInt(double number)
{
    if (!std::isfinite(number))
        return 0;
    constexpr double limit = 9223372036854775807.0;
    if (number >= limit || number < -limit)
        return 0;
    return static_cast<qint64>(number);
}

// Why the settings file cannot be written, judged from what is at its path.
QString unsaveableReason(const QString &path)
{
    const QFileInfo file(path);
    if (file.isSymLink() && !file.exists())
        return QStringLiteral("%1 is a link to %2, which does not exist")
            .arg(path, file.symLinkTarget());
    if (file.isDir())
        return QStringLiteral("%1 is a folder").arg(path);
    if (file.exists() && !file.isWritable())
        return QStringLiteral("%1 is read-only").arg(path);
    const QFileInfo folder(file.absolutePath());
    if (!folder.exists())
        return QStringLiteral("the folder %1 does not exist and cannot be made")
            .arg(folder.absoluteFilePath());
    if (!folder.isWritable())
        return QStringLiteral("the folder %1 is read-only").arg(folder.absoluteFilePath());
    return QStringLiteral("%1 could not be written").arg(path);
}

// A stored value as a short JSON text for the log: a value written by hand
// may be megabytes long.
QString shortDescription(const QVariant &stored)
{
    constexpr qsizetype kShown = 64;
    const QByteArray json = QJsonDocument(QJsonArray {JsonSettingsFormat::toJson(stored)})
                                .toJson(QJsonDocument::Compact)
                                .chopped(1)
                                .mid(1);
    const QString text = QString::fromUtf8(json);
    if (text.size() <= kShown)
        return text;
    return text.left(kShown) + QStringLiteral("… (%1 characters)").arg(text.size());
}

// Every stored key and its value (as JSON) as readers were last told of it.
// One table serves the one Settings instance.
QHash<QString, QJsonValue> &announcedValues()
{
    static QHash<QString, QJsonValue> values;
    return values;
}

QHash<QString, QJsonValue> storedValues(const QSettings &settings)
{
    QHash<QString, QJsonValue> values;
    for (const QString &name : settings.allKeys())
        values.insert(name, JsonSettingsFormat::toJson(settings.value(name)));
    return values;
}

} // namespace

Settings::Settings() = default;

Settings::~Settings()
{
    if (m_settings)
        m_settings->sync();
}

Settings *Settings::instance()
{
    // Never destroyed (other statics may write late); pending writes are
    // flushed when the application quits.
    static Settings *settings = [] {
        auto *created = new Settings;
        if (QCoreApplication *app = QCoreApplication::instance())
            QObject::connect(app, &QCoreApplication::aboutToQuit, created, &Settings::sync);
        return created;
    }();
    return settings;
}

QString Settings::defaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/farlook/settings.json");
}

QString Settings::filePath()
{
    Settings *self = instance();
    return self->m_filePath.isEmpty() ? defaultFilePath() : self->m_filePath;
}

void Settings::useFile(const QString &filePath)
{
    Settings *self = instance();
    if (self->m_settings)
        self->m_settings->sync();
    self->m_settings.reset();
    self->m_standIn.reset();
    self->m_filePath = filePath;
    self->m_reportedKeys.clear();
    ++self->m_revision;
    if (!self->m_saveError.isEmpty()) {
        self->m_saveError.clear();
        Q_EMIT self->saveErrorChanged();
    }
}

QSettings &Settings::backing()
{
    if (!m_settings) {
        if (m_filePath.isEmpty())
            m_filePath = defaultFilePath();
        QDir().mkpath(QFileInfo(m_filePath).absolutePath());
        if (const std::optional<QString> reason = SettingsFileKind::notRegularReason(m_filePath)) {
            useStandIn(*reason, {}, "starting from the defaults");
        } else {
            JsonSettingsFormat::forgetContents(m_filePath);
            m_settings = std::make_unique<QSettings>(m_filePath, JsonSettingsFormat::format());
        }
        announcedValues() = storedValues(*m_settings);
    }
    return *m_settings;
}

// The settings file was replaced by something that is no regular file: the
// session goes on with the values in memory and never opens that path again.
void Settings::leaveIfNotRegular()
{
    if (!m_settings || m_standIn)
        return;
    const std::optional<QString> reason = SettingsFileKind::notRegularReason(m_filePath);
    if (!reason) {
        setAsideLink();
        return;
    }
    QHash<QString, QVariant> values;
    for (const QString &name : m_settings->allKeys())
        values.insert(name, m_settings->value(name));
    useStandIn(*reason, values, "keeping the current settings");
}

// QSettings saves through QSaveFile, which replaces a link's target: a link
// at the settings' path (a dotfile manager's, or one put there meanwhile)
// is moved aside before the save, and the values in force are saved to a
// file of ours in its place. The link and what it points to stay as they
// were.
void Settings::setAsideLink()
{
    if (!QFileInfo(m_filePath).isSymLink())
        return;
    const QString what = PlainFile::whatElseIsAt(m_filePath).value_or(QString());
    const std::optional<QString> aside
        = PlainFile::setAside(m_filePath, QStringLiteral(".set-aside"));
    if (!aside) {
        QHash<QString, QVariant> values;
        for (const QString &name : m_settings->allKeys())
            values.insert(name, m_settings->value(name));
        useStandIn(QStringLiteral("%1 is %2 and cannot be moved aside").arg(m_filePath, what),
            values, "keeping the current settings");
        return;
    }
    qCWarning(lcSettings).noquote()
        << "settings file" << m_filePath << "is" << what << "- set aside as" << *aside
        << "and the settings in force saved in its place";
    // Each value is set again, so the next save writes all of them to a new
    // file rather than only the changes.
    for (const QString &name : m_settings->allKeys())
        m_settings->setValue(name, m_settings->value(name));
}

// A private file stands in for the settings file, so QSettings never blocks
// on nor writes through what is at its path.
void Settings::useStandIn(
    const QString &reason, const QHash<QString, QVariant> &values, const char *outcome)
{
    m_settings.reset();
    m_standIn = std::make_unique<QTemporaryDir>();
    const QString standInPath = m_standIn->filePath(QStringLiteral("settings.json"));
    JsonSettingsFormat::forgetContents(standInPath);
    m_settings = std::make_unique<QSettings>(standInPath, JsonSettingsFormat::format());
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        m_settings->setValue(it.key(), it.value());
    m_saveError = reason;
    qCCritical(lcSettings).noquote() << "settings file unusable:" << reason << "-" << outcome
                                     << "- changes are kept until Farlook quits";
    Q_EMIT saveErrorChanged();
}

bool Settings::containsName(const QString &name)
{
    return instance()->backing().contains(name);
}

QVariant Settings::rawValue(const QString &name)
{
    return instance()->backing().value(name);
}

void Settings::setRawValue(const QString &name, const QVariant &value)
{
    write(name, value);
}

void Settings::write(const QString &name, const QVariant &value)
{
    Settings *self = instance();
    self->leaveIfNotRegular();
    self->backing().setValue(name, value);
    ++self->m_revision;
    announcedValues().insert(name, JsonSettingsFormat::toJson(value));
    self->m_reportedKeys.remove(name);
    self->scheduleFlush();
    Q_EMIT self->valueChanged(name, value);
}

void Settings::removeName(const QString &name)
{
    Settings *self = instance();
    self->leaveIfNotRegular();
    self->backing().remove(name);
    ++self->m_revision;
    announcedValues().remove(name);
    self->m_reportedKeys.remove(name);
    self->scheduleFlush();
    Q_EMIT self->valueChanged(name, QVariant());
}

void Settings::scheduleFlush()
{
    // QSettings flushes on its own from the event loop too, but says nothing
    // when that fails; this flush checks the result.
    if (m_flushPending || !QCoreApplication::instance())
        return;
    m_flushPending = true;
    QMetaObject::invokeMethod(this, &Settings::sync, Qt::QueuedConnection);
}

// Also reads the file again when it changed on disk (a hand edit) and emits
// valueChanged for every key the edit changed, so bound views show what is
// now in force.
void Settings::sync()
{
    Settings *self = instance();
    self->m_flushPending = false;
    self->leaveIfNotRegular();
    QSettings &backing = self->backing();
    backing.sync();
    self->noteSaveResult();

    // QSettings also re-reads on its own from the event loop, silently: the
    // comparison is with what was announced, not with what was read before.
    QHash<QString, QJsonValue> &announced = announcedValues();
    const QHash<QString, QJsonValue> current = storedValues(backing);
    QStringList changed;
    for (auto it = current.cbegin(); it != current.cend(); ++it) {
        if (announced.value(it.key(), QJsonValue(QJsonValue::Undefined)) != it.value())
            changed.append(it.key());
    }
    for (auto it = announced.cbegin(); it != announced.cend(); ++it) {
        if (!current.contains(it.key()))
            changed.append(it.key());
    }
    if (changed.isEmpty())
        return;
    announced = current;
    ++self->m_revision;
    changed.sort();
    qCInfo(lcSettings).noquote() << "settings file changed on disk:" << changed.join(u", ");
    for (const QString &name : std::as_const(changed)) {
        // A value that no longer fits its key is reported again at its next read.
        self->m_reportedKeys.remove(name);
        Q_EMIT self->valueChanged(name, backing.value(name));
    }
}

void Settings::noteSaveResult()
{
    // QSettings keeps unsaved changes in memory, so the session goes on with
    // them; the first error it meets stays its status.
    if (!m_saveError.isEmpty() || m_standIn)
        return;
    if (m_settings->status() != QSettings::AccessError && m_settings->isWritable())
        return;
    m_saveError = unsaveableReason(m_filePath);
    qCCritical(lcSettings).noquote()
        << "settings cannot be saved:" << m_saveError << "- changes are kept until Farlook quits";
    Q_EMIT saveErrorChanged();
}

void Settings::reportUnfit(
    const QString &name, const QVariant &stored, const char *why, double used)
{
    if (m_reportedKeys.contains(name))
        return;
    m_reportedKeys.insert(name);
    qCWarning(lcSettings).noquote() << "setting" << name << "holds" << shortDescription(stored)
                                    << why << "- using" << QString::number(used, 'g', 17);
}

bool Settings::readBool(const QString &name, bool defaultValue)
{
    QSettings &settings = instance()->backing();
    if (!settings.contains(name))
        return defaultValue;
    const QVariant stored = settings.value(name);
    if (stored.typeId() == QMetaType::Bool)
        return stored.toBool();
    if (isNumber(stored)) {
        const double number = stored.toDouble();
        return !std::isnan(number) && number != 0.0;
    }
    if (stored.typeId() == QMetaType::QString) {
        const QString text = stored.toString().trimmed();
        if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
            || text.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0)
            return true;
        bool ok = false;
        const double number = text.toDouble(&ok);
        return ok && std::isfinite(number) && truncatedInt(number) != 0;
    }
    return false;
}

double Settings::readNumber(const QString &name, double defaultValue,
    const std::optional<SettingBounds> &bounds, bool whole)
{
    Settings *self = instance();
    QSettings &settings = self->backing();
    if (!settings.contains(name))
        return defaultValue;
    const QVariant stored = settings.value(name);
    if (!isNumber(stored)) {
        self->reportUnfit(name, stored, "which is not a number", defaultValue);
        return defaultValue;
    }
    double number = stored.toDouble();
    if (!std::isfinite(number)) {
        self->reportUnfit(name, stored, "which is not finite", defaultValue);
        return defaultValue;
    }
    if (bounds && (number < bounds->lowest || number > bounds->highest)) {
        if (bounds->outside == OutOfBounds::useDefault) {
            self->reportUnfit(name, stored, "which is out of range", defaultValue);
            return defaultValue;
        }
        number = std::clamp(number, bounds->lowest, bounds->highest);
        self->reportUnfit(name, stored, "which is out of range", number);
    }
    if (whole)
        return static_cast<double>(truncatedInt(number));
    return number;
}

std::optional<QString> Settings::readText(const QString &name)
{
    const QVariant stored = rawValue(name);
    if (stored.typeId() != QMetaType::QString)
        return std::nullopt;
    return stored.toString();
}

std::optional<QStringList> Settings::readTextList(const QString &name)
{
    const QVariant stored = rawValue(name);
    if (stored.typeId() == QMetaType::QStringList)
        return stored.toStringList();
    if (stored.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    QStringList list;
    for (const QVariant &item : stored.toList()) {
        if (item.typeId() != QMetaType::QString)
            return std::nullopt;
        list.append(item.toString());
    }
    return list;
}

std::optional<QDateTime> Settings::readInstant(const QString &name)
{
    const QVariant stored = rawValue(name);
    if (stored.typeId() != QMetaType::QDateTime || !stored.toDateTime().isValid())
        return std::nullopt;
    return stored.toDateTime().toUTC();
}

std::optional<QVariantMap> Settings::readMap(const QString &name)
{
    const QVariant stored = rawValue(name);
    if (stored.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return stored.toMap();
}

std::optional<qint64> Settings::activeTaskID()
{
    if (!contains(SettingsKeys::activeTaskID))
        return std::nullopt;
    const qint64 id = value(SettingsKeys::activeTaskID);
    if (id <= 0)
        return std::nullopt;
    return id;
}

void Settings::setActiveTaskID(std::optional<qint64> taskID)
{
    if (taskID && *taskID > 0)
        setValue(SettingsKeys::activeTaskID, *taskID);
    else if (contains(SettingsKeys::activeTaskID) || taskID)
        remove(SettingsKeys::activeTaskID);
}
