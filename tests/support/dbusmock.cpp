/*
 * Runs python3 -m dbusmock with a template on a private bus, drives it through its control
 * interface, and reads the log file of the calls it received. The constructor sets the session or
 * system bus address to the private bus, starts the process and waits for the bus name. isReady()
 * is true only if both succeed.
 */
#include "dbusmock.h"

#include <QDBusVariant>
#include <QFile>

DBusMock::DBusMock(
    const PrivateBus &bus, Role role, const QString &templateName, const QString &busName)
    : m_bus(bus)
    , m_busName(busName)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The variable chosen by role makes the mock join the private bus rather than the host's.
    env.insert(role == Role::SystemBus ? "DBUS_SYSTEM_BUS_ADDRESS" : "DBUS_SESSION_BUS_ADDRESS",
        bus.address());
    QStringList args {"-m", "dbusmock", role == Role::SystemBus ? "--system" : "--session",
        "--template", templateName, "-l", m_dir.filePath("calls.log")};
    // Debian's python3 carries the dbusmock and gi modules, whatever python3 is on PATH.
    m_ready = m_process.start(QStringLiteral("/usr/bin/python3"), args, env)
        && bus.waitForService(busName);
}

QDBusMessage DBusMock::control(
    const QString &path, const QString &method, const QVariantList &args) const
{
    // Each control call uses a connection named test-mock-control and blocks for up to 10 seconds.
    QDBusConnection connection = m_bus.connect(QStringLiteral("test-mock-control"));
    QDBusMessage call = QDBusMessage::createMethodCall(
        m_busName, path, QStringLiteral("org.freedesktop.DBus.Mock"), method);
    call.setArguments(args);
    return connection.call(call, QDBus::Block, 10'000);
}

bool DBusMock::emitSignal(const QString &path, const QString &interface, const QString &signal,
    const QString &signature, const QVariantList &args) const
{
    QVariantList wrapped;
    // Each argument is wrapped in QDBusVariant so that the list is sent as an array of variants.
    for (const QVariant &arg : args)
        wrapped.append(QVariant::fromValue(QDBusVariant(arg)));
    const QDBusMessage reply
        = control(path, QStringLiteral("EmitSignal"), {interface, signal, signature, wrapped});
    // Gives true only for a method reply; an error reply or a timeout gives false.
    return reply.type() == QDBusMessage::ReplyMessage;
}

QStringList DBusMock::calls(const QString &method) const
{
    QFile log(m_dir.filePath("calls.log"));
    // No log file yet, for example before any call, gives an empty list.
    if (!log.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList found;
    // The method name is enclosed in spaces and each line is padded with one, so the match is a
    // whole word even at the end of a line: " Inhibit " does not match a line naming UnInhibit.
    const QString needle = QLatin1Char(' ') + method + QLatin1Char(' ');
    for (const QString &line : QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        if ((line + QLatin1Char(' ')).contains(needle))
            found.append(line);
    }
    return found;
}
