#include "platform/linux/x11/x11rootwindows.h"

#include "platform/linux/x11/x11connection.h"

#include <QLoggingCategory>
#include <QTimer>

#include <xcb/xcb.h>

#include <cstdlib>

Q_DECLARE_LOGGING_CATEGORY(lcX11)

namespace
{
const QByteArray listAtomNames[]
    = {"_NET_ACTIVE_WINDOW", "_NET_CLIENT_LIST", "_NET_CLIENT_LIST_STACKING"};

// Short enough that the server holds a few hundred notices at most while no
// list is asked for.
constexpr int readIntervalMs = 30'000;
constexpr qint64 burstMs = 100;
} // namespace

X11RootWindows::X11RootWindows(X11Connection &connection, const QByteArray &displayName)
{
    if (!connection.isConnected())
        return;
    connection.preloadAtoms(QByteArrayList(std::begin(listAtomNames), std::end(listAtomNames)));
    for (int i = 0; i < ListCount; ++i)
        m_atoms[i] = connection.atom(listAtomNames[i]);
    xcb_connection_t *notices
        = xcb_connect(displayName.isEmpty() ? nullptr : displayName.constData(), nullptr);
    if (xcb_connection_has_error(notices)) {
        xcb_disconnect(notices);
        qCWarning(lcX11) << "no second connection to the X server; window lists stay empty";
        return;
    }
    m_notices = notices;
    m_root = connection.root();
    // Selected before the first read, on the connection that reads, so no
    // change can fall between the two.
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(m_notices, m_root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(m_notices);
    connect(
        this, &X11RootWindows::rootPropertyChanged, this, &X11RootWindows::onRootPropertyChanged);
    m_readTimer = new QTimer(this);
    m_readTimer->setTimerType(Qt::VeryCoarseTimer);
    m_readTimer->setInterval(readIntervalMs);
    connect(m_readTimer, &QTimer::timeout, this, &X11RootWindows::readNotices);
    m_readTimer->start();
}

X11RootWindows::~X11RootWindows()
{
    if (m_notices)
        xcb_disconnect(m_notices);
}

xcb_window_t X11RootWindows::activeWindow()
{
    const QList<xcb_window_t> &active = list(Active);
    return active.isEmpty() ? xcb_window_t(XCB_WINDOW_NONE) : active.constFirst();
}

QList<xcb_window_t> X11RootWindows::clientList()
{
    return list(Clients);
}

QList<xcb_window_t> X11RootWindows::stackingList()
{
    return list(Stacking);
}

void X11RootWindows::readNotices()
{
    if (!m_notices)
        return;
    m_lastRead.start();
    // One read of the socket, which does not wait; what it brought, and what
    // replies brought before, is queued.
    if (xcb_generic_event_t *event = xcb_poll_for_event(m_notices))
        handle(event);
    handleQueued();
    if (m_notices && xcb_connection_has_error(m_notices)) {
        qCWarning(lcX11) << "lost the X server; window lists stop updating";
        m_readTimer->stop();
        xcb_disconnect(m_notices);
        m_notices = nullptr;
    }
}

void X11RootWindows::sync()
{
    if (!m_notices)
        return;
    std::free(xcb_get_input_focus_reply(m_notices, xcb_get_input_focus(m_notices), nullptr));
    readNotices();
}

void X11RootWindows::handleQueued()
{
    // A slot may ask for a list, and so read, in between.
    while (m_notices) {
        xcb_generic_event_t *event = xcb_poll_for_queued_event(m_notices);
        if (!event)
            break;
        handle(event);
    }
}

void X11RootWindows::handle(xcb_generic_event_t *event)
{
    const auto *notify = reinterpret_cast<const xcb_property_notify_event_t *>(event);
    const bool rootProperty
        = (event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY && notify->window == m_root;
    const quint32 property = notify->atom;
    const quint32 time = notify->time;
    std::free(event);
    if (rootProperty)
        emit rootPropertyChanged(property, time);
}

QList<xcb_window_t> X11RootWindows::list(List which)
{
    // Lists are asked for in bursts (each tick asks for two or three): one
    // read of the socket serves a burst. While they are asked for, the timer
    // never runs out, so it costs no wakeup.
    if (m_notices && (!m_lastRead.isValid() || m_lastRead.hasExpired(burstMs))) {
        m_readTimer->start();
        readNotices();
    } else {
        handleQueued();
    }
    if (m_lists[which])
        return *m_lists[which];
    QList<xcb_window_t> windows;
    if (m_notices && m_atoms[which] != XCB_ATOM_NONE) {
        xcb_get_property_reply_t *reply = xcb_get_property_reply(m_notices,
            xcb_get_property(m_notices, 0, m_root, m_atoms[which], XCB_ATOM_WINDOW, 0, 4096),
            nullptr);
        if (reply && reply->format == 32) {
            const auto *ids = static_cast<const xcb_window_t *>(xcb_get_property_value(reply));
            const int count = xcb_get_property_value_length(reply) / 4;
            for (int i = 0; i < count; ++i) {
                if (ids[i] != XCB_WINDOW_NONE)
                    windows.append(ids[i]);
            }
        }
        std::free(reply);
    }
    m_lists[which] = windows;
    // The reply may have brought a change of this list along, made before or
    // after our read: then the next ask reads again.
    handleQueued();
    return windows;
}

void X11RootWindows::onRootPropertyChanged(quint32 property)
{
    for (int i = 0; i < ListCount; ++i) {
        if (property != m_atoms[i])
            continue;
        m_lists[i].reset();
        switch (List(i)) {
        case Active:
            emit activeWindowChanged();
            break;
        case Clients:
            emit clientListChanged();
            break;
        case Stacking:
            emit stackingListChanged();
            break;
        case ListCount:
            break;
        }
    }
}
