#pragma once

#include "platform/colorschemesource.h"

#include <QDBusConnection>

class BusNameOwner;
class QDBusMessage;
class QDBusPendingCallWatcher;
class QDBusVariant;

// The desktop's light/dark preference as the XDG desktop portal publishes it
// (org.freedesktop.portal.Settings, namespace "org.freedesktop.appearance", key
// "color-scheme"), read once at construction and then followed through the portal's
// SettingChanged signal. Only messages from the portal's own bus name are accepted.
// Owned by the composition root; lives on the GUI thread. Without a bus or a portal the scheme
// stays NoPreference, which is logged once at debug level.
class PortalColorScheme final : public ColorSchemeSource
{
    Q_OBJECT
public:
    explicit PortalColorScheme(const QDBusConnection &bus, QObject *parent = nullptr);

    Scheme scheme() const override { return m_scheme; }

private slots:
    void onSettingChanged(const QString &nameSpace, const QString &key, const QDBusVariant &value,
        const QDBusMessage &message);

private:
    void follow();
    void onReadFinished(QDBusPendingCallWatcher *watcher);
    void apply(const QVariant &value);

    QDBusConnection m_bus;
    BusNameOwner *m_portalOwner = nullptr;
    Scheme m_scheme = Scheme::NoPreference;
};
