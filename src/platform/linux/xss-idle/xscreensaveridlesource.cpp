#include "platform/linux/xss-idle/xscreensaveridlesource.h"

#include <QLoggingCategory>

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

Q_LOGGING_CATEGORY(lcXssIdle, "org.farlook.Farlook.IdleMonitor")

struct XScreenSaverIdleSource::Connection {
    Display *display = nullptr;
    XScreenSaverInfo *info = nullptr;
    ~Connection()
    {
        if (info)
            XFree(info);
        if (display)
            XCloseDisplay(display);
    }
};

std::unique_ptr<XScreenSaverIdleSource> XScreenSaverIdleSource::create(
    const QByteArray &displayName)
{
    auto connection = std::make_unique<Connection>();
    connection->display = XOpenDisplay(displayName.isEmpty() ? nullptr : displayName.constData());
    if (!connection->display)
        return nullptr;
    int eventBase = 0;
    int errorBase = 0;
    if (!XScreenSaverQueryExtension(connection->display, &eventBase, &errorBase)) {
        qCInfo(lcXssIdle, "the X server has no MIT-SCREEN-SAVER extension");
        return nullptr;
    }
    connection->info = XScreenSaverAllocInfo();
    if (!connection->info)
        return nullptr;
    return std::unique_ptr<XScreenSaverIdleSource>(
        new XScreenSaverIdleSource(std::move(connection)));
}

XScreenSaverIdleSource::XScreenSaverIdleSource(std::unique_ptr<Connection> connection)
    : m_connection(std::move(connection))
{
}

XScreenSaverIdleSource::~XScreenSaverIdleSource() = default;

std::optional<double> XScreenSaverIdleSource::secondsSinceLastInput()
{
    Display *display = m_connection->display;
    if (!XScreenSaverQueryInfo(display, DefaultRootWindow(display), m_connection->info))
        return std::nullopt;
    return m_connection->info->idle / 1000.0;
}
