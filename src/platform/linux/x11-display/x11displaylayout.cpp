/*
 * Answers DisplayLayout over the shared X11 connection with two things: the active RandR monitors,
 * each named by its atom and identified by its first output's EDID, and where a process's normal,
 * shown windows sit on the root. Atoms are interned once. Names, EDIDs and the built list are
 * cached until the connection reports a monitor change. Window bounds are cached per window until
 * a structure change, or until the window leaves the candidates. Each query sends every request
 * for uncached items before waiting for any reply.
 */
#include "platform/linux/x11-display/x11displaylayout.h"

#include "platform/linux/x11/x11connection.h"
#include "platform/linux/x11/x11rootwindows.h"
#include "platform/linux/x11/x11windowproperties.h"

#include <QByteArrayList>
#include <QSet>

#include <xcb/randr.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace
{

// xcb replies are malloc'd and must be released with free.
struct FreeDeleter {
    void operator()(void *p) const { std::free(p); }
};
template<typename T> using Reply = std::unique_ptr<T, FreeDeleter>;

// This order matches the Atom enum, which indexes m_atoms by position.
const char *const atomNames[] = {
    "_NET_WM_PID",
    "_NET_WM_WINDOW_TYPE",
    "_NET_WM_WINDOW_TYPE_NORMAL",
    "_NET_WM_WINDOW_TYPE_DIALOG",
    "_NET_WM_STATE",
    "_NET_WM_STATE_HIDDEN",
    "EDID",
};

// Window types that are not an application's normal window: the desktop,
// panels, menus and transient decorations.
const char *const rejectedTypeNames[] = {
    "_NET_WM_WINDOW_TYPE_DESKTOP",
    "_NET_WM_WINDOW_TYPE_DOCK",
    "_NET_WM_WINDOW_TYPE_TOOLBAR",
    "_NET_WM_WINDOW_TYPE_MENU",
    "_NET_WM_WINDOW_TYPE_UTILITY",
    "_NET_WM_WINDOW_TYPE_SPLASH",
    "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU",
    "_NET_WM_WINDOW_TYPE_POPUP_MENU",
    "_NET_WM_WINDOW_TYPE_TOOLTIP",
    "_NET_WM_WINDOW_TYPE_NOTIFICATION",
    "_NET_WM_WINDOW_TYPE_COMBO",
    "_NET_WM_WINDOW_TYPE_DND",
};

// Where one candidate window is, asked together with the others'.
struct WindowQuery {
    xcb_window_t window = XCB_NONE;
    // Cookies for the three requests sent for this window, claimed later in the same order.
    xcb_get_window_attributes_cookie_t attributes {};
    xcb_get_geometry_cookie_t geometry {};
    xcb_translate_coordinates_cookie_t origin {};
};

} // namespace

X11DisplayLayout::X11DisplayLayout(X11Connection &connection, QObject *parent)
    : DisplayLayout(parent)
    , m_x(connection)
{
    if (!m_x.isConnected())
        return;
    internAtoms();
    m_hasMonitors = m_x.followMonitors();
    // Any RandR event may mean another EDID behind the same output.
    connect(&m_x, &X11Connection::monitorsChanged, this, [this] {
        m_monitorNames.clear();
        m_edids.clear();
        m_displays.reset();
    });
    // Forgets one window's cached bounds, so the next windowBounds asks the server again.
    connect(&m_x, &X11Connection::windowStructureChanged, this,
        [this](quint32 window) { m_bounds.remove(window); });
}

bool X11DisplayLayout::isConnected() const
{
    return m_x.isConnected();
}

void X11DisplayLayout::internAtoms()
{
    QByteArrayList names;
    for (const char *name : atomNames)
        names.append(name);
    for (const char *name : rejectedTypeNames)
        names.append(name);
    // All names, the rejected types included, are interned in one batch before each is looked up.
    m_x.preloadAtoms(names);
    for (int i = 0; i < AtomCount; ++i)
        m_atoms[i] = m_x.atom(atomNames[i]);
    for (const char *name : rejectedTypeNames) {
        // Types with no atom on the server are left out, so XCB_ATOM_NONE never matches a window's
        // type.
        if (const xcb_atom_t atom = m_x.atom(name); atom != XCB_ATOM_NONE)
            m_rejectedTypes.append(atom);
    }
}

