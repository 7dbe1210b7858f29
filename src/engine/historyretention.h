#pragma once

#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>

// `forever` names a case here, so Qt's `forever` loop macro is undefined
// (our code never uses it) and the type is no gadget: moc cannot parse the name.
#undef forever

// How long the history is kept, stored as days under "historyRetentionDays".
class HistoryRetention
{
public:
    enum Value { thirtyDays = 30, ninetyDays = 90, oneYear = 365, forever = 0 };
    static constexpr std::array<Value, 4> allCases = {thirtyDays, ninetyDays, oneYear, forever};

    // Exact match of 30, 90, 365 or 0.
    static std::optional<Value> fromRawValue(qint64 days);
    static qint64 days(Value retention) { return static_cast<qint64>(retention); }
    // "30 days", "90 days", "1 year", "Forever".
    static QString title(Value retention);
};
