#include "platform/linux/portal-appearance/portalcolorscheme.h"

#include "platform/linux/dbus-names/busnameowner.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcColorScheme, "org.farlook.Farlook.ColorScheme")

namespace
{
const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearanceNamespace = QStringLiteral("org.freedesktop.appearance");
const QString colorSchemeKey = QStringLiteral("color-scheme");

// The portal's Read wraps the value in a second variant (its newer ReadOne does not);
// unwrap however many layers arrive.
QVariant unwrapped(QVariant value)
{
    while (value.metaType() == QMetaType::fromType<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}
} // namespace

PortalColorScheme::PortalColorScheme(const QDBusConnection &bus, QObject *parent)
    : ColorSchemeSource(parent)
    , m_bus(bus)
{
    if (!m_bus.isConnected()) {
        qCDebug(lcColorScheme) << "no session bus; the desktop's colour scheme is unknown";
        return;
    }
    follow();
}

void PortalColorScheme::follow()
{
    // QtDBus (6.4) refuses to connect a slot taking a QDBusVariant until that type is
    // registered with the meta-type system; a process that has not used it yet (the
    // app, unlike a test) would silently never hear of a change.
    qRegisterMetaType<QDBusVariant>();
    // Without the portal's name, which would make QtDBus look its owner up with a
    // blocking call; onSettingChanged accepts only the portal's current owner, never
    // another peer that emits the same signal.
    m_portalOwner = new BusNameOwner(portalService, m_bus, this);
    const bool connected
        = m_bus.connect(QString(), portalPath, settingsInterface, QStringLiteral("SettingChanged"),
            this, SLOT(onSettingChanged(QString, QString, QDBusVariant, QDBusMessage)));
    if (!connected)
        qCWarning(lcColorScheme) << "cannot follow the portal's colour scheme:"
                                 << m_bus.lastError().message();

    QDBusMessage read = QDBusMessage::createMethodCall(
        portalService, portalPath, settingsInterface, QStringLiteral("Read"));
    read << appearanceNamespace << colorSchemeKey;
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(read), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, &PortalColorScheme::onReadFinished);
}

void PortalColorScheme::onReadFinished(QDBusPendingCallWatcher *watcher)
{
    watcher->deleteLater();
    QDBusPendingReply<QDBusVariant> reply = *watcher;
    if (reply.isError()) {
        qCDebug(lcColorScheme) << "portal colour scheme unavailable:" << reply.error().message();
        return;
    }
    apply(reply.argumentAt(0));
}

void PortalColorScheme::onSettingChanged(const QString &nameSpace, const QString &key,
    const QDBusVariant &value, const QDBusMessage &message)
{
    if (!m_portalOwner || !m_portalOwner->isOwner(message.service()))
        return;
    if (nameSpace != appearanceNamespace || key != colorSchemeKey)
        return;
    apply(value.variant());
}

void PortalColorScheme::apply(const QVariant &value)
{
    const QVariant plain = unwrapped(value);
    // The portal sends a uint32; a signed integer is taken too, text or anything else not.
    const bool integral = plain.metaType() == QMetaType::fromType<uint>()
        || plain.metaType() == QMetaType::fromType<int>();
    const qint64 raw = integral ? plain.toLongLong() : -1;
    const bool known = raw >= 0 && raw <= 2;
    if (!known)
        qCDebug(lcColorScheme) << "ignoring unknown colour scheme value" << plain;
    const Scheme scheme = known ? Scheme(int(raw)) : Scheme::NoPreference;
    if (scheme == m_scheme)
        return;
    m_scheme = scheme;
    emit schemeChanged();
}