// Names and EDIDs are asked together for the monitors new to the cache: at
// most one round trip after the list.
QList<DisplayInfo> X11DisplayLayout::displays()
{
    QList<DisplayInfo> result;
    if (!m_hasMonitors)
        return result;
    if (m_displays)
        return *m_displays;
    xcb_connection_t *const c = m_x.handle();
    Reply<xcb_randr_get_monitors_reply_t> monitors(
        xcb_randr_get_monitors_reply(c, xcb_randr_get_monitors(c, m_x.root(), 1), nullptr));
    if (!monitors)
        return result;

    struct Pending {
        xcb_randr_monitor_info_t *info;
        xcb_randr_output_t output;
        std::optional<xcb_get_atom_name_cookie_t> name;
        std::optional<xcb_randr_get_output_property_cookie_t> edid;
    };
    QList<Pending> pending;
    for (auto it = xcb_randr_get_monitors_monitors_iterator(monitors.get()); it.rem;
         xcb_randr_monitor_info_next(&it)) {
        Pending p {it.data, XCB_NONE, std::nullopt, std::nullopt};
        // A monitor without outputs keeps XCB_NONE and gets no EDID; for the others, only the
        // first output is read.
        if (xcb_randr_monitor_info_outputs_length(it.data) > 0)
            p.output = xcb_randr_monitor_info_outputs(it.data)[0];
        if (!m_monitorNames.contains(it.data->name))
            p.name = xcb_get_atom_name(c, it.data->name);
        if (p.output != XCB_NONE && !m_edids.contains(p.output) && m_atoms[Edid] != XCB_ATOM_NONE) {
            // Reads up to 128 32-bit units (512 bytes) of the EDID property, of any type, without
            // deleting it.
            p.edid = xcb_randr_get_output_property(
                c, p.output, m_atoms[Edid], XCB_ATOM_ANY, 0, 128, 0, 0);
        }
        pending.append(p);
    }

    // Replies are claimed in the order the requests were sent. A failed name or EDID is cached
    // empty, so it is not asked for again until the next monitor change.
    for (const Pending &p : std::as_const(pending)) {
        if (p.name) {
            Reply<xcb_get_atom_name_reply_t> reply(xcb_get_atom_name_reply(c, *p.name, nullptr));
            m_monitorNames.insert(p.info->name,
                reply ? QString::fromUtf8(
                    xcb_get_atom_name_name(reply.get()), xcb_get_atom_name_name_length(reply.get()))
                      : QString());
        }
        if (p.edid) {
            Reply<xcb_randr_get_output_property_reply_t> reply(
                xcb_randr_get_output_property_reply(c, *p.edid, nullptr));
            QByteArray edid;
            // Only 8-bit data counts as EDID bytes; any other format leaves it empty.
            if (reply && reply->format == 8) {
                edid = QByteArray(
                    reinterpret_cast<const char *>(xcb_randr_get_output_property_data(reply.get())),
                    xcb_randr_get_output_property_data_length(reply.get()));
            }
            m_edids.insert(p.output, edid);
        }

        DisplayInfo display;
        display.name = m_monitorNames.value(p.info->name);
        display.bounds = QRect(p.info->x, p.info->y, p.info->width, p.info->height);
        display.isMain = p.info->primary;
        // stableDisplayId gets the cached EDID (empty when none was read) and the monitor's name.
        display.id = stableDisplayId(m_edids.value(p.output), display.name);
        result.append(display);
    }

    // A server without a primary output: the first monitor stands in.
    const bool anyMain = std::any_of(
        result.cbegin(), result.cend(), [](const DisplayInfo &d) { return d.isMain; });
    // Example: with two monitors and neither primary, the first in RandR's order becomes main.
    if (!anyMain && !result.isEmpty())
        result.first().isMain = true;
    // The list stays cached until monitorsChanged clears it. An empty list from a server with no
    // monitors is cached too; a failed request is not.
    m_displays = result;
    return result;
}

bool X11DisplayLayout::isRejectedWindowType(quint32 type) const
{
    return m_rejectedTypes.contains(type);
}

