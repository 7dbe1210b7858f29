#include "platform/linux/x11-workspace/x11workspace.h"

#include "platform/desktopentryresolver.h"
#include "platform/linux/x11/x11connection.h"
#include "platform/linux/x11/x11rootwindows.h"
#include "platform/linux/x11/x11windowproperties.h"

#include <QGuiApplication>
#include <QSet>

#include <xcb/xcb.h>

namespace
{

constexpr qint64 procLookIntervalMs = 5000;

const QByteArrayList windowAtomNames
    = {"_NET_WM_PID", "_GTK_APPLICATION_ID", "_KDE_NET_WM_DESKTOP_FILE"};

} // namespace

X11Workspace::X11Workspace(
    const DesktopEntryResolver &resolver, X11Connection &connection, QObject *parent)
    : Workspace(parent)
    , m_resolver(resolver)
    , m_x(connection)
    , m_procApps(resolver, QStringLiteral("/proc"), qgetenv("XDG_SESSION_ID"))
{
    if (!m_x.isConnected())
        return;
    m_x.preloadAtoms(windowAtomNames);
    m_properties = {m_x.atom("_NET_WM_PID"), m_x.atom("_GTK_APPLICATION_ID"),
        m_x.atom("_KDE_NET_WM_DESKTOP_FILE"), XCB_ATOM_WM_CLASS};
    connect(&m_x.rootWindows(), &X11RootWindows::activeWindowChanged, this,
        [this] { m_front.reset(); });
    // A window that names another app now (its properties changed, or its
    // id went to a new window) is named again at the next ask.
    connect(&m_x.windowProperties(), &X11WindowProperties::changed, this,
        [this](quint32 window, quint32 property) {
            if (!m_properties.contains(property))
                return;
            m_windowApps.remove(window);
            if (m_front && m_front->window == window)
                m_front.reset();
            m_running.reset();
        });
}

// The properties come from the shared cache: read once for a window new to
// it (every new window in one round trip), never again while they stay.
void X11Workspace::nameWindows(const QList<xcb_window_t> &windows) const
{
    QList<xcb_window_t> unnamed;
    for (xcb_window_t window : windows) {
        if (!m_windowApps.contains(window))
            unnamed.append(window);
    }
    // Also when every window is named: the cache then forgets those that left
    // the client list.
    X11WindowProperties &cache = m_x.windowProperties();
    cache.fetch(unnamed, m_properties);
    for (xcb_window_t window : std::as_const(unnamed)) {
        const QList<quint32> pids = cache.numbers(window, m_properties[Pid]);
        const qint64 pid = pids.isEmpty() ? 0 : pids.constFirst();
        WindowIdentity identity;
        identity.gtkApplicationId
            = QString::fromUtf8(cache.value(window, m_properties[GtkApplicationId]).bytes);
        identity.kdeDesktopFile
            = QString::fromUtf8(cache.value(window, m_properties[KdeDesktopFile]).bytes);
        // WM_CLASS: instance NUL class NUL.
        const QList<QByteArray> wmClass
            = cache.value(window, m_properties[WmClass]).bytes.split('\0');
        identity.wmClassInstance = QString::fromLocal8Bit(wmClass.value(0));
        identity.wmClassClass = QString::fromLocal8Bit(wmClass.value(1));

        // Ours are named as the application names itself, also where no
        // desktop entry is installed for it (run from a build tree).
        const bool ours = m_x.ownsWindow(window) && !QGuiApplication::desktopFileName().isEmpty();
        QString id
            = ours ? QGuiApplication::desktopFileName() : m_resolver.appIdForWindow(identity);
        if (id.isEmpty() && pid > 0)
            id = m_resolver.appIdForExecutable(processExecutableName(pid));
        if (id.isEmpty()) {
            m_windowApps[window].reset();
            continue;
        }
        QString name = m_resolver.displayName(id);
        if (name.isEmpty() && ours)
            name = QGuiApplication::applicationDisplayName();
        if (name.isEmpty())
            name = identity.wmClassClass.isEmpty() ? id : identity.wmClassClass;
        m_windowApps.insert(window, RunningApp {id, name, pid});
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
        nameWindows({active});
        app = m_windowApps.value(active);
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
