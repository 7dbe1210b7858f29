#pragma once

// Whether the main display is lit. Read by the screen-time tracker on every
// tick, so it must answer from cached state without blocking.
class DisplayPower
{
public:
    virtual ~DisplayPower() = default;
    // True unless the main display is known to be asleep (power saving on).
    // Unknown (no display server) counts as awake.
    virtual bool isMainDisplayAwake() const = 0;
};
