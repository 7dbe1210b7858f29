#pragma once

#include "platform/idlesource.h"

#include <memory>

class X11Connection;

// Idle time from the X server's MIT-SCREEN-SAVER extension, which counts every
// keyboard and pointer event of the display. One round trip per reading on
// the shared X connection, which must outlive this source. Main thread.
class XScreenSaverIdleSource final : public IdleSource
{
    Q_OBJECT
public:
    // Nothing when `x` is not connected or the server lacks the extension.
    static std::unique_ptr<XScreenSaverIdleSource> create(X11Connection &x);

    std::optional<double> secondsSinceLastInput() override;
    QString name() const override { return QStringLiteral("XScreenSaver"); }

private:
    explicit XScreenSaverIdleSource(X11Connection &x);
    X11Connection &m_x;
};
