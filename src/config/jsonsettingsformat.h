#pragma once

#include <QSettings>

// The QSettings file format of settings.json: one JSON object of key → value.
// Booleans, numbers, text, lists (an empty list stays a list) and maps keep
// their JSON types; an instant is written as ISO 8601 text in UTC with
// milliseconds ("2026-05-01T22:00:00.000Z") and read back as a QDateTime.
// A file that is not a JSON object is copied aside (settings.json.corrupt-…)
// before anything overwrites it, so a hand-edited file is never lost.
namespace JsonSettingsFormat
{

// Registers the format once per process and returns it.
QSettings::Format format();

// The conversions of one value, exposed for tests.
QJsonValue toJson(const QVariant &value);
QVariant fromJson(const QJsonValue &value);

} // namespace JsonSettingsFormat