QList<QRect> X11DisplayLayout::windowBounds(qint64 pid)
{
    QList<QRect> found;
    if (!m_x.isConnected() || pid <= 0)
        return found;
    xcb_connection_t *const connection = m_x.handle();
    const xcb_window_t root = m_x.root();

    // The active window first, then the stacking list from the top down; both
    // as the shared root-window cache last saw them.
    X11RootWindows &rootWindows = m_x.rootWindows();
    QList<xcb_window_t> candidates;
    // The active window leads and is skipped later in the stacking list. The stacking list is
    // walked in reverse because it runs bottom to top, so candidates go from top down.
    if (const xcb_window_t active = rootWindows.activeWindow(); active != XCB_WINDOW_NONE)
        candidates.append(active);
    const QList<xcb_window_t> stacking = rootWindows.stackingList();
    for (auto it = stacking.crbegin(); it != stacking.crend(); ++it) {
        if (*it != XCB_NONE && !candidates.contains(*it))
            candidates.append(*it);
    }

    // Which windows are the process's normal ones comes from the property
    // cache; where they show is asked only for those not known yet.
    X11WindowProperties &cache = m_x.windowProperties();
    // Brings each candidate's pid, type and state into the property cache in one call.
    cache.fetch(candidates, {m_atoms[NetWmPid], m_atoms[NetWmWindowType], m_atoms[NetWmState]});
    const QSet<xcb_window_t> current(candidates.cbegin(), candidates.cend());
    // Drops the bounds of windows no longer listed, so the cache does not keep closed windows.
    m_bounds.removeIf([&current](const auto &entry) { return !current.contains(entry.key()); });
    QList<xcb_window_t> matching;
    QList<WindowQuery> queries;
    for (const xcb_window_t w : std::as_const(candidates)) {
        const QList<quint32> pids = cache.numbers(w, m_atoms[NetWmPid]);
        // Only the first _NET_WM_PID value counts; a window without one is skipped.
        if (pids.isEmpty() || qint64(pids.first()) != pid)
            continue;
        bool normal = true;
        // The first recognised type decides: normal or dialog keeps the window, and a rejected
        // type drops it. Unknown types are passed over, and a window with no type counts as
        // normal.
        for (quint32 type : cache.numbers(w, m_atoms[NetWmWindowType])) {
            if (type == m_atoms[NetWmWindowTypeNormal] || type == m_atoms[NetWmWindowTypeDialog])
                break;
            if (isRejectedWindowType(type)) {
                normal = false;
                break;
            }
        }
        if (!normal || cache.numbers(w, m_atoms[NetWmState]).contains(m_atoms[NetWmStateHidden]))
            continue;
        matching.append(w);
        // Cached bounds, shown or not, are reused without a request.
        if (m_bounds.contains(w))
            continue;
        WindowQuery q;
        q.window = w;
        q.attributes = xcb_get_window_attributes(connection, w);
        q.geometry = xcb_get_geometry(connection, w);
        // Geometry's x and y are relative to the parent, so the window's origin translated to the
        // root gives its top-left on screen.
        q.origin = xcb_translate_coordinates(connection, w, root, 0, 0);
        queries.append(q);
    }

    for (const WindowQuery &q : std::as_const(queries)) {
        Reply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(connection, q.attributes, nullptr));
        Reply<xcb_get_geometry_reply_t> geometry(
            xcb_get_geometry_reply(connection, q.geometry, nullptr));
        Reply<xcb_translate_coordinates_reply_t> origin(
            xcb_translate_coordinates_reply(connection, q.origin, nullptr));
        std::optional<QRect> bounds;
        // Only a viewable window of nonzero size gets bounds. Otherwise nullopt is cached, so the
        // window is not asked about again until its structure changes.
        if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE && geometry && origin
            && geometry->width != 0 && geometry->height != 0) {
            bounds = QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
        }
        m_bounds.insert(q.window, bounds);
    }
    // Results follow the candidate order: the active window first, then the rest from the top
    // down.
    for (const xcb_window_t w : std::as_const(matching)) {
        if (const std::optional<QRect> bounds = m_bounds.value(w))
            found.append(*bounds);
    }
    return found;
}
