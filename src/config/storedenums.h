#pragma once

#include "config/casename.h"

#include <QObject>
#include <QString>

#include <array>

// The settings choices stored as their case name under one key each (their
// keys and defaults are in settingskeys.h). Each type is a gadget holding its
// enum `Value`, registered with Q_ENUM so views and caseName()/caseNamed()
// use its names, with `current()` (the stored case, or the key's default when
// nothing or no case name is stored; the key is never rewritten) and
// `store()`. Reads and writes go through Settings; main thread.

class EnforcementLevel
{
    Q_GADGET
public:
    enum Value { casual, balanced, hardcore };
    Q_ENUM(Value)
    static constexpr std::array<Value, 3> allCases = {casual, balanced, hardcore};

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

    static Value current();
    static void store(Value value);
};
