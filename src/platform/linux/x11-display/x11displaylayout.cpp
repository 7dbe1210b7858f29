#include "platform/linux/x11-display/x11displaylayout.h"

#include <QLoggingCategory>

#include <xcb/randr.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

Q_LOGGING_CATEGORY(lcX11Display, "org.farlook.Farlook.X11Display")

namespace
{

struct FreeDeleter {
    void operator()(void *p) const { std::free(p); }
};
template<typename T> using Reply = std::unique_ptr<T, FreeDeleter>;

const char *const atomNames[] = {
    "_NET_ACTIVE_WINDOW",
    "_NET_CLIENT_LIST_STACKING",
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

// Requests for one candidate window, sent together and answered together.
struct WindowQuery {
    xcb_window_t window = XCB_NONE;
    xcb_get_property_cookie_t pid {};
    xcb_get_property_cookie_t type {};
    xcb_get_property_cookie_t state {};
    xcb_get_window_attributes_cookie_t attributes {};
    xcb_get_geometry_cookie_t geometry {};
    xcb_translate_coordinates_cookie_t origin {};
};

QList<quint32> cardinals(xcb_get_property_reply_t *reply)
{
    QList<quint32> values;
    if (!reply || reply->format != 32)
        return values;
    const auto *data = static_cast<const quint32 *>(xcb_get_property_value(reply));
    const int count = xcb_get_property_value_length(reply) / 4;
    values.reserve(count);
    for (int i = 0; i < count; ++i)
        values.append(data[i]);
    return values;
}

constexpr int candidatesPerRound = 8;

} // namespace

X11DisplayLayout::X11DisplayLayout(const QByteArray &displayName, QObject *parent)
    : DisplayLayout(parent)
{
    int screenNumber = 0;
    xcb_connection_t *connection
        = xcb_connect(displayName.isEmpty() ? nullptr : displayName.constData(), &screenNumber);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        qCInfo(lcX11Display) << "no X server; displays and windows are unknown";
        return;
    }
    m_connection = connection;

    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
    for (int i = 0; i < screenNumber && it.rem; ++i)
        xcb_screen_next(&it);
    m_root = it.data->root;

    internAtoms();

    const xcb_query_extension_reply_t *randr = xcb_get_extension_data(m_connection, &xcb_randr_id);
    if (randr && randr->present) {
        Reply<xcb_randr_query_version_reply_t> version(xcb_randr_query_version_reply(
            m_connection, xcb_randr_query_version(m_connection, 1, 5), nullptr));
        m_hasMonitors = version && (version->major_version > 1 || version->minor_version >= 5);
        m_randrEventBase = randr->first_event;
        if (m_hasMonitors) {
            xcb_randr_select_input(m_connection, m_root,
                XCB_RANDR_NOTIFY_MASK_SCREEN_CHANGE | XCB_RANDR_NOTIFY_MASK_OUTPUT_CHANGE
                    | XCB_RANDR_NOTIFY_MASK_OUTPUT_PROPERTY);
            xcb_flush(m_connection);
        }
    }
    if (!m_hasMonitors)
        qCInfo(lcX11Display) << "RandR 1.5 not available; displays are unknown";
}

X11DisplayLayout::~X11DisplayLayout()
{
    if (m_connection)
        xcb_disconnect(m_connection);
}

void X11DisplayLayout::internAtoms()
{
    constexpr int rejectedCount = std::size(rejectedTypeNames);
    std::array<xcb_intern_atom_cookie_t, AtomCount> cookies;
    std::array<xcb_intern_atom_cookie_t, rejectedCount> rejectedCookies;
    for (int i = 0; i < AtomCount; ++i)
        cookies[i] = xcb_intern_atom(m_connection, 0, qstrlen(atomNames[i]), atomNames[i]);
    for (int i = 0; i < rejectedCount; ++i) {
        rejectedCookies[i]
            = xcb_intern_atom(m_connection, 0, qstrlen(rejectedTypeNames[i]), rejectedTypeNames[i]);
    }
    for (int i = 0; i < AtomCount; ++i) {
        Reply<xcb_intern_atom_reply_t> reply(
            xcb_intern_atom_reply(m_connection, cookies[i], nullptr));
        m_atoms[i] = reply ? reply->atom : quint32(XCB_ATOM_NONE);
    }
    for (int i = 0; i < rejectedCount; ++i) {
        Reply<xcb_intern_atom_reply_t> reply(
            xcb_intern_atom_reply(m_connection, rejectedCookies[i], nullptr));
        if (reply)
            m_rejectedTypes.append(reply->atom);
    }
}

void X11DisplayLayout::dropCachesOnRandrChange()
{
    // Only RandR events are selected; any of them may mean another monitor or
    // another EDID behind the same output.
    bool changed = false;
    while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
        changed = true;
        std::free(event);
    }
    if (changed) {
        m_atomNames.clear();
        m_edids.clear();
    }
}

