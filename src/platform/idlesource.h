#pragma once

#include <QObject>
#include <QString>

#include <optional>

// How long the user has given no keyboard, pointer or scroll input, system
// wide. One reading per call, synchronous and cheap enough for every
// one-second tick; no state is kept between calls by callers. Main thread.
class IdleSource : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~IdleSource() override = default;

    // Seconds since the latest input event, or nothing when the source cannot
    // be read right now (server gone, call failed).
    virtual std::optional<double> secondsSinceLastInput() = 0;
    // Whether a reading is the idle time at the moment of the call. False for
    // a source that answers from an earlier request, whose reading may be old.
    virtual bool isReadingCurrent() const { return true; }
    // The mechanism, for logs ("XScreenSaver", "Mutter IdleMonitor", …).
    virtual QString name() const = 0;
};
