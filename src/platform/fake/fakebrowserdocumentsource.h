#pragma once

#include "platform/browserdocumentsource.h"

#include <QHash>
#include <QMutex>

#include <atomic>

// A browser document source a test scripts by pid. Thread-safe, since the
// code under test calls it from a worker thread.
class FakeBrowserDocumentSource final : public BrowserDocumentSource
{
public:
    std::optional<bool> accessibilityEnabled() override
    {
        QMutexLocker lock(&m_mutex);
        return m_enabled;
    }
    bool setAccessibilityEnabled(bool on) override
    {
        QMutexLocker lock(&m_mutex);
        m_enabled = on;
        ++m_enableCalls;
        return true;
    }
    bool exposesTree(const BrowserProcess &browser) override
    {
        QMutexLocker lock(&m_mutex);
        return m_exposed.contains(browser.pid);
    }
    std::optional<QString> frontDocumentUrl(const BrowserProcess &browser) override
    {
        ++m_lookups;
        QMutexLocker lock(&m_mutex);
        return m_exposed.value(browser.pid);
    }

    // Exposes a tree for `pid` whose showing document has `url` (none: no document).
    void expose(qint64 pid, std::optional<QString> url)
    {
        QMutexLocker lock(&m_mutex);
        m_exposed.insert(pid, std::move(url));
    }
    void hide(qint64 pid)
    {
        QMutexLocker lock(&m_mutex);
        m_exposed.remove(pid);
    }
    void setEnabled(std::optional<bool> enabled)
    {
        QMutexLocker lock(&m_mutex);
        m_enabled = enabled;
    }
    int lookups() const { return m_lookups; }
    int enableCalls() const
    {
        QMutexLocker lock(&m_mutex);
        return m_enableCalls;
    }

private:
    mutable QMutex m_mutex;
    std::optional<bool> m_enabled = false;
    QHash<qint64, std::optional<QString>> m_exposed;
    std::atomic<int> m_lookups = 0;
    int m_enableCalls = 0;
};
