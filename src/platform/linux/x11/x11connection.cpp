/*
 * Wraps the XCB connection Qt already uses: the constructor takes it from Qt's native interface
 * and installs a native event filter that sees every event Qt reads and passes each one on. The
 * filter records the time of the last key or button press, turns focus, property, structure and
 * RandR events into signals, and answers queued server-time requests. Atoms are interned on demand
 * and kept in m_atoms, and the root-list and window-property caches are created on first use and
 * feed on those signals. Without a connection, every method returns early with an empty or
 * XCB_ATOM_NONE answer.
 */
#include "platform/linux/x11/x11connection.h"

#include "platform/linux/x11/x11atoms.h"
#include "platform/linux/x11/x11rootwindows.h"
#include "platform/linux/x11/x11windowproperties.h"

#include <QGuiApplication>
#include <QList>
#include <QLoggingCategory>

#include <xcb/randr.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <utility>

Q_LOGGING_CATEGORY(lcX11, "org.farlook.Farlook.X11")

namespace
{

// The head every XInput 2 device event shares (its event_type says which).
struct XiDeviceEventHead {
    uint8_t responseType;
    uint8_t extension;
    uint16_t sequence;
    uint32_t length;
    uint16_t eventType;
    uint16_t deviceId;
    xcb_timestamp_t time;
};
constexpr uint16_t xiKeyPress = 2;
constexpr uint16_t xiButtonPress = 4;

constexpr char xinputName[] = "XInputExtension";
// A root property of ours, changed (by appending nothing) for the server's time.
constexpr char timeProbeName[] = "_FARLOOK_SERVER_TIME";

} // namespace

X11Connection::X11Connection(QObject *parent)
    : QObject(parent)
{
    // qGuiApp is null without a QGuiApplication, and the interface is null off X11; either way
    // m_connection stays null, which every other method checks first.
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) {
        qCInfo(lcX11) << "not on X11; windows, monitors and the front app are unknown";
        return;
    }
    m_connection = x11->connection();
    const xcb_setup_t *setup = xcb_get_setup(m_connection);
    // Only the first screen in the setup is used; its root is the window whose property notices
    // and configures the filter treats as the desktop's.
    m_root = xcb_setup_roots_iterator(setup).data->root;
    m_idBase = setup->resource_id_base;
    m_idMask = setup->resource_id_mask;
    // Qt reads button presses through XInput 2 where the server has it.
    xcb_query_extension_reply_t *xinput = xcb_query_extension_reply(m_connection,
        xcb_query_extension(m_connection, uint16_t(std::strlen(xinputName)), xinputName), nullptr);
    // m_xinputOpcode stays 0 without XInput, and the generic-event case then never matches.
    if (xinput && xinput->present)
        m_xinputOpcode = xinput->major_opcode;
    std::free(xinput);
    qGuiApp->installNativeEventFilter(this);
}

X11Connection::~X11Connection()
{
    // Only a connected instance installed the filter.
    if (m_connection && qGuiApp)
        qGuiApp->removeNativeEventFilter(this);
    // Both caches are destroyed here, while this object is still whole; the property cache goes
    // first because it is connected to the root-window cache's signal.
    m_windowProperties.reset();
    m_rootWindows.reset();
}

xcb_atom_t X11Connection::atom(const QByteArray &name)
{
    if (!m_connection)
        return XCB_ATOM_NONE;
    // A name the server refused is remembered as XCB_ATOM_NONE too, so it is not asked again.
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
    // Skips names already known and repeats within `names`, so each is interned once and `missing`
    // lines up with the returned atoms.
    QByteArrayList missing;
    for (const QByteArray &name : names) {
        if (!m_atoms.contains(name) && !missing.contains(name))
            missing.append(name);
    }
    if (missing.isEmpty())
        return;
    const QList<xcb_atom_t> atoms = internAtoms(m_connection, missing);
    for (qsizetype i = 0; i < missing.size(); ++i)
        m_atoms.insert(missing[i], atoms[i]);
}

