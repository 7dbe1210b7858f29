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
    // How long before now, on the boot clock, the latest reading may have
    // been taken: 0 for a reading of the moment of the call; for a source
    // that answers from an earlier request, the time since that request was
    // sent, so the reading plus this age bounds the idle time now. Infinite
    // when unknown.
    virtual double readingAgeSeconds() const { return 0.0; }
    // The mechanism, for logs ("XScreenSaver", "Mutter IdleMonitor", …).
    virtual QString name() const = 0;
};
