#pragma once

#include "platform/screenlocker.h"

#include <QList>

// A screen locker that succeeds or fails as a test says, counting requests.
// It answers at once, or, once deferred, when the test calls answerPending().
class FakeScreenLocker final : public ScreenLocker
{
public:
    void lock(Answer answer) override
    {
        ++m_requests;
        if (m_deferred)
            m_pending.append(std::move(answer));
        else
            answer(m_failure.isEmpty(), m_failure);
    }
    // An empty reason makes lock() succeed.
    void setFailure(QString reason) { m_failure = std::move(reason); }
    void setDeferred(bool deferred) { m_deferred = deferred; }
    // Answers every request held back so far, with the current failure.
    void answerPending()
    {
        const QList<Answer> pending = std::exchange(m_pending, {});
        for (const Answer &answer : pending)
            answer(m_failure.isEmpty(), m_failure);
    }
    int requests() const { return m_requests; }

private:
    QString m_failure;
    bool m_deferred = false;
    QList<Answer> m_pending;
    int m_requests = 0;
};
