#pragma once

#include "app/tray/sdbusconnection.h"
#include "app/tray/statusnotifiertypes.h"
#include "app/tray/trayhost.h"

#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>

class QTimer;

// Our own StatusNotifierItem on the session bus (org.kde.StatusNotifierItem
// with the AppIndicator label extension), for what Qt's tray cannot do: a
// text label beside the icon and icon images at the sizes hosts pick from.
// It exports the object /StatusNotifierItem, registers it with the
// StatusNotifierWatcher under the connection's unique name once it has a
// face (the first setIcon) and the bus has answered, and does so again
// whenever a watcher (re)appears, as when the panel restarts. Nothing here
// waits on the bus: every call is asynchronous. It has no D-Bus menu: the
// host's context request arrives as contextMenuRequested. It looks up which
// program the host is once registered (TrayHost), for GNOME Shell's way with
// clicks and for the texts the host shows.
//
// No well-known name (org.kde.StatusNotifierItem-<pid>-<n>): GNOME Shell's
// AppIndicator extension watches an item's well-known name and, at the
// watch's first notice, drops the item's Id and Menu it has read; for an item
// without a menu it then reads them again and compares the answer with the
// dropped value, which throws ("Argument two may not be null"), and it
// removes the item. An item known by its unique name is not watched so.
//
// It talks over a connection of its own served on this thread's event loop
// (SdBusConnection), so the label's change each second is written here and
// then, instead of waking a bus thread as QtDBus would. Owned by StatusItem;
// main thread.
class StatusNotifierItem : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *watcherService = "org.kde.StatusNotifierWatcher";
    static constexpr const char *itemInterface = "org.kde.StatusNotifierItem";
    static constexpr const char *itemPath = "/StatusNotifierItem";
    // GIO's "operation was cancelled" as GDBus sends it over the bus.
    static constexpr const char *cancelledError
        = "org.gtk.GDBus.UnmappedGError.Quark._g_2dio_2derror_2dquark.Code19";

    // On the session bus (DBUS_SESSION_BUS_ADDRESS).
    explicit StatusNotifierItem(QObject *parent = nullptr);
    // On the bus at the D-Bus `busAddress`; the session bus when empty.
    explicit StatusNotifierItem(const QString &busAddress, QObject *parent = nullptr);
    ~StatusNotifierItem() override;

    // Whether a watcher accepted the item (and so a host shows it).
    bool isRegistered() const { return m_registered; }
    // The item's own connection (not connected when the bus is out of reach).
    SdBusConnection &connection() { return m_connection; }
    // The name hosts reach the item by: the connection's unique name, known
    // once the bus has answered; empty before.
    QString serviceName() const { return m_serviceName; }
    // Whether `sender`, the caller of Activate, is GNOME Shell, whose
    // AppIndicator extension stops sending Activate on single clicks once
    // one has been answered.
    bool isSingleClickHost(const QString &sender) const
    {
        return !m_singleClickHost.isEmpty() && sender == m_singleClickHost;
    }

    // Replaces the icon images and the words a screen reader says for them,
    // and tells hosts (NewIcon).
    void setIcon(const SniPixmaps &pixmaps, const QString &accessibleDescription);
    // The countdown text (the label beside the icon) and the tooltip's line
    // under the "Farlook" title; tells the host of each only when it changed,
    // and not of one it is known not to show (TrayHost): the properties
    // always hold both.
    //
    // A host reads a new icon some time after NewIcon (GNOME Shell gathers
    // signals for 100 ms, then asks, then converts the pixels), while the
    // label comes with its signal and shows at once: told together, the new
    // label stood about 200 ms beside the icon of the second before. So a
    // label that changes with the icon is announced once the host has read
    // the new icon, or after labelHoldMs if it does not.
    void setTexts(const QString &countdown, const QString &toolTipText);
    static constexpr int labelHoldMs = 700;
    // A host read the icon's images (from the property getter).
    void iconRead();
    // While the popover is open the item offers a host that shows tooltips
    // nothing to show there: such a host (XFCE's panel) shows its tooltip
    // again under a resting pointer each time it changes, over the popover's
    // header. The title, the tooltip and the icon's descriptions then read
    // empty, since the panel falls back on each of them in turn, and the host
    // is told once when this starts and once when it ends; the texts' changes
    // in between are kept, not announced. A host that shows no tooltip
    // (GNOME Shell, which names the item by the icon's description) keeps
    // every text.
    void setToolTipWithheld(bool withheld);

    const SniPixmaps &iconPixmaps() const { return m_pixmaps; }
    // The properties as hosts read them now.
    QString title() const;
    QString accessibleDescription() const;
    QString label() const { return m_label; }
    SniToolTip toolTip() const;

    // The widest countdown, so hosts reserve a label width that never jumps.
    static QString labelGuide() { return QStringLiteral("00:00"); }

    // Called for the host's requests from within the bus's dispatch; `at`
    // is where the host says it happened, in screen coordinates (often
    // 0,0). The signals follow from the event loop, so their receivers may
    // run one of their own.
    void hostActivated(QPoint at);
    void hostSecondaryActivated(QPoint at);
    void hostContextMenu(QPoint at);

Q_SIGNALS:
    void activateRequested(QPoint at);
    void secondaryActivateRequested(QPoint at);
    void contextMenuRequested(QPoint at);
    void registeredChanged();

    // The icon changed (hosts were sent NewIcon).
    void iconChanged();

private:
    // The sd-bus callbacks of the calls and the match below.
    struct BusCallbacks;
    friend struct BusCallbacks;

    void exportItem();
    void registerWithWatcher();
    void becomeReachable();
    void identifyHost(const QString &watcherOwner);
    void setRegistered(bool registered);
    bool withholdsToolTip() const { return m_toolTipWithheld && m_host.showsToolTip; }
    void announceLabel();
    void releaseHeldLabel();
    void emitSignal(const char *member, const QStringList &texts = {});
    void dropSlots();

    // Declared first, so the slots below go before it.
    SdBusConnection m_connection;
    SdBusSlot m_object;
    SdBusSlot m_watcherWatch;
    SdBusSlot m_registerCall;
    SdBusSlot m_hostCall;
    QString m_serviceName;
    SniPixmaps m_pixmaps;
    QString m_accessibleDescription;
    QString m_label;
    QString m_toolTipText;
    bool m_toolTipWithheld = false;
    bool m_iconUnread = false; // NewIcon sent, the images not read since
    bool m_labelHeld = false; // a label change waits for that read
    QTimer *m_labelHold;
    bool m_registered = false;
    TrayHost m_host; // what the watcher's owner shows of the item
    QString m_hostCandidate; // the watcher's owner being identified
    QString m_singleClickHost; // unique bus name, or empty
};
