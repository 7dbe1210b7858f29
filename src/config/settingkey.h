#pragma once

#include <QString>

#include <optional>

// What a reader does with a stored number outside its key's bounds.
enum class OutOfBounds {
    useDefault, // the number makes no sense for the key: read the default
    clamp, // the reader uses the nearest bound, as the key's own reader always has
};

// The inclusive range a numeric key's value must fall in. Values that are
// not numbers, or not finite, always read as the default.
struct SettingBounds {
    double lowest;
    double highest;
    OutOfBounds outside = OutOfBounds::useDefault;
};

// One key of settings.json: its stored name, the type readers get, the value
// they get when the key holds nothing usable and, for numbers, the bounds.
// Every fixed key is declared once in settingskeys.h; keys whose name is
// built at run time (one per browser, per counter) are made by the functions
// there. Read and write through Settings::value and Settings::setValue.
template<typename T> struct SettingKey {
    QString name;
    T defaultValue;
    std::optional<SettingBounds> bounds = std::nullopt;
};
