#include "store/recordwrite.h"

#include <QRandomGenerator>

namespace
{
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
    return std::visit([](const auto &w) { return w.journalID; }, write);
}

void setJournalID(RecordWrite &write, qint64 id)
{
    std::visit([id](auto &w) { w.journalID = id; }, write);
}

qint64 newJournalID()
{
    return qint64(QRandomGenerator::global()->generate64() >> 11) + 1;
}
