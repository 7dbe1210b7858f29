#include "platform/linux/x11/x11connection.h"

#include "platform/linux/x11/x11atoms.h"
#include "platform/linux/x11/x11rootwindows.h"

#include <QList>
#include <QLoggingCategory>
#include <QSocketNotifier>

#include <xcb/randr.h>
#include <xcb/xcb.h>

#include <cstdlib>

Q_LOGGING_CATEGORY(lcX11, "org.farlook.Farlook.X11")

X11Connection::X11Connection(const QByteArray &displayName, QObject *parent)
    : QObject(parent)
{
    int screenNumber = 0;
    xcb_connection_t *connection
        = xcb_connect(displayName.isEmpty() ? nullptr : displayName.constData(), &screenNumber);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        qCInfo(lcX11) << "no X server; windows, monitors and the front app are unknown";
        return;
    }
    m_connection = connection;
    m_displayName = displayName;
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
    for (int i = 0; i < screenNumber && it.rem; ++i)
        xcb_screen_next(&it);
    m_root = it.data->root;

    m_notifier
        = new QSocketNotifier(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &X11Connection::readEvents);
}

X11Connection::~X11Connection()
{
    m_rootWindows.reset();
    if (m_connection)
        xcb_disconnect(m_connection);
}

xcb_atom_t X11Connection::atom(const QByteArray &name)
{
    if (!m_connection)
        return XCB_ATOM_NONE;
    const auto known = m_atoms.constFind(name);
    if (known != m_atoms.cend())
        return *known;
    const xcb_atom_t interned = internAtoms(m_connection, {name}).constFirst();
    m_atoms.insert(name, interned);
    return interned;
}

void X11Connection::preloadAtoms(const QByteArrayList &names)
{
    if (!m_connection)
        return;
    QByteArrayList missing;
    for (const QByteArray &name : names) {
        if (!m_atoms.contains(name))
            missing.append(name);
    }
    const QList<xcb_atom_t> atoms = internAtoms(m_connection, missing);
    for (qsizetype i = 0; i < missing.size(); ++i)
        m_atoms.insert(missing[i], atoms[i]);
}

bool X11Connection::followMonitors()
{
    if (m_hasMonitors)
        return *m_hasMonitors;
    m_hasMonitors = false;
    if (!m_connection)
        return false;
    const xcb_query_extension_reply_t *randr = xcb_get_extension_data(m_connection, &xcb_randr_id);
    if (!randr || !randr->present) {
        qCInfo(lcX11) << "no RandR; displays are unknown";
        return false;
    }
    xcb_randr_query_version_reply_t *version = xcb_randr_query_version_reply(
        m_connection, xcb_randr_query_version(m_connection, 1, 5), nullptr);
    m_hasMonitors = version && (version->major_version > 1 || version->minor_version >= 5);
    std::free(version);
    if (!*m_hasMonitors) {
        qCInfo(lcX11) << "RandR 1.5 not available; displays are unknown";
        return false;
    }
    m_randrEventBase = randr->first_event;
    xcb_randr_select_input(m_connection, m_root,
        XCB_RANDR_NOTIFY_MASK_SCREEN_CHANGE | XCB_RANDR_NOTIFY_MASK_OUTPUT_CHANGE
            | XCB_RANDR_NOTIFY_MASK_OUTPUT_PROPERTY);
    xcb_flush(m_connection);
    return true;
}

void X11Connection::readEvents()
{
    if (!m_connection)
        return;
    while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
        handle(event);
        std::free(event);
    }
    // A dead connection stays readable; stop listening rather than spin.
    if (xcb_connection_has_error(m_connection) && m_notifier->isEnabled()) {
        qCWarning(lcX11) << "lost the X server; window and monitor information stops updating";
        m_notifier->setEnabled(false);
    }
}

void X11Connection::dispatchQueuedEvents()
{
    if (!m_connection)
        return;
    while (xcb_generic_event_t *event = xcb_poll_for_queued_event(m_connection)) {
        handle(event);
        std::free(event);
    }
}

void X11Connection::sync()
{
    if (!m_connection)
        return;
    std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    dispatchQueuedEvents();
    if (m_rootWindows)
        m_rootWindows->sync();
}

xcb_timestamp_t X11Connection::serverTime()
{
    if (!m_connection)
        return XCB_CURRENT_TIME;
    if (m_clockWindow == XCB_WINDOW_NONE) {
        m_clockWindow = xcb_generate_id(m_connection);
        const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(m_connection, 0, m_clockWindow, m_root, -1, -1, 1, 1, 0,
            XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    }
    // Appending nothing changes nothing, yet the server reports the change
    // with its time.
    xcb_change_property(m_connection, XCB_PROP_MODE_APPEND, m_clockWindow,
        atom(QByteArrayLiteral("_FARLOOK_SERVER_TIME")), XCB_ATOM_STRING, 8, 0, nullptr);
    xcb_flush(m_connection);
    xcb_timestamp_t time = XCB_CURRENT_TIME;
    QList<xcb_generic_event_t *> others;
    // Ends on our notification, or with the connection.
    while (xcb_generic_event_t *event = xcb_wait_for_event(m_connection)) {
        const auto *notify = reinterpret_cast<const xcb_property_notify_event_t *>(event);
        if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY
            && notify->window == m_clockWindow) {
            time = notify->time;
            std::free(event);
            break;
        }
        others.append(event);
    }
    for (xcb_generic_event_t *event : std::as_const(others)) {
        handle(event);
        std::free(event);
    }
    return time;
}

void X11Connection::handle(const xcb_generic_event_t *event)
{
    const quint8 type = event->response_type & 0x7f;
    if (m_hasMonitors.value_or(false)
        && (type == m_randrEventBase + XCB_RANDR_SCREEN_CHANGE_NOTIFY
            || type == m_randrEventBase + XCB_RANDR_NOTIFY)) {
        emit monitorsChanged();
    }
}

X11RootWindows &X11Connection::rootWindows()
{
    if (!m_rootWindows)
        m_rootWindows = std::make_unique<X11RootWindows>(*this, m_displayName);
    return *m_rootWindows;
}
