#pragma once

#include "config/casename.h"
#include "config/settingkey.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>
#include <type_traits>

class QSettings;
class QTemporaryDir;

// The application's settings: one JSON file (settings.json under
// $XDG_CONFIG_HOME/farlook) read and written through QSettings, shared by
// every subsystem. Readers ask at the moment they need a value; nothing here
// caches beyond QSettings itself.
//
// Values are read and written through the typed keys of settingskeys.h. A
// stored value that does not fit its key (a number of the wrong type, not
// finite or outside the key's bounds) reads as the key's default, or the
// nearest bound for keys that clamp; the reader logs it once per key and
// leaves the file as the person wrote it.
//
// When the file cannot be written (it is a folder, a dangling link, read-only,
// or in a read-only folder) the values are kept in memory for the session,
// the reason is logged once at error level and published as saveError.
//
// The static readers and writers are the API; the one QObject instance
// (Settings::instance(), owned by this class for the whole run) emits
// valueChanged for every write, so views bound to a key redraw whoever wrote
// it. Main thread only.
class Settings : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString saveError READ saveError NOTIFY saveErrorChanged)
public:
    // The process-wide facade.
    static Settings *instance();

    // Points the settings at another file (tests, or a first use before the
    // default is known). Pending writes to the old file are flushed first.
    static void useFile(const QString &filePath);
    // $XDG_CONFIG_HOME/farlook/settings.json (default ~/.config/farlook/).
    static QString defaultFilePath();
    static QString filePath();

    // The value in force for `key`: the stored value when it fits the key,
    // else the key's default (or bound). Booleans convert as a settings store
    // converts them (numbers, "true"/"yes" text; anything else reads false).
    // Enumerations are stored as their case names.
    template<typename T> static T value(const SettingKey<T> &key);
    template<typename T>
    static void setValue(const SettingKey<T> &key, const std::type_identity_t<T> &value);
    template<typename T> static bool contains(const SettingKey<T> &key)
    {
        return containsName(key.name);
    }
    template<typename T> static void remove(const SettingKey<T> &key) { removeName(key.name); }
    // The stored case of an enumeration key, or nothing when it holds no case name.
    template<typename T> static std::optional<T> storedCase(const SettingKey<T> &key);

    // The active task, stored under "activeTaskID" as the JSON encoding of
    // the task's store identifier (a positive integer). Anything else stored
    // there reads as no task and is left in place until the next write.
    static std::optional<qint64> activeTaskID();
    static void setActiveTaskID(std::optional<qint64> taskID);

    // Untyped access by stored name, for tests that must write what a person
    // might have written by hand. Application code uses the typed keys.
    static QVariant rawValue(const QString &name);
    static void setRawValue(const QString &name, const QVariant &value);
    template<typename T> static void setRawValue(const SettingKey<T> &key, const QVariant &value)
    {
        setRawValue(key.name, value);
    }

    // Goes up with every change of what the settings hold: a write, a
    // removal, another file, or a hand edit noticed at a sync. Readers that
    // keep parsed values read them again when it moved.
    static quint64 revision() { return instance()->m_revision; }

    // Writes pending changes to disk now (also done by the event loop after
    // every write) and notes whether they could be saved.
    static void sync();

    // Why changes cannot be saved to the file (human-readable), or empty
    // while they can.
    QString saveError() const { return m_saveError; }

Q_SIGNALS:
    // Emitted after every write or removal of `key`; `value` is invalid after a removal.
    void valueChanged(const QString &key, const QVariant &value);
    void saveErrorChanged();

private:
    Settings();
    ~Settings() override;
    QSettings &backing();

    static bool containsName(const QString &name);
    static void removeName(const QString &name);
    static void write(const QString &name, const QVariant &value);
    void scheduleFlush();
    void noteSaveResult();
    void leaveIfNotRegular();
    void setAsideLink();
    void useStandIn(
        const QString &reason, const QHash<QString, QVariant> &values, const char *outcome);

    static bool readBool(const QString &name, bool defaultValue);
    static double readNumber(const QString &name, double defaultValue,
        const std::optional<SettingBounds> &bounds, bool whole);
    static std::optional<QString> readText(const QString &name);
    static std::optional<QStringList> readTextList(const QString &name);
    static std::optional<QDateTime> readInstant(const QString &name);
    static std::optional<QVariantMap> readMap(const QString &name);
    // Logs once per key that its stored value was not used.
    void reportUnfit(const QString &name, const QVariant &stored, const char *why, double used);

    std::unique_ptr<QSettings> m_settings;
    // Holds the file that stands in while the settings path is no regular file.
    std::unique_ptr<QTemporaryDir> m_standIn;
    QString m_filePath;
    QString m_saveError;
    QSet<QString> m_reportedKeys;
    bool m_flushPending = false;
    quint64 m_revision = 1;
};

template<typename T> std::optional<T> Settings::storedCase(const SettingKey<T> &key)
{
    const std::optional<QString> text = readText(key.name);
    return text ? caseNamed<T>(*text) : std::nullopt;
}

template<typename T> T Settings::value(const SettingKey<T> &key)
{
    if constexpr (std::is_same_v<T, bool>) {
        return readBool(key.name, key.defaultValue);
    } else if constexpr (std::is_same_v<T, double>) {
        return readNumber(key.name, key.defaultValue, key.bounds, false);
    } else if constexpr (std::is_same_v<T, qint64>) {
        return static_cast<qint64>(
            readNumber(key.name, static_cast<double>(key.defaultValue), key.bounds, true));
    } else if constexpr (std::is_same_v<T, QString>) {
        return readText(key.name).value_or(key.defaultValue);
    } else if constexpr (std::is_same_v<T, QStringList>) {
        return readTextList(key.name).value_or(key.defaultValue);
    } else if constexpr (std::is_same_v<T, QDateTime>) {
        return readInstant(key.name).value_or(key.defaultValue);
    } else if constexpr (std::is_same_v<T, QVariantMap>) {
        return readMap(key.name).value_or(key.defaultValue);
    } else {
        return storedCase(key).value_or(key.defaultValue);
    }
}

template<typename T>
void Settings::setValue(const SettingKey<T> &key, const std::type_identity_t<T> &value)
{
    if constexpr (std::is_same_v<T, QDateTime>) {
        write(key.name, value.toUTC());
    } else if constexpr (std::is_enum_v<T>) {
        write(key.name, caseName(value));
    } else {
        write(key.name, QVariant::fromValue(value));
    }
}
