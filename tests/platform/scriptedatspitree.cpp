#include "scriptedatspitree.h"

#include <QFile>
#include <QProcessEnvironment>

namespace
{
// Starting a process and reading its first line is waiting on a real peer,
// not a sleep; the bound only keeps a broken set-up from hanging the run.
constexpr int startupMs = 15000;

const char busConfig[]
    = R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";
} // namespace

ScriptedAtspiTree::ScriptedAtspiTree(const QStringList &treeArguments)
{
    const QString configPath = m_configDir.filePath(QStringLiteral("session.conf"));
    QFile config(configPath);
    if (!config.open(QIODevice::WriteOnly) || config.write(busConfig) < 0)
        return;
    config.close();
    if (!m_bus.start(QStringLiteral("dbus-daemon"),
            {QStringLiteral("--config-file=") + configPath, QStringLiteral("--nofork"),
                QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")})) {
        return;
    }
    QProcess &bus = m_bus.process();
    while (!bus.canReadLine() && bus.waitForReadyRead(startupMs)) { }
    m_address = QString::fromUtf8(bus.readLine()).trimmed();
    if (m_address.isEmpty() || treeArguments.isEmpty())
        return;

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
    QProcess &tree = m_tree.process();
    tree.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Debian's python3, which has the dbus and gi modules.
    const QString script = QStringLiteral(FARLOOK_TESTS_SUPPORT_DIR "/scripted-atspi-tree.py");
    if (!m_tree.start(QStringLiteral("/usr/bin/python3"), QStringList {script} + treeArguments,
            environment)) {
        return;
    }
    while (!tree.canReadLine() && tree.waitForReadyRead(startupMs)) { }
    const QString line = QString::fromUtf8(tree.readLine()).trimmed();
    if (line.startsWith(QLatin1String("ready ")))
        m_treePid = line.mid(6).toLongLong();
}

ScriptedAtspiTree::~ScriptedAtspiTree()
{
    m_tree.stop();
    m_bus.stop();
}
