/*
 * Shows the application's tray icon as a StatusNotifierItem when the session bus has a watcher, or
 * else as Qt's XEmbed QSystemTrayIcon, and reports clicks from either as one activated signal. The
 * constructor starts watching the watcher's name and asks the bus driver whether it already has an
 * owner. A watcher that registers later still switches to the StatusNotifierItem, removing the Qt
 * icon. display() keeps the last face, text and tool tip, so whichever backend comes up later gets
 * them at once through pushIcon and pushText. Tool-tip covers are bit flags, and the tool tip is
 * withheld while any is set.
 */
#include "app/tray/statusitem.h"

#include "app/tray/statusnotifieritem.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QIcon>
#include <QLoggingCategory>
#include <QPixmap>

#include <algorithm>

namespace
{
Q_LOGGING_CATEGORY(lcStatusIcon, "org.farlook.Farlook.StatusItem")
} // namespace

namespace
{
// How long the watcher's presence is waited for; asked again at once, for
// twice as long, while the bus does not answer (one question is always
// pending, so its answer comes as soon as the bus runs again).
constexpr int kFirstWatcherTimeoutMs = 1000;
constexpr int kLongestWatcherTimeoutMs = 16000;
} // namespace

StatusItem::StatusItem(const QDBusConnection &bus, QObject *parent)
    : QObject(parent)
    , m_bus(bus)
{
    // Without a connected bus there is no watcher to ask, so the XEmbed tray is used at once and
    // never replaced.
    if (m_bus.isConnected()) {
        watchForWatcher();
    } else {
        qCInfo(lcStatusIcon) << "no session bus; using the XEmbed tray";
        useQtTray();
    }
}

void StatusItem::watchForWatcher()
{
    // A watcher through the bus driver's NameOwnerChanged, which QtDBus
    // follows without a blocking call.
    m_watcher = new QDBusServiceWatcher(QString::fromLatin1(StatusNotifierItem::watcherService),
        m_bus, QDBusServiceWatcher::WatchForRegistration, this);
    // Catches a watcher that starts after the first answer said there was none, even once the Qt
    // tray is up.
    connect(m_watcher, &QDBusServiceWatcher::serviceRegistered, this,
        &StatusItem::useStatusNotifierItem);
    askForWatcher(kFirstWatcherTimeoutMs);
}

void StatusItem::askForWatcher(int timeoutMs)
{
    QDBusMessage ask = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
        QStringLiteral("/org/freedesktop/DBus"), QStringLiteral("org.freedesktop.DBus"),
        QStringLiteral("NameHasOwner"));
    ask << QString::fromLatin1(StatusNotifierItem::watcherService);
    // The call is asynchronous, so a silent bus does not block the event loop; the pending watcher
    // deletes itself once it finishes.
    auto *pending = new QDBusPendingCallWatcher(m_bus.asyncCall(ask, timeoutMs), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this, pending, timeoutMs] {
        pending->deleteLater();
        // Once the StatusNotifierItem exists, a late answer changes nothing.
        if (m_sni)
            return;
        const QDBusPendingReply<bool> reply = *pending;
        const QDBusError::ErrorType error
            = reply.isError() ? reply.error().type() : QDBusError::NoError;
        // No answer in time: it asks again with the timeout doubled up to the cap (1000, 2000,
        // 4000, 8000, then 16000 ms for every retry after) and logs the wait only once.
        if (error == QDBusError::NoReply || error == QDBusError::Timeout) {
            if (!m_saidSilent)
                qCInfo(lcStatusIcon) << "the session bus does not answer; the tray item waits";
            m_saidSilent = true;
            askForWatcher(std::min(timeoutMs * 2, kLongestWatcherTimeoutMs));
            return;
        }
        if (error == QDBusError::NoError && reply.value()) {
            useStatusNotifierItem();
        } else if (!m_tray) {
            qCInfo(lcStatusIcon) << "no StatusNotifierWatcher; using the XEmbed tray";
            useQtTray();
        }
    });
}

StatusItem::~StatusItem() = default;

