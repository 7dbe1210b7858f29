#pragma once

#include <QObject>

// A repeating tick on the owner's thread. The engine's one-second main loop
// runs on one; tests use FakeTicker and fire ticks by hand, never sleeping.
class Ticker : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~Ticker() override = default;

    virtual void start(int intervalMs) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;

Q_SIGNALS:
    void ticked();
};
