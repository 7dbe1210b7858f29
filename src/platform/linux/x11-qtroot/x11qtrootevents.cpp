#include "platform/linux/x11-qtroot/x11qtrootevents.h"

#include "platform/linux/x11/x11atoms.h"
#include "platform/linux/x11/x11rootwindows.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cstdlib>
#include <cstring>

X11QtRootEvents::X11QtRootEvents(X11RootWindows &roots, QObject *parent)
    : QObject(parent)
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return;
    m_qt = x11->connection();
    m_root = xcb_setup_roots_iterator(xcb_get_setup(m_qt)).data->root;
    const QList<xcb_atom_t> followed
        = internAtoms(m_qt, {"_NET_WORKAREA", "_NET_SUPPORTED", "RESOURCE_MANAGER"});
    std::copy(followed.cbegin(), followed.cend(), std::begin(m_followed));
    // Never mapped; it only gives relayed events an address on Qt's connection.
    m_receiver = xcb_generate_id(m_qt);
    const uint32_t overrideRedirect = 1;
    xcb_create_window(m_qt, XCB_COPY_FROM_PARENT, m_receiver, m_root, -1, -1, 1, 1, 0,
        XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT,
        &overrideRedirect);
    deselectPropertyChanges();
    connect(&roots, &X11RootWindows::rootPropertyChanged, this, &X11QtRootEvents::relay);
    // Qt selects root events again as it sets up a screen.
    connect(
        qGuiApp, &QGuiApplication::screenAdded, this, &X11QtRootEvents::deselectPropertyChanges);
}

X11QtRootEvents::~X11QtRootEvents()
{
    if (m_qt) {
        xcb_destroy_window(m_qt, m_receiver);
        xcb_flush(m_qt);
    }
}

void X11QtRootEvents::deselectPropertyChanges()
{
    // Qt's other root events (pointer crossings, structure changes, the tray
    // manager's announcement) stay as Qt chose them.
    xcb_get_window_attributes_reply_t *attributes
        = xcb_get_window_attributes_reply(m_qt, xcb_get_window_attributes(m_qt, m_root), nullptr);
    if (!attributes)
        return;
    const uint32_t selected = attributes->your_event_mask;
    std::free(attributes);
    if (!(selected & XCB_EVENT_MASK_PROPERTY_CHANGE))
        return;
    const uint32_t mask = selected & ~uint32_t(XCB_EVENT_MASK_PROPERTY_CHANGE);
    xcb_change_window_attributes(m_qt, m_root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(m_qt);
}

void X11QtRootEvents::relay(quint32 property, quint32 serverTime)
{
    if (property == XCB_ATOM_NONE
        || std::find(std::begin(m_followed), std::end(m_followed), xcb_atom_t(property))
            == std::end(m_followed))
        return;
    // The change's own time: Qt keeps the latest server time it saw.
    xcb_property_notify_event_t notify {};
    notify.response_type = XCB_PROPERTY_NOTIFY;
    notify.window = m_root;
    notify.atom = property;
    notify.time = serverTime;
    notify.state = XCB_PROPERTY_NEW_VALUE;
    char event[32] {};
    static_assert(sizeof(notify) <= sizeof(event));
    std::memcpy(event, &notify, sizeof(notify));
    // No event mask: the event goes to the client that made the window.
    xcb_send_event(m_qt, 0, m_receiver, XCB_EVENT_MASK_NO_EVENT, event);
    xcb_flush(m_qt);
}
