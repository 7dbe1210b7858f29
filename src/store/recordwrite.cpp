#include "store/recordwrite.h"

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
