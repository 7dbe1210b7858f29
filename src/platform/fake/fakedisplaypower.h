#pragma once

#include "platform/displaypower.h"

// Display power a test sets by hand.
class FakeDisplayPower final : public DisplayPower
{
public:
    bool isMainDisplayAwake() const override { return m_awake; }
    void setMainDisplayAwake(bool awake) { m_awake = awake; }

private:
    bool m_awake = true;
};
