#pragma once

#include "app/tray/statusnotifiertypes.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QString>

class QDBusServiceWatcher;

// Our own StatusNotifierItem on the session bus (org.kde.StatusNotifierItem
// with the AppIndicator label extension), for what Qt's tray cannot do: a
// text label beside the icon and icon images at the sizes hosts pick from.
// It owns the bus name org.kde.StatusNotifierItem-<pid>-1 and the object
// /StatusNotifierItem, registers with the StatusNotifierWatcher, and does so
// again whenever a watcher (re)appears, as when the panel restarts. It has no
// D-Bus menu: the host's context request arrives as contextMenuRequested. It
// looks up which program the host is once registered, for GNOME Shell's way
// with clicks (see the adaptor's Activate). Owned by StatusItem; main thread.
class StatusNotifierItem : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *watcherService = "org.kde.StatusNotifierWatcher";
    static constexpr const char *itemInterface = "org.kde.StatusNotifierItem";
    // GIO's "operation was cancelled" as GDBus sends it over the bus.
    static constexpr const char *cancelledError
        = "org.gtk.GDBus.UnmappedGError.Quark._g_2dio_2derror_2dquark.Code19";

    explicit StatusNotifierItem(const QDBusConnection &bus, QObject *parent = nullptr);
    ~StatusNotifierItem() override;

    // Whether a watcher accepted the item (and so a host shows it).
    bool isRegistered() const { return m_registered; }
    QDBusConnection bus() const { return m_bus; }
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
    // under the "Farlook" title; tells hosts of each only when it changed,
    // both in one wakeup of the bus thread.
    void setTexts(const QString &countdown, const QString &toolTipText);

    const SniPixmaps &iconPixmaps() const { return m_pixmaps; }
    QString accessibleDescription() const { return m_accessibleDescription; }
    QString label() const { return m_label; }
    SniToolTip toolTip() const;

    // The widest countdown, so hosts reserve a label width that never jumps.
    static QString labelGuide() { return QStringLiteral("00:00"); }

    // Called by the adaptor for the host's requests; `at` is where the host
    // says it happened, in screen coordinates (often 0,0).
    void hostActivated(QPoint at) { Q_EMIT activateRequested(at); }
    void hostSecondaryActivated(QPoint at) { Q_EMIT secondaryActivateRequested(at); }
    void hostContextMenu(QPoint at) { Q_EMIT contextMenuRequested(at); }

Q_SIGNALS:
    void activateRequested(QPoint at);
    void secondaryActivateRequested(QPoint at);
    void contextMenuRequested(QPoint at);
    void registeredChanged();

    // Relayed to the bus by the adaptor.
    void iconChanged();

private:
    void registerWithWatcher();
    void identifyHost(const QString &watcherOwner);
    void setRegistered(bool registered);
    void sendTogether(const QList<QDBusMessage> &messages);

    QDBusConnection m_bus;
    QString m_serviceName;
    QDBusServiceWatcher *m_watcher;
    SniPixmaps m_pixmaps;
    QString m_accessibleDescription;
    QString m_label;
    QString m_toolTipText;
    bool m_registered = false;
    QString m_singleClickHost; // unique bus name, or empty
};
