#pragma once

#include <QDateTime>
#include <QObject>
#include <QVariant>

#include <memory>
#include <optional>

class QSettings;

// The application's settings: one JSON file (settings.json under
// $XDG_CONFIG_HOME/farlook) read and written through QSettings, shared by
// every subsystem. Readers ask at the moment they need a value; nothing here
// caches beyond QSettings itself.
//
// The static readers and writers are the API; the one QObject instance
// (Settings::instance(), owned by this class for the whole run) exists to
// emit valueChanged for every write, so views bound to a key redraw whoever
// wrote it. Main thread only.
class Settings : public QObject
{
    Q_OBJECT
public:
    // The process-wide facade.
    static Settings *instance();

    // Points the settings at another file (tests, or a first use before the
    // default is known). Pending writes to the old file are flushed first.
    static void useFile(const QString &filePath);
    // $XDG_CONFIG_HOME/farlook/settings.json (default ~/.config/farlook/).
    static QString defaultFilePath();
    static QString filePath();

    // Typed readers. The fallback applies only when nothing is stored under
    // the key; a stored value of another type converts as a settings store
    // converts it (numbers and "true"/"yes" text to bool, numeric text to
    // numbers) and anything that does not convert reads as false or 0.
    static bool boolValue(const QString &key, bool fallback);
    static double doubleValue(const QString &key, double fallback);
    static qint64 intValue(const QString &key, qint64 fallback);
    // Text, or nothing when the stored value is not text.
    static std::optional<QString> stringValue(const QString &key);
    // A list of text, or nothing when the stored value is not a list whose
    // items are all text. An empty list is a list.
    static std::optional<QStringList> stringListValue(const QString &key);
    // An instant, or nothing when the stored value is not one.
    static std::optional<QDateTime> dateValue(const QString &key);

    static bool contains(const QString &key);
    static QVariant value(const QString &key);
    static void setValue(const QString &key, const QVariant &value);
    static void remove(const QString &key);
    // Writes pending changes to disk now (also done by the event loop).
    static void sync();

    // The active task, stored under "activeTaskID" as the JSON encoding of
    // the task's store identifier (a positive integer). Anything else stored
    // there reads as no task and is left in place until the next write.
    static std::optional<qint64> activeTaskID();
    static void setActiveTaskID(std::optional<qint64> taskID);

    // For QML and other QObject callers.
    Q_INVOKABLE QVariant storedValue(const QString &key) const { return value(key); }
    Q_INVOKABLE void store(const QString &key, const QVariant &value) { setValue(key, value); }
    Q_INVOKABLE void erase(const QString &key) { remove(key); }

Q_SIGNALS:
    // Emitted after every write or removal of `key`; `value` is invalid after a removal.
    void valueChanged(const QString &key, const QVariant &value);

private:
    Settings();
    ~Settings() override;
    QSettings &backing();

    std::unique_ptr<QSettings> m_settings;
    QString m_filePath;
};