void StatusItem::useStatusNotifierItem()
{
    if (m_sni)
        return;
    // The item gets the current withheld state first, since covers may have been set before it
    // existed.
    m_sni = new StatusNotifierItem(this);
    m_sni->setToolTipWithheld(m_toolTipWithheld);
    connect(m_sni, &StatusNotifierItem::registeredChanged, this, &StatusItem::shownByHostChanged);
    // Activation, context menu and middle click all come out as activated with the host's point,
    // using QSystemTrayIcon's reasons so callers treat both backends alike.
    connect(m_sni, &StatusNotifierItem::activateRequested, this,
        [this](QPoint at) { Q_EMIT activated(QSystemTrayIcon::Trigger, at); });
    connect(m_sni, &StatusNotifierItem::contextMenuRequested, this,
        [this](QPoint at) { Q_EMIT activated(QSystemTrayIcon::Context, at); });
    connect(m_sni, &StatusNotifierItem::secondaryActivateRequested, this,
        [this](QPoint at) { Q_EMIT activated(QSystemTrayIcon::MiddleClick, at); });
    if (m_tray) {
        // Qt's icon would register a second item with the new watcher.
        m_tray->hide();
        m_tray->deleteLater();
        m_tray = nullptr;
    }
    // Only once display() has given a face; before that there is nothing to push.
    if (m_hasFace) {
        pushIcon();
        pushText();
    }
    // Emitted here as well as on registeredChanged, because isShownByHost now reads the new item.
    Q_EMIT shownByHostChanged();
}

void StatusItem::useQtTray()
{
    m_tray = new QSystemTrayIcon(this);
    // XEmbed hosts forward the click itself; the pointer is where it was.
    connect(m_tray, &QSystemTrayIcon::activated, this,
        [this](QSystemTrayIcon::ActivationReason reason) { Q_EMIT activated(reason, QPoint()); });
    if (m_hasFace) {
        pushIcon();
        pushText();
    }
}

bool StatusItem::isShownByHost() const
{
    if (m_sni)
        return m_sni->isRegistered();
    // For the Qt tray, shown means made visible by pushIcon while a system tray is available.
    return m_tray && m_tray->isVisible() && QSystemTrayIcon::isSystemTrayAvailable();
}

void StatusItem::display(StatusItemIcon::Symbol symbol, const QString &countdown, double phaseTotal,
    const QString &toolTip)
{
    // The pictures are rebuilt only when the face differs or none was set yet; m_iconUpdates
    // counts those rebuilds.
    const StatusItemIcon::Face face = StatusItemIcon::face(symbol, countdown, phaseTotal);
    if (!m_hasFace || face != m_face) {
        m_face = face;
        m_hasFace = true;
        m_accessibleDescription = StatusItemIcon::accessibleDescription(m_face);
        m_images = m_pictures.pictures(m_face);
        ++m_iconUpdates;
        pushIcon();
    }
    // Compared apart from the face, so a text or tool-tip change alone does not rebuild the
    // pictures.
    if (countdown != m_text || toolTip != m_toolTip) {
        m_text = countdown;
        m_toolTip = toolTip;
        pushText();
    }
}

void StatusItem::pushIcon()
{
    if (m_sni) {
        SniPixmaps pixmaps;
        // Each picture becomes one size of the icon: SniPixmaps for the StatusNotifierItem,
        // pixmaps of one QIcon for Qt.
        for (const QImage &image : std::as_const(m_images))
            pixmaps.append(SniPixmap::fromImage(image));
        m_sni->setIcon(pixmaps, m_accessibleDescription);
    }
    if (m_tray) {
        QIcon icon;
        for (const QImage &image : std::as_const(m_images))
            icon.addPixmap(QPixmap::fromImage(image));
        m_tray->setIcon(icon);
        // The Qt icon is first shown here, so it does not appear before it has a face.
        if (!m_tray->isVisible())
            m_tray->show();
    }
}

void StatusItem::setToolTipWithheld(ToolTipCover cover, bool shown)
{
    // Each cover is one bit, so the tool tip stays withheld until every set cover is cleared; two
    // covers shown and then one hidden still withholds it.
    if (shown)
        m_toolTipCovers |= int(cover);
    else
        m_toolTipCovers &= ~int(cover);
    const bool withheld = m_toolTipCovers != 0;
    if (withheld == m_toolTipWithheld)
        return;
    m_toolTipWithheld = withheld;
    if (m_sni)
        m_sni->setToolTipWithheld(withheld);
    // The StatusNotifierItem was told above; the Qt tray needs its tool tip replaced.
    if (m_tray)
        pushText();
}

void StatusItem::pushText()
{
    if (m_sni) {
        m_sni->setTexts(m_text, m_toolTip);
    }
    if (m_tray) {
        // An empty tool tip falls back to the countdown text, and withholding replaces either with
        // an empty string.
        const QString toolTip = m_toolTip.isEmpty() ? m_text : m_toolTip;
        m_tray->setToolTip(m_toolTipWithheld ? QString() : toolTip);
    }
}
