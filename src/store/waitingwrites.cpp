#include "store/waitingwrites.h"

#include "store/sqliteconnection.h"
#include "store/storelog.h"

#include <cstring>

WaitingWrites::WaitingWrites(qsizetype capacity)
    : m_capacity(capacity)
{
}

void WaitingWrites::add(const char *operation, Write write, const SqliteTransient *cause)
{
    if (m_writes.empty()) {
        m_writtenThisSpell = 0;
        m_saidFull = false;
        m_waitsForRoom = dynamic_cast<const SqliteFull *>(cause) != nullptr;
        const char *reason = cause ? cause->what() : "";
        if (m_waitsForRoom) {
            qCWarning(lcStore,
                "history full (%s): %s and every later write wait until there is room", reason,
                operation);
        } else {
            qCWarning(lcStore, "history busy (%s): %s and every later write wait until it frees",
                reason, operation);
        }
    }
    if (size() >= m_capacity) {
        if (!m_saidFull) {
            m_saidFull = true;
            qCCritical(lcStore,
                "%s failed: %lld writes already wait for the history; later ones are "
                "dropped until it takes them",
                operation, static_cast<long long>(size()));
        }
        return;
    }
    m_writes.push_back({operation, std::move(write)});
    if (std::strcmp(operation, "recordBreak") == 0)
        ++m_breaks;
}

bool WaitingWrites::writeAll()
{
    while (!m_writes.empty()) {
        const Waiting &next = m_writes.front();
        try {
            next.write();
            ++m_writtenThisSpell;
        } catch (const SqliteTransient &) {
            return false;
        } catch (const std::exception &error) {
            qCCritical(lcStore, "%s failed: %s", next.operation, error.what());
        }
        if (std::strcmp(next.operation, "recordBreak") == 0)
            --m_breaks;
        m_writes.pop_front();
        if (m_writes.empty()) {
            qCInfo(lcStore, "%s: wrote %lld waiting write(s)",
                m_waitsForRoom ? "history has room again" : "history free again",
                static_cast<long long>(m_writtenThisSpell));
        }
    }
    return true;
}

void WaitingWrites::abandon(const char *why)
{
    if (m_writes.empty())
        return;
    qCCritical(lcStore, "%lld waiting write(s) lost: %s", static_cast<long long>(size()), why);
    m_writes.clear();
    m_breaks = 0;
}
