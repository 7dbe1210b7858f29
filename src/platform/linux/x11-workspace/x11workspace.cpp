#include "platform/linux/x11-workspace/x11workspace.h"

#include "platform/desktopentryresolver.h"
#include "platform/linux/x11/x11connection.h"
#include "platform/linux/x11/x11rootwindows.h"

#include <QSet>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace
{

constexpr qint64 procLookIntervalMs = 5000;

const QByteArrayList windowAtomNames
    = {"_NET_WM_PID", "_GTK_APPLICATION_ID", "_KDE_NET_WM_DESKTOP_FILE"};

QByteArray propertyBytes(xcb_connection_t *c, xcb_get_property_cookie_t cookie)
{
    xcb_get_property_reply_t *reply = xcb_get_property_reply(c, cookie, nullptr);
    if (!reply)
        return {};
    const QByteArray bytes(static_cast<const char *>(xcb_get_property_value(reply)),
        xcb_get_property_value_length(reply));
    std::free(reply);
    return bytes;
}

xcb_get_property_cookie_t requestProperty(xcb_connection_t *c, xcb_window_t window,
    xcb_atom_t property, xcb_atom_t type, uint32_t longs = 256)
{
    return xcb_get_property(c, 0, window, property, type, 0, longs);
}

} // namespace

X11Workspace::X11Workspace(
    const DesktopEntryResolver &resolver, X11Connection &connection, QObject *parent)
    : Workspace(parent)
    , m_resolver(resolver)
    , m_x(connection)
    , m_procApps(resolver)
{
    if (!m_x.isConnected())
        return;
    m_x.preloadAtoms(windowAtomNames);
    X11RootWindows &root = m_x.rootWindows();
    connect(&root, &X11RootWindows::activeWindowChanged, this, [this] { m_front.reset(); });
}

// All property requests go out before the first reply is read: one round
// trip for any number of windows. A window that vanished meanwhile answers
// with an error, read as empty properties, and is named by nothing.
void X11Workspace::nameWindows(const QList<xcb_window_t> &windows) const
{
    struct Pending {
        xcb_window_t window;
        xcb_get_property_cookie_t pid, gtk, kde, wmClass;
    };
    xcb_connection_t *const c = m_x.handle();
    // Text properties come as STRING or UTF8_STRING depending on the toolkit.
    const xcb_atom_t anyType = XCB_GET_PROPERTY_TYPE_ANY;
    QList<Pending> pending;
    for (xcb_window_t window : windows) {
        if (m_windowApps.contains(window))
            continue;
        pending.append(
            {window, requestProperty(c, window, m_x.atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 1),
                requestProperty(c, window, m_x.atom("_GTK_APPLICATION_ID"), anyType),
                requestProperty(c, window, m_x.atom("_KDE_NET_WM_DESKTOP_FILE"), anyType),
                requestProperty(c, window, XCB_ATOM_WM_CLASS, anyType)});
    }
    for (const Pending &p : std::as_const(pending)) {
        const QByteArray pidBytes = propertyBytes(c, p.pid);
        const qint64 pid
            = pidBytes.size() == 4 ? *reinterpret_cast<const uint32_t *>(pidBytes.constData()) : 0;
        WindowIdentity identity;
        identity.gtkApplicationId = QString::fromUtf8(propertyBytes(c, p.gtk));
        identity.kdeDesktopFile = QString::fromUtf8(propertyBytes(c, p.kde));
        // WM_CLASS: instance NUL class NUL.
        const QList<QByteArray> wmClass = propertyBytes(c, p.wmClass).split('\0');
        identity.wmClassInstance = QString::fromLocal8Bit(wmClass.value(0));
        identity.wmClassClass = QString::fromLocal8Bit(wmClass.value(1));

        QString id = m_resolver.appIdForWindow(identity);
        if (id.isEmpty() && pid > 0)
            id = m_resolver.appIdForExecutable(processExecutableName(pid));
        if (id.isEmpty()) {
            m_windowApps[p.window].reset();
            continue;
        }
        QString name = m_resolver.displayName(id);
        if (name.isEmpty())
            name = identity.wmClassClass.isEmpty() ? id : identity.wmClassClass;
        m_windowApps.insert(p.window, RunningApp {id, name, pid});
    }
}

std::optional<RunningApp> X11Workspace::frontmostApplication() const
{
    if (!m_x.isConnected())
        return std::nullopt;
    const xcb_window_t active = m_x.rootWindows().activeWindow();
    if (m_front && m_front->window == active)
        return m_front->app;
    std::optional<RunningApp> app;
    if (active != XCB_WINDOW_NONE) {
        // A window id may be reused once its window is gone: the window that
        // just became active is always named afresh.
        m_windowApps.remove(active);
        nameWindows({active});
        app = m_windowApps.value(active);
        m_running.reset(); // the window may now be another app's
    }
    m_front = Front {active, app};
    return app;
}

bool X11Workspace::procLookDue() const
{
    return !m_procLookedAt.isValid() || m_procLookedAt.elapsed() >= procLookIntervalMs;
}

QList<RunningApp> X11Workspace::procApps(const QHash<qint64, RunningApp> &windowAppsByPid) const
{
    if (procLookDue()) {
        m_procList = m_procApps.look(windowAppsByPid);
        m_procLookedAt.start();
    }
    return m_procList;
}

QList<RunningApp> X11Workspace::runningApplications() const
{
    const QList<xcb_window_t> clients
        = m_x.isConnected() ? m_x.rootWindows().clientList() : QList<xcb_window_t>();
    // Asked on every tick: the answer stands while the windows are the same
    // and no look at the processes is due.
    if (m_running && m_running->clients == clients && !procLookDue())
        return m_running->apps;
    QList<RunningApp> apps;
    QSet<QString> seen;
    QHash<qint64, RunningApp> byPid;
    if (m_x.isConnected()) {
        nameWindows(clients);
        // Windows that left the list are forgotten, so a reused id is named again.
        const QSet<xcb_window_t> current(clients.cbegin(), clients.cend());
        m_windowApps.removeIf([&](const auto &entry) { return !current.contains(entry.key()); });
        for (xcb_window_t window : clients) {
            const std::optional<RunningApp> &app = m_windowApps[window];
            if (!app)
                continue;
            if (app->pid > 0)
                byPid.insert(app->pid, *app);
            if (!seen.contains(app->bundleIdentifier)) {
                seen.insert(app->bundleIdentifier);
                apps.append(*app);
            }
        }
    }
    for (const RunningApp &app : procApps(byPid)) {
        if (!seen.contains(app.bundleIdentifier)) {
            seen.insert(app.bundleIdentifier);
            apps.append(app);
        }
    }
    m_running = Running {clients, apps};
    return apps;
}
