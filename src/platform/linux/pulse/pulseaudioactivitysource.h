#pragma once

#include "platform/audioactivitysource.h"

#include <QString>

#include <chrono>
#include <memory>

class DesktopEntryResolver;

// Which applications record or play sound, from the sound server through
// libpulse: an uncorked recording stream (source output) means the app uses
// input, an uncorked playback stream (sink input) means it uses output.
//
// A libpulse threaded main loop keeps a live copy of the streams through the
// server's change subscription; snapshot() only copies that state under a
// mutex, so the GUI thread never waits on the server. Without a server the
// snapshot is unsupported and the server is looked for again once every
// retry interval: a sound server that restarts or starts late is noticed
// within it, at one wakeup per interval while there is none.
//
// A stream's app id is, in order: the Flatpak app id the PipeWire portal
// attached (a desktop-entry id already), its application.process.binary, or
// the executable of its application.process.id, the last two resolved to a
// desktop-entry id by `resolver` (falling back to the lower-cased file name).
class PulseAudioActivitySource final : public AudioActivitySource
{
public:
    static constexpr std::chrono::milliseconds defaultRetryInterval = std::chrono::seconds(30);

    // `server` as libpulse takes it ("unix:/path"); empty for the one
    // libpulse finds itself, as every client of the session does.
    // `resolver` must outlive this object; it is read from the libpulse
    // thread, which its immutability allows.
    explicit PulseAudioActivitySource(const DesktopEntryResolver &resolver,
        std::chrono::milliseconds retryInterval = defaultRetryInterval,
        const QString &server = QString());
    ~PulseAudioActivitySource() override;
    PulseAudioActivitySource(const PulseAudioActivitySource &) = delete;
    PulseAudioActivitySource &operator=(const PulseAudioActivitySource &) = delete;

    AudioActivitySnapshot snapshot() const override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
