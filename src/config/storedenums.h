#pragma once

#include <QObject>
#include <QString>

#include <array>
#include <optional>

// The settings choices stored as their case name under one key each (their
// keys and defaults are in settingskeys.h). Each type is a gadget holding its
// enum `Value` (registered with Q_ENUM so views can use the names), with
// `current()` (the stored case, or the key's default when nothing or no case
// name is stored; the key is never rewritten) and `store()`. Reads and writes
// go through Settings; main thread.

class EnforcementLevel
{
    Q_GADGET
public:
    enum Value { casual, balanced, hardcore };
    Q_ENUM(Value)
    static constexpr std::array<Value, 3> allCases = {casual, balanced, hardcore};

    static QString rawValue(Value value);
    static std::optional<Value> fromRawValue(const QString &text);
    static Value current();
    static void store(Value value);
};

class DoubleEscapeAction
{
    Q_GADGET
public:
    enum Value { nothing, snooze, skip };
    Q_ENUM(Value)
    static constexpr std::array<Value, 3> allCases = {nothing, snooze, skip};

    static QString rawValue(Value value);
    static std::optional<Value> fromRawValue(const QString &text);
    static Value current();
    static void store(Value value);
};

// How idle input pauses the timer. When "idleMode" holds no case name, the
// legacy boolean "pauseOnIdle" decides: stored false means off, anything else
// automatic.
class IdleMode
{
    Q_GADGET
public:
    enum Value { off, automatic, custom };
    Q_ENUM(Value)
    static constexpr std::array<Value, 3> allCases = {off, automatic, custom};

    static QString rawValue(Value value);
    static std::optional<Value> fromRawValue(const QString &text);
    static Value current();
    static void store(Value value);
};

class AppAppearance
{
    Q_GADGET
public:
    enum Value { system, light, dark };
    Q_ENUM(Value)
    static constexpr std::array<Value, 3> allCases = {system, light, dark};

    static QString rawValue(Value value);
    static std::optional<Value> fromRawValue(const QString &text);
    static Value current();
    static void store(Value value);
};
