#pragma once

#include "platform/audioactivitysource.h"

#include <QString>

#include <memory>

class DesktopEntryResolver;

// When to look for a sound server that did not answer: `quickTries` tries
// `firstMs` apart (a server that restarts, or starts a little after the
// session), then twice as long each time up to `longestMs`, or up to
// `longestWatchedMs` while the socket's folder is watched.
struct PulseRetrySchedule {
    int firstMs = 5'000;
    int quickTries = 3;
    int longestMs = 60'000;
    int longestWatchedMs = 10 * 60'000;
};

// Which applications record or play sound, from the sound server through
// libpulse: an uncorked recording stream (source output) means the app uses
// input, an uncorked playback stream (sink input) means it uses output.
//
// A libpulse threaded main loop keeps a live copy of the streams through the
// server's change subscription; snapshot() only copies that state under a
// mutex, so the GUI thread never waits on the server. Without a server the
// snapshot is unsupported and the server is looked for again on the
// PulseRetrySchedule; when its socket is a local path, a watch on the
// socket's folder finds a server that starts there at once, so the tries can
// be far apart.
//
// A stream's app id is, in order: the Flatpak app id the PipeWire portal
// attached (a desktop-entry id already), its application.process.binary, or
// the executable of its application.process.id, the last two resolved to a
// desktop-entry id by `resolver` (falling back to the lower-cased file name).
class PulseAudioActivitySource final : public AudioActivitySource
{
public:
    // `server` as libpulse takes it ("unix:/path"); empty for the user's
    // default server ($PULSE_SERVER, else the socket under
    // $PULSE_RUNTIME_PATH or $XDG_RUNTIME_DIR/pulse). `resolver` must outlive
    // this object; it is read from the libpulse thread, which its
    // immutability allows.
    explicit PulseAudioActivitySource(const DesktopEntryResolver &resolver,
        const QString &server = QString(), const PulseRetrySchedule &retry = PulseRetrySchedule());
    ~PulseAudioActivitySource() override;
    PulseAudioActivitySource(const PulseAudioActivitySource &) = delete;
    PulseAudioActivitySource &operator=(const PulseAudioActivitySource &) = delete;

    AudioActivitySnapshot snapshot() const override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
