#pragma once

#include <QSet>
#include <QString>

// Which applications use the sound server right now, by app id (the
// desktop-entry id, as Workspace reports it). `isSupported` is false when no
// per-application stream information is available (no sound server).
struct AudioActivitySnapshot {
    QSet<QString> usingInput;
    QSet<QString> usingOutput;
    bool isSupported = false;

    bool operator==(const AudioActivitySnapshot &) const = default;
};

// Live per-application audio use. snapshot() is called from the GUI thread on
// the one-second tick and must return at once: backends keep the answer up to
// date in the background instead of asking the sound server per call.
class AudioActivitySource
{
public:
    virtual ~AudioActivitySource() = default;
    virtual AudioActivitySnapshot snapshot() const = 0;
};
