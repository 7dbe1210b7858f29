#pragma once

#include <QDBusConnection>
#include <QObject>

class QDBusPendingCallWatcher;
class QDBusVariant;

// The desktop's light/dark preference as the XDG desktop portal publishes it
// (org.freedesktop.portal.Settings, namespace "org.freedesktop.appearance", key
// "color-scheme"), read once at construction and then followed through the portal's
// SettingChanged signal. Only messages from the portal's own bus name are accepted.
// Owned by Theme; lives on the GUI thread. Without a bus or a portal the scheme stays
// NoPreference, which is logged once at debug level.
class PortalColorScheme : public QObject
{
    Q_OBJECT
public:
    // The portal's own numbering: 0 no preference, 1 prefer dark, 2 prefer light.
    enum class Scheme { NoPreference = 0, PreferDark = 1, PreferLight = 2 };

    explicit PortalColorScheme(const QDBusConnection &bus, QObject *parent = nullptr);

    Scheme scheme() const { return m_scheme; }

signals:
    void schemeChanged();

private slots:
    void onSettingChanged(const QString &nameSpace, const QString &key, const QDBusVariant &value);

private:
    void onReadFinished(QDBusPendingCallWatcher *watcher);
    void apply(const QVariant &value);

    QDBusConnection m_bus;
    Scheme m_scheme = Scheme::NoPreference;
};
