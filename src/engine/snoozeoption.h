#pragma once

#include <QObject>
#include <QString>

#include <array>

// The snooze lengths offered on the break screen and the warning panel, in
// minutes. Never stored; the snooze length setting is in seconds.
class SnoozeOption
{
    Q_GADGET
public:
    enum Value { one = 1, three = 3, five = 5 };
    Q_ENUM(Value)
    static constexpr std::array<Value, 3> allCases = {one, three, five};

    static int minutes(Value option) { return static_cast<int>(option); }
    // "Snooze 1 minute", "Snooze 3 minutes".
    static QString spokenLabel(Value option);
};
