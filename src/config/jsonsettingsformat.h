#pragma once

#include <QSettings>

// The QSettings file format of settings.json: one JSON object of key → value.
// Booleans, numbers, text, lists (an empty list stays a list) and maps keep
// their JSON types; an instant is written as ISO 8601 text in UTC with
// milliseconds ("2026-05-01T22:00:00.000Z") and read back as a QDateTime.
// A file that is not a JSON object, or larger than 1 MiB, is copied aside
// (settings.json.corrupt-…) before anything overwrites it, so a hand-edited
// file is never lost. Read first, it gives the defaults; read again after this
// process read or wrote the file, it gives what was in force before, so a
// broken hand edit never resets the settings.
namespace JsonSettingsFormat
{

// Registers the format once per process and returns it.
QSettings::Format format();

// Forgets what the file held, so its next read is treated as a first one.
void forgetContents(const QString &filePath);

// The conversions of one value, exposed for tests.
QJsonValue toJson(const QVariant &value);
QVariant fromJson(const QJsonValue &value);

} // namespace JsonSettingsFormat
