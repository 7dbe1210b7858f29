#include "platform/linux/x11-workspace/x11workspace.h"

#include "platform/desktopentryresolver.h"
#include "platform/linux/x11-workspace/procapps.h"

#include <QLoggingCategory>
#include <QSet>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

Q_LOGGING_CATEGORY(lcWorkspace, "org.farlook.Farlook.Workspace")

namespace
{

constexpr qint64 procRescanMs = 5000;

const char *const atomNames[] = {"_NET_ACTIVE_WINDOW", "_NET_CLIENT_LIST", "_NET_WM_PID",
    "_GTK_APPLICATION_ID", "_KDE_NET_WM_DESKTOP_FILE"};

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
    const DesktopEntryResolver &resolver, const QString &displayName, QObject *parent)
    : Workspace(parent)
    , m_resolver(resolver)
{
    int screenNumber = 0;
    const QByteArray name = displayName.toLocal8Bit();
    m_connection = xcb_connect(name.isEmpty() ? nullptr : name.constData(), &screenNumber);
    if (xcb_connection_has_error(m_connection)) {
        xcb_disconnect(m_connection);
        m_connection = nullptr;
        qCWarning(lcWorkspace)
            << "no X server; the frontmost app is unknown and running apps come from /proc";
        return;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    m_root = screens.data->root;
    QList<xcb_intern_atom_cookie_t> cookies;
    for (const char *atom : atomNames)
        cookies.append(xcb_intern_atom(m_connection, 0, uint16_t(strlen(atom)), atom));
    for (qsizetype i = 0; i < cookies.size(); ++i) {
        if (xcb_intern_atom_reply_t *reply
            = xcb_intern_atom_reply(m_connection, cookies[i], nullptr)) {
            m_atoms.insert(atomNames[i], reply->atom);
            std::free(reply);
        }
    }
}

X11Workspace::~X11Workspace()
{
    if (m_connection)
        xcb_disconnect(m_connection);
}

QList<xcb_window_t> X11Workspace::rootWindows(xcb_atom_t property) const
{
    const QByteArray bytes = propertyBytes(
        m_connection, requestProperty(m_connection, m_root, property, XCB_ATOM_WINDOW, 4096));
    QList<xcb_window_t> windows;
    const auto *ids = reinterpret_cast<const xcb_window_t *>(bytes.constData());
    for (qsizetype i = 0; i < bytes.size() / qsizetype(sizeof(xcb_window_t)); ++i) {
        if (ids[i] != XCB_WINDOW_NONE)
            windows.append(ids[i]);
    }
    return windows;
}

// All property requests go out before the first reply is read: one round
// trip for any number of windows. A window that vanished meanwhile answers
// with an error, read as empty properties.
QList<RunningApp> X11Workspace::appsForWindows(const QList<xcb_window_t> &windows) const
{
    struct Pending {
        xcb_get_property_cookie_t pid, gtk, kde, wmClass;
    };
    // Text properties come as STRING or UTF8_STRING depending on the toolkit.
    const xcb_atom_t anyType = XCB_GET_PROPERTY_TYPE_ANY;
    QList<Pending> pending;
    for (xcb_window_t window : windows) {
        pending.append({requestProperty(m_connection, window, m_atoms.value("_NET_WM_PID"),
                            XCB_ATOM_CARDINAL, 1),
            requestProperty(m_connection, window, m_atoms.value("_GTK_APPLICATION_ID"), anyType),
            requestProperty(
                m_connection, window, m_atoms.value("_KDE_NET_WM_DESKTOP_FILE"), anyType),
            requestProperty(m_connection, window, XCB_ATOM_WM_CLASS, anyType)});
    }
    QList<RunningApp> apps;
    for (const Pending &p : std::as_const(pending)) {
        const QByteArray pidBytes = propertyBytes(m_connection, p.pid);
        const qint64 pid
            = pidBytes.size() == 4 ? *reinterpret_cast<const uint32_t *>(pidBytes.constData()) : 0;
        WindowIdentity identity;
        identity.gtkApplicationId = QString::fromUtf8(propertyBytes(m_connection, p.gtk));
        identity.kdeDesktopFile = QString::fromUtf8(propertyBytes(m_connection, p.kde));
        // WM_CLASS: instance NUL class NUL.
        const QList<QByteArray> wmClass = propertyBytes(m_connection, p.wmClass).split('\0');
        identity.wmClassInstance = QString::fromLocal8Bit(wmClass.value(0));
        identity.wmClassClass = QString::fromLocal8Bit(wmClass.value(1));

        QString id = m_resolver.appIdForWindow(identity);
        if (id.isEmpty() && pid > 0)
            id = m_resolver.appIdForExecutable(processExecutableName(pid));
        if (id.isEmpty())
            continue;
        QString name = m_resolver.displayName(id);
        if (name.isEmpty())
            name = identity.wmClassClass.isEmpty() ? id : identity.wmClassClass;
        apps.append({id, name, pid});
    }
    return apps;
}

std::optional<RunningApp> X11Workspace::frontmostApplication() const
{
    if (!m_connection)
        return std::nullopt;
    const QList<xcb_window_t> active = rootWindows(m_atoms.value("_NET_ACTIVE_WINDOW"));
    if (active.isEmpty())
        return std::nullopt;
    const QList<RunningApp> apps = appsForWindows({active.constFirst()});
    if (apps.isEmpty())
        return std::nullopt;
    return apps.constFirst();
}

QList<RunningApp> X11Workspace::procApps() const
{
    if (!m_procScannedAt.isValid() || m_procScannedAt.elapsed() >= procRescanMs) {
        m_procApps = scanProcApps(m_resolver);
        m_procScannedAt.start();
    }
    return m_procApps;
}

QList<RunningApp> X11Workspace::runningApplications() const
{
    QList<RunningApp> apps;
    QSet<QString> seen;
    const auto add = [&](const QList<RunningApp> &more) {
        for (const RunningApp &app : more) {
            if (!seen.contains(app.bundleIdentifier)) {
                seen.insert(app.bundleIdentifier);
                apps.append(app);
            }
        }
    };
    if (m_connection)
        add(appsForWindows(rootWindows(m_atoms.value("_NET_CLIENT_LIST"))));
    add(procApps());
    return apps;
}