QList<DisplayInfo> X11DisplayLayout::displays()
{
    QList<DisplayInfo> result;
    if (!m_connection || !m_hasMonitors)
        return result;
    dropCachesOnRandrChange();

    Reply<xcb_randr_get_monitors_reply_t> monitors(xcb_randr_get_monitors_reply(
        m_connection, xcb_randr_get_monitors(m_connection, m_root, 1), nullptr));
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
        if (xcb_randr_monitor_info_outputs_length(it.data) > 0)
            p.output = xcb_randr_monitor_info_outputs(it.data)[0];
        if (!m_atomNames.contains(it.data->name))
            p.name = xcb_get_atom_name(m_connection, it.data->name);
        if (p.output != XCB_NONE && !m_edids.contains(p.output) && m_atoms[Edid] != XCB_ATOM_NONE) {
            p.edid = xcb_randr_get_output_property(
                m_connection, p.output, m_atoms[Edid], XCB_ATOM_ANY, 0, 128, 0, 0);
        }
        pending.append(p);
    }

    for (const Pending &p : pending) {
        if (p.name) {
            Reply<xcb_get_atom_name_reply_t> reply(
                xcb_get_atom_name_reply(m_connection, *p.name, nullptr));
            m_atomNames.insert(p.info->name,
                reply ? QString::fromUtf8(
                    xcb_get_atom_name_name(reply.get()), xcb_get_atom_name_name_length(reply.get()))
                      : QString());
        }
        if (p.edid) {
            Reply<xcb_randr_get_output_property_reply_t> reply(
                xcb_randr_get_output_property_reply(m_connection, *p.edid, nullptr));
            QByteArray edid;
            if (reply && reply->format == 8) {
                edid = QByteArray(
                    reinterpret_cast<const char *>(xcb_randr_get_output_property_data(reply.get())),
                    xcb_randr_get_output_property_data_length(reply.get()));
            }
            m_edids.insert(p.output, edid);
        }

        DisplayInfo display;
        display.name = m_atomNames.value(p.info->name);
        display.bounds = QRect(p.info->x, p.info->y, p.info->width, p.info->height);
        display.isMain = p.info->primary;
        display.id = stableDisplayId(m_edids.value(p.output), display.name);
        result.append(display);
    }

    // A server without a primary output: the first monitor stands in.
    const bool anyMain = std::any_of(
        result.cbegin(), result.cend(), [](const DisplayInfo &d) { return d.isMain; });
    if (!anyMain && !result.isEmpty())
        result.first().isMain = true;
    return result;
}

bool X11DisplayLayout::isRejectedWindowType(quint32 type) const
{
    return m_rejectedTypes.contains(type);
}

QList<QRect> X11DisplayLayout::windowBounds(qint64 pid)
{
    QList<QRect> found;
    if (!m_connection || pid <= 0)
        return found;

    const auto rootProperty = [this](Atom atom) {
        return xcb_get_property(m_connection, 0, m_root, m_atoms[atom], XCB_ATOM_WINDOW, 0, 4096);
    };
    const xcb_get_property_cookie_t activeCookie = rootProperty(NetActiveWindow);
    const xcb_get_property_cookie_t stackingCookie = rootProperty(NetClientListStacking);
    Reply<xcb_get_property_reply_t> activeReply(
        xcb_get_property_reply(m_connection, activeCookie, nullptr));
    Reply<xcb_get_property_reply_t> stackingReply(
        xcb_get_property_reply(m_connection, stackingCookie, nullptr));

    // The active window first, then the stacking list from the top down.
    QList<quint32> candidates;
    for (quint32 window : cardinals(activeReply.get())) {
        if (window != XCB_NONE)
            candidates.append(window);
    }
    const QList<quint32> stacking = cardinals(stackingReply.get());
    for (auto it = stacking.crbegin(); it != stacking.crend(); ++it) {
        if (*it != XCB_NONE && !candidates.contains(*it))
            candidates.append(*it);
    }

    for (qsizetype start = 0; start < candidates.size(); start += candidatesPerRound) {
        QList<WindowQuery> queries;
        const qsizetype end = std::min(candidates.size(), start + candidatesPerRound);
        for (qsizetype i = start; i < end; ++i) {
            const xcb_window_t w = candidates[i];
            WindowQuery q;
            q.window = w;
            q.pid
                = xcb_get_property(m_connection, 0, w, m_atoms[NetWmPid], XCB_ATOM_CARDINAL, 0, 1);
            q.type = xcb_get_property(
                m_connection, 0, w, m_atoms[NetWmWindowType], XCB_ATOM_ATOM, 0, 32);
            q.state
                = xcb_get_property(m_connection, 0, w, m_atoms[NetWmState], XCB_ATOM_ATOM, 0, 32);
            q.attributes = xcb_get_window_attributes(m_connection, w);
            q.geometry = xcb_get_geometry(m_connection, w);
            q.origin = xcb_translate_coordinates(m_connection, w, m_root, 0, 0);
            queries.append(q);
        }

        for (const WindowQuery &q : queries) {
            Reply<xcb_get_property_reply_t> pidReply(
                xcb_get_property_reply(m_connection, q.pid, nullptr));
            Reply<xcb_get_property_reply_t> typeReply(
                xcb_get_property_reply(m_connection, q.type, nullptr));
            Reply<xcb_get_property_reply_t> stateReply(
                xcb_get_property_reply(m_connection, q.state, nullptr));
            Reply<xcb_get_window_attributes_reply_t> attributes(
                xcb_get_window_attributes_reply(m_connection, q.attributes, nullptr));
            Reply<xcb_get_geometry_reply_t> geometry(
                xcb_get_geometry_reply(m_connection, q.geometry, nullptr));
            Reply<xcb_translate_coordinates_reply_t> origin(
                xcb_translate_coordinates_reply(m_connection, q.origin, nullptr));

            const QList<quint32> pids = cardinals(pidReply.get());
            if (pids.isEmpty() || qint64(pids.first()) != pid)
                continue;
            bool normal = true;
            for (quint32 type : cardinals(typeReply.get())) {
                if (type == m_atoms[NetWmWindowTypeNormal]
                    || type == m_atoms[NetWmWindowTypeDialog])
                    break;
                if (isRejectedWindowType(type)) {
                    normal = false;
                    break;
                }
            }
            if (!normal || cardinals(stateReply.get()).contains(m_atoms[NetWmStateHidden]))
                continue;
            if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE || !geometry
                || !origin || geometry->width == 0 || geometry->height == 0) {
                continue;
            }
            found.append(QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height));
        }
    }
    return found;
}
