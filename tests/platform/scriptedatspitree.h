#pragma once

#include "peerprocess.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A private D-Bus session bus (dbus-daemon, without service activation so no
// real accessibility bus is launched) with tests/support's
// scripted-atspi-tree.py serving an AT-SPI tree on it. Both processes are
// started by the constructor and killed by the destructor.
class ScriptedAtspiTree
{
public:
    // No tree arguments: the bus alone.
    explicit ScriptedAtspiTree(const QStringList &treeArguments);
    ~ScriptedAtspiTree();

    bool isReady() const { return m_treePid > 0; }
    bool hasBus() const { return !m_address.isEmpty(); }
    QString busAddress() const { return m_address; }
    // The process the tree's browser application belongs to.
    qint64 browserPid() const { return m_treePid; }

private:
    QTemporaryDir m_configDir;
    PeerProcess m_bus;
    PeerProcess m_tree;
    QString m_address;
    qint64 m_treePid = 0;
};
