#pragma once

#include "platform/idlesource.h"

// An idle source whose reading a test sets by hand; counts the reads.
class FakeIdleSource final : public IdleSource
{
    Q_OBJECT
public:
    using IdleSource::IdleSource;

    std::optional<double> secondsSinceLastInput() override
    {
        ++m_reads;
        return m_seconds;
    }
    QString name() const override { return QStringLiteral("fake"); }
    double readingAgeSeconds() const override { return m_age; }

    void setSeconds(std::optional<double> seconds) { m_seconds = seconds; }
    void setReadingAge(double seconds) { m_age = seconds; }
    int reads() const { return m_reads; }

private:
    std::optional<double> m_seconds = 0.0;
    int m_reads = 0;
    double m_age = 0.0;
};
