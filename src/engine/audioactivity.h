#pragma once

#include <QSet>
#include <QString>

class AudioActivitySource;

// A snapshot of which applications (by app id) are using audio input and
// output right now, and whether the snapshot came from per-application audio
// information at all. A plain value; SmartPauseMonitor keeps the latest one.
struct AudioActivity {
    QSet<QString> usingInput;
    QSet<QString> usingOutput;
    bool isSupported = false;

    // Both sets empty, not supported.
    static AudioActivity unsupported() { return {}; }
    // A fresh snapshot from `source`; unsupported when there is none or it
    // has no per-application information.
    static AudioActivity current(const AudioActivitySource *source);

    bool operator==(const AudioActivity &) const = default;
};