bool X11Connection::ownsWindow(xcb_window_t window) const
{
    // Every id this client creates equals the base outside the mask. With base 0x04000000 and mask
    // 0x001fffff, window 0x04000123 & ~mask gives 0x04000000, so it is ours. Disconnected, nothing
    // is ours.
    return m_connection && (window & ~m_idMask) == m_idBase;
}

void X11Connection::watchProperties(xcb_window_t window)
{
    setWatched(window, XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY);
}

void X11Connection::unwatchProperties(xcb_window_t window)
{
    // Event masks are kept per client, so this clears only our selection; other clients'
    // selections, the window manager's included, stay.
    setWatched(window, XCB_EVENT_MASK_NO_EVENT);
}

void X11Connection::setWatched(xcb_window_t window, uint32_t mask)
{
    // Qt's windows and the root keep Qt's mask: writing one here would replace the selection Qt
    // relies on, since it shares this connection.
    if (!m_connection || window == XCB_WINDOW_NONE || window == m_root || ownsWindow(window))
        return;
    // The window may be gone by the time the server reads this: the error is
    // dropped here instead of reaching Qt's error handler.
    xcb_discard_reply(m_connection,
        xcb_change_window_attributes_checked(m_connection, window, XCB_CW_EVENT_MASK, &mask)
            .sequence);
}

bool X11Connection::followMonitors()
{
    // The answer is worked out once; setting false first makes every early return below final.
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
    // The server answers with its own version: 1.6 passes, 1.4 fails.
    m_hasMonitors = version && (version->major_version > 1 || version->minor_version >= 5);
    std::free(version);
    if (!*m_hasMonitors) {
        qCInfo(lcX11) << "RandR 1.5 not available; displays are unknown";
        return false;
    }
    // Kept for the default case of the filter, which matches RandR events by offset from this
    // base.
    m_randrEventBase = randr->first_event;
    return true;
}

bool X11Connection::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    // Qt's XCB platform passes events under this type name; anything else is ignored.
    if (eventType != QByteArrayLiteral("xcb_generic_event_t"))
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    // Clearing the high bit, which marks events sent by another client, handles them like the
    // server's own.
    const quint8 type = event->response_type & 0x7f;
    switch (type) {
    case XCB_KEY_PRESS:
    case XCB_BUTTON_PRESS:
        // Both begin alike: the time follows the detail, sequence and nothing else.
        m_lastInputTime = reinterpret_cast<const xcb_key_press_event_t *>(event)->time;
        break;
    case XCB_GE_GENERIC: {
        const auto *device = reinterpret_cast<const XiDeviceEventHead *>(event);
        // A zero opcode means no XInput, so no generic event counts as input.
        if (m_xinputOpcode != 0 && device->extension == m_xinputOpcode
            && (device->eventType == xiButtonPress || device->eventType == xiKeyPress)) {
            m_lastInputTime = device->time;
        }
        break;
    }
    case XCB_FOCUS_OUT: {
        const auto *focus = reinterpret_cast<const xcb_focus_out_event_t *>(event);
        // Into a window inside ours, or only where the pointer is: ours keeps it.
        if (focus->detail == XCB_NOTIFY_DETAIL_INFERIOR
            || focus->detail == XCB_NOTIFY_DETAIL_POINTER || !ownsWindow(focus->event))
            break;
        emit ownWindowFocusLost(focus->event,
            focus->mode == XCB_NOTIFY_MODE_GRAB || focus->mode == XCB_NOTIFY_MODE_WHILE_GRABBED);
        break;
    }
    case XCB_PROPERTY_NOTIFY: {
        const auto *notify = reinterpret_cast<const xcb_property_notify_event_t *>(event);
        // The probe's notice answers waiting time requests; the delete in noteServerTime() reports
        // a deleted state, which this test skips.
        if (notify->window == m_root && notify->atom == m_timeProbe
            && notify->state == XCB_PROPERTY_NEW_VALUE && !m_timeRequests.isEmpty())
            noteServerTime(notify->time);
        // Root notices feed X11RootWindows, the others X11WindowProperties.
        if (notify->window == m_root)
            emit rootPropertyChanged(notify->atom);
        else
            emit windowPropertyChanged(notify->window, notify->atom);
        break;
    }
    case XCB_CONFIGURE_NOTIFY:
    case XCB_MAP_NOTIFY:
    case XCB_UNMAP_NOTIFY:
    case XCB_DESTROY_NOTIFY:
    case XCB_REPARENT_NOTIFY: {
        // These begin alike: the window the event is about follows the one
        // it was reported on.
        const auto *notify = reinterpret_cast<const xcb_configure_notify_event_t *>(event);
        // The server reports a change of the screen's monitors (RandR's
        // SetMonitor and DeleteMonitor, which send no RandR event) and of its
        // size as a configure of the root, whose structure Qt follows.
        if (type == XCB_CONFIGURE_NOTIFY && notify->window == m_root) {
            emit monitorsChanged();
            // A root configure is not reported as a window structure change.
            break;
        }
        // With StructureNotify a window reports its own changes with event equal to window; copies
        // sent to a parent for substructure selections, and Qt's own windows, are skipped.
        if (notify->event != notify->window || ownsWindow(notify->window))
            break;
        emit windowStructureChanged(notify->window);
        if (type == XCB_DESTROY_NOTIFY)
            emit windowDestroyed(notify->window);
        break;
    }
    default:
        // Until followMonitors() has succeeded the event base is not trusted. With a first_event
        // of 89, types 89 and 90 are the two RandR notices matched here.
        if (m_hasMonitors.value_or(false)
            && (type == m_randrEventBase + XCB_RANDR_SCREEN_CHANGE_NOTIFY
                || type == m_randrEventBase + XCB_RANDR_NOTIFY)) {
            emit monitorsChanged();
        }
        break;
    }
    // Always false, so Qt still handles every event itself.
    return false;
}

