#pragma once

#include "platform/idlesource.h"

#include <memory>

// Idle time from the X server (XScreenSaverQueryInfo), which counts every
// keyboard and pointer event of the display. The display connection is opened
// once by create() and kept for the object's life. Main thread.
class XScreenSaverIdleSource final : public IdleSource
{
    Q_OBJECT
public:
    // Nothing when no X display can be opened or it lacks the extension.
    static std::unique_ptr<XScreenSaverIdleSource> create(const QByteArray &displayName = {});
    ~XScreenSaverIdleSource() override;

    std::optional<double> secondsSinceLastInput() override;
    QString name() const override { return QStringLiteral("XScreenSaver"); }

private:
    struct Connection;
    explicit XScreenSaverIdleSource(std::unique_ptr<Connection> connection);
    std::unique_ptr<Connection> m_connection;
};
