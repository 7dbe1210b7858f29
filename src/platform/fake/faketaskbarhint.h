#pragma once

#include "platform/taskbarhint.h"

#include <QList>

// Records the windows it is asked to keep out of the taskbar.
class FakeTaskbarHint final : public TaskbarHint
{
public:
    void skipTaskbar(quint64 window) override { skipped.append(window); }

    QList<quint64> skipped;
};