void X11Connection::fetchServerTime(QObject *context, std::function<void(xcb_timestamp_t)> done)
{
    if (!m_connection)
        return;
    m_timeRequests.append({context, std::move(done)});
    if (m_timeRequests.size() > 1)
        return; // one change answers every request waiting for it
    // The probe atom is interned on first use, costing one round trip then.
    if (m_timeProbe == XCB_ATOM_NONE)
        m_timeProbe = atom(timeProbeName);
    // Qt selects property changes on the root window: the notice comes back here.
    xcb_change_property(
        m_connection, XCB_PROP_MODE_APPEND, m_root, m_timeProbe, XCB_ATOM_INTEGER, 32, 0, nullptr);
    // Appending zero items leaves the value as it was but still makes the server send a
    // PropertyNotify stamped with its time; the flush sends it now, and the notice comes back
    // through the event loop.
    xcb_flush(m_connection);
}

void X11Connection::noteServerTime(xcb_timestamp_t time)
{
    // Deleting the probe keeps the root tidy; its notice is not a new value, so it answers
    // nothing.
    xcb_delete_property(m_connection, m_root, m_timeProbe);
    // The list is taken first so a callback that calls fetchServerTime() again starts a fresh
    // probe instead of joining this finished one.
    const QList<TimeRequest> requests = std::exchange(m_timeRequests, {});
    for (const TimeRequest &request : requests) {
        // The QPointer is null once the context was destroyed, and that request is dropped.
        if (request.context)
            request.done(time);
    }
    xcb_flush(m_connection);
}

X11RootWindows &X11Connection::rootWindows()
{
    // X11WindowProperties' constructor calls this, so the root cache exists at the latest once the
    // property cache does.
    if (!m_rootWindows)
        m_rootWindows = std::make_unique<X11RootWindows>(*this);
    return *m_rootWindows;
}

X11WindowProperties &X11Connection::windowProperties()
{
    if (!m_windowProperties)
        m_windowProperties = std::make_unique<X11WindowProperties>(*this);
    return *m_windowProperties;
}
