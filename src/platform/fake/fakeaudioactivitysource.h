#pragma once

#include "platform/audioactivitysource.h"

// Audio activity a test sets by hand; counts how often it was read so tests
// can check how often a caller samples.
class FakeAudioActivitySource final : public AudioActivitySource
{
public:
    AudioActivitySnapshot snapshot() const override
    {
        ++m_reads;
        return m_snapshot;
    }
    void setSnapshot(AudioActivitySnapshot snapshot) { m_snapshot = std::move(snapshot); }
    int reads() const { return m_reads; }

private:
    AudioActivitySnapshot m_snapshot {{}, {}, true};
    mutable int m_reads = 0;
};
