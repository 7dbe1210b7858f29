#pragma once

#include "platform/clock.h"

// A clock that stands still until a test moves it. advance() and set() let
// time pass (both readings move alike; a suspend is the same: the boot clock
// runs on through it); stepWall() changes the wall clock alone, as a person
// or NTP setting the time does.
class FakeClock final : public Clock
{
public:
    explicit FakeClock(QDateTime start = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC))
        : m_now(std::move(start))
    {
    }
    QDateTime now() const override { return m_now; }
    double bootSeconds() const override { return double(m_bootMSecs) / 1000.0; }

    void set(const QDateTime &at)
    {
        m_bootMSecs += m_now.msecsTo(at);
        m_now = at;
    }
    void advance(double seconds)
    {
        const qint64 msecs = qRound64(seconds * 1000.0);
        m_now = m_now.addMSecs(msecs);
        m_bootMSecs += msecs;
    }
    void stepWall(double seconds) { m_now = m_now.addMSecs(qRound64(seconds * 1000.0)); }

private:
    QDateTime m_now;
    qint64 m_bootMSecs = 3'600'000;
};
