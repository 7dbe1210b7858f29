/*
 * Reads how long the display has gone without keyboard or pointer input, through the X server's
 * screen-saver extension. create() checks the connection and the extension once, so a built source
 * can go straight to the query. Each secondsSinceLastInput() call then blocks for one request and
 * its reply on the shared connection.
 */
#include "platform/linux/xss-idle/xscreensaveridlesource.h"

#include "platform/linux/x11/x11connection.h"

#include <QLoggingCategory>

#include <xcb/screensaver.h>

#include <cstdlib>

Q_LOGGING_CATEGORY(lcXssIdle, "org.farlook.Farlook.IdleMonitor")

std::unique_ptr<XScreenSaverIdleSource> XScreenSaverIdleSource::create(X11Connection &x)
{
    if (!x.isConnected())
        return nullptr;
    const xcb_query_extension_reply_t *extension
        = xcb_get_extension_data(x.handle(), &xcb_screensaver_id);
    // A null answer or one with present unset both mean the server cannot give idle times, so no
    // source is built and the caller gets nothing.
    if (!extension || !extension->present) {
        qCInfo(lcXssIdle, "the X server has no MIT-SCREEN-SAVER extension");
        return nullptr;
    }
    return std::unique_ptr<XScreenSaverIdleSource>(new XScreenSaverIdleSource(x));
}

XScreenSaverIdleSource::XScreenSaverIdleSource(X11Connection &x)
    : m_x(x)
{
}

std::optional<double> XScreenSaverIdleSource::secondsSinceLastInput()
{
    xcb_connection_t *c = m_x.handle();
    xcb_screensaver_query_info_reply_t *reply
        = xcb_screensaver_query_info_reply(c, xcb_screensaver_query_info(c, m_x.root()), nullptr);
    // A failed request gives no reply, and this is reported as no reading rather than as zero idle
    // time.
    if (!reply)
        return std::nullopt;
    // The server counts in milliseconds, so 1500 ms reads as 1.5 seconds.
    const double seconds = reply->ms_since_user_input / 1000.0;
    // xcb allocates the reply with malloc and leaves it to the caller, so it is freed with free()
    // once the number is taken.
    std::free(reply);
    return seconds;
}
