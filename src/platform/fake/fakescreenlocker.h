#pragma once

#include "platform/screenlocker.h"

// A screen locker that succeeds or fails as a test says, counting requests.
class FakeScreenLocker final : public ScreenLocker
{
public:
    bool lock(QString *error = nullptr) override
    {
        ++m_requests;
        if (!m_failure.isEmpty() && error)
            *error = m_failure;
        return m_failure.isEmpty();
    }
    // An empty reason makes lock() succeed.
    void setFailure(QString reason) { m_failure = std::move(reason); }
    int requests() const { return m_requests; }

private:
    QString m_failure;
    int m_requests = 0;
};
