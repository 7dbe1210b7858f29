/*
 * Names each kind of record write, tells events from mergeable sums, and reads or sets the journal
 * number through std::visit over the variant. It also draws new journal numbers and builds the key
 * by which waiting sums merge.
 */
#include "store/recordwrite.h"

#include <QRandomGenerator>

namespace
{
// Combines the lambdas given to std::visit into one visitor, so each alternative of RecordWrite is
// handled by the lambda that takes it.
template<typename... Ts> struct Overloaded : Ts... {
    using Ts::operator()...;
};
} // namespace

const char *operationName(const RecordWrite &write)
{
    return std::visit(Overloaded {
                          [](const BreakWrite &) { return "recordBreak"; },
                          [](const PauseWrite &) { return "recordPause"; },
                          [](const ActiveTimeWrite &) { return "addActiveTime"; },
                          [](const WebsiteTimeWrite &) { return "addWebsiteTime"; },
                          [](const TaskChangeWrite &change) {
                              return change.change == TaskChangeWrite::Change::remove
                                  ? "deleteTask"
                                  : "task mutation";
                          },
                      },
        write);
}

bool isEvent(const RecordWrite &write)
{
    return !std::holds_alternative<ActiveTimeWrite>(write)
        && !std::holds_alternative<WebsiteTimeWrite>(write);
}

qint64 journalID(const RecordWrite &write)
{
    // Every alternative has a journalID field, so one generic lambda serves all five.
    return std::visit([](const auto &w) { return w.journalID; }, write);
}

void setJournalID(RecordWrite &write, qint64 id)
{
    std::visit([id](auto &w) { w.journalID = id; }, write);
}

qint64 newJournalID()
{
    // bounded() excludes its upper end, hence the + 1: numbers run from 1 to largestJournalID, so
    // 0 is left to mean that the write has no number yet.
    return QRandomGenerator::global()->bounded(qint64(1), largestJournalID + 1);
}

QString sumKey(const RecordWrite &write)
{
    // A key starts with its kind, then the day as epoch milliseconds, each later field after this
    // separator; an app's key, for example, is app, the day, the bundle identifier and the display
    // id.
    const QChar separator(0x1f);
    if (const auto *time = std::get_if<ActiveTimeWrite>(&write)) {
        // Time without an app only grows the day's total: the display does
        // not matter to it.
        if (!time->bundleIdentifier)
            return QLatin1String("day") + separator
                + QString::number(time->dayStart.toMSecsSinceEpoch());
        return QLatin1String("app") + separator
            + QString::number(time->dayStart.toMSecsSinceEpoch()) + separator
            + *time->bundleIdentifier + separator + QString::number(time->displayID);
    }
    if (const auto *time = std::get_if<WebsiteTimeWrite>(&write)) {
        return QLatin1String("web") + separator
            + QString::number(time->dayStart.toMSecsSinceEpoch()) + separator + time->domain;
    }
    // Events get an empty key, which callers take to mean that the write never merges.
    return {};
}
