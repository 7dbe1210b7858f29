/*
 * Wraps a single QSettings object, kept in a JSON file, behind static accessors on one instance
 * that is never destroyed. Every read and write goes through backing(), which opens the file on
 * first use and creates its folder. useFile() flushes and drops the open store, so the next access
 * reopens at the new path. The typed readers coerce bools, numbers and strings into the requested
 * type with fixed fallbacks. Every write or removal emits valueChanged with the key.
 */
#include "engine/settings.h"

#include "engine/jsonsettingsformat.h"
#include "engine/settingskeys.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <cmath>
#include <limits>

namespace
{

// A finite double as qint64, truncated toward zero; 0 when out of range.
qint64 truncatedInt(double number)
{
    if (!std::isfinite(number))
        return 0;
    constexpr double limit = 9223372036854775807.0;
    // 9223372036854775807.0 rounds to 2^63 as a double, so the check catches every value that
    // would not fit, e.g. 3.9 gives 3 and -3.9 gives -3.
    if (number >= limit || number < -limit)
        return 0;
    return static_cast<qint64>(number);
}

// Only numeric variant types count; a numeric string is not one, and callers parse strings
// themselves.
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

} // namespace

Settings::Settings() = default;

Settings::~Settings()
{
    if (m_settings)
        m_settings->sync();
}

// Created on first call; the flush on aboutToQuit is connected only if an application exists at
// that moment.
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
    // Before any access, this reports the default path without opening the store.
    return self->m_filePath.isEmpty() ? defaultFilePath() : self->m_filePath;
}

void Settings::useFile(const QString &filePath)
{
    Settings *self = instance();
    if (self->m_settings)
        self->m_settings->sync();
    // Synced before the reset so pending writes reach the old file; an empty path sends the next
    // backing() back to the default.
    self->m_settings.reset();
    self->m_filePath = filePath;
}

QSettings &Settings::backing()
{
    if (!m_settings) {
        if (m_filePath.isEmpty())
            m_filePath = defaultFilePath();
        // The folder is created first so QSettings can write the file even on a fresh system.
        QDir().mkpath(QFileInfo(m_filePath).absolutePath());
        m_settings = std::make_unique<QSettings>(m_filePath, JsonSettingsFormat::format());
    }
    return *m_settings;
}

bool Settings::contains(const QString &key)
{
    return instance()->backing().contains(key);
}

QVariant Settings::value(const QString &key)
{
    return instance()->backing().value(key);
}

bool Settings::boolValue(const QString &key, bool fallback)
{
    QSettings &settings = instance()->backing();
    // The fallback answers only a missing key; a stored value of the wrong kind gives false below.
    if (!settings.contains(key))
        return fallback;
    const QVariant stored = settings.value(key);
    if (stored.typeId() == QMetaType::Bool)
        return stored.toBool();
    // Numbers are true when nonzero and not NaN. Strings are true for "true" or "yes" in any case,
    // or for a number whose truncation is nonzero. So a stored 0.5 reads true but the text "0.5"
    // reads false.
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

double Settings::doubleValue(const QString &key, double fallback)
{
    QSettings &settings = instance()->backing();
    if (!settings.contains(key))
        return fallback;
    const QVariant stored = settings.value(key);
    if (stored.typeId() == QMetaType::Bool)
        return stored.toBool() ? 1.0 : 0.0;
    if (isNumber(stored))
        return stored.toDouble();
    if (stored.typeId() == QMetaType::QString) {
        bool ok = false;
        const double number = stored.toString().trimmed().toDouble(&ok);
        // Unparseable text and other types give 0.0, not the fallback.
        return ok ? number : 0.0;
    }
    return 0.0;
}

qint64 Settings::intValue(const QString &key, qint64 fallback)
{
    QSettings &settings = instance()->backing();
    if (!settings.contains(key))
        return fallback;
    const QVariant stored = settings.value(key);
    if (stored.typeId() == QMetaType::Bool)
        return stored.toBool() ? 1 : 0;
    // Integer types pass through exactly. Other numbers and numeric text truncate toward zero,
    // e.g. "-2.7" gives -2; out-of-range or non-finite values give 0.
    if (stored.typeId() == QMetaType::LongLong || stored.typeId() == QMetaType::Int)
        return stored.toLongLong();
    if (isNumber(stored))
        return truncatedInt(stored.toDouble());
    if (stored.typeId() == QMetaType::QString) {
        bool ok = false;
        const double number = stored.toString().trimmed().toDouble(&ok);
        return ok ? truncatedInt(number) : 0;
    }
    return 0;
}

std::optional<QString> Settings::stringValue(const QString &key)
{
    const QVariant stored = value(key);
    // Only a stored string qualifies; a number is not converted, and a missing key gives nothing.
    if (stored.typeId() != QMetaType::QString)
        return std::nullopt;
    return stored.toString();
}

std::optional<QStringList> Settings::stringListValue(const QString &key)
{
    const QVariant stored = value(key);
    // A QVariantList is accepted only when every item is a string; one non-string rejects the
    // whole list, while an empty list gives an empty list.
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

std::optional<QDateTime> Settings::dateValue(const QString &key)
{
    const QVariant stored = value(key);
    if (stored.typeId() != QMetaType::QDateTime || !stored.toDateTime().isValid())
        return std::nullopt;
    // Normalised to UTC, so callers see one time spec whatever the file held.
    return stored.toDateTime().toUTC();
}

void Settings::setValue(const QString &key, const QVariant &value)
{
    Settings *self = instance();
    self->backing().setValue(key, value);
    // Emitted after the write; remove() emits an invalid QVariant for the key instead.
    Q_EMIT self->valueChanged(key, value);
}

void Settings::remove(const QString &key)
{
    Settings *self = instance();
    self->backing().remove(key);
    Q_EMIT self->valueChanged(key, QVariant());
}

void Settings::sync()
{
    // Opens the store first if nothing has touched it yet.
    instance()->backing().sync();
}

std::optional<qint64> Settings::activeTaskID()
{
    const QVariant stored = value(SettingsKeys::activeTaskID);
    // Only positive integer-typed values count; 0, a negative id or a double give nothing.
    if (stored.typeId() != QMetaType::LongLong && stored.typeId() != QMetaType::Int)
        return std::nullopt;
    const qint64 id = stored.toLongLong();
    if (id <= 0)
        return std::nullopt;
    return id;
}

void Settings::setActiveTaskID(std::optional<qint64> taskID)
{
    // A positive id is stored. Nothing removes the key only if it is present, so no signal fires
    // when it is absent. A non-positive id always removes the key and emits the signal.
    if (taskID && *taskID > 0)
        setValue(SettingsKeys::activeTaskID, QVariant::fromValue<qint64>(*taskID));
    else if (contains(SettingsKeys::activeTaskID) || taskID)
        remove(SettingsKeys::activeTaskID);
}
