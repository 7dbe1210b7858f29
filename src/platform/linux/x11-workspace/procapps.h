#pragma once

#include "platform/workspace.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>
#include <sys/types.h>

class DesktopEntryResolver;

// The user's processes that are installed applications: every process of the
// current user in `procRoot` (normally /proc) whose executable (or, for
// scripts run by an interpreter, its command name) resolves to a desktop
// entry. One entry per app id, oldest process first. A process that shows
// another login session of the same user (an XDG_SESSION_ID in its
// environment other than ours) runs elsewhere and is no app here; one that
// shows none (started by the user's service manager, or unreadable) counts.
//
// A look lists `procRoot` and reads only the processes it has not seen. A
// process is known by its pid and the inode of its directory entry, which
// the listing gives for free: a pid taken by a new process shows a new inode
// and is read again (its start time orders it among the others). A process of
// ours that was no app is read once more at the next look, in case it was
// caught before it exec'd the app. Reads only files of our own
// processes; others are remembered as not ours. Not thread-safe; owned by its workspace.
//
// Listing /proc costs the kernel a walk over every task, so a look first
// reads the last pid handed out (from `procRoot`/loadavg). While it has not
// moved no process has started: the look then only checks that the apps it
// knows still run and reads the processes it still had to name, and every
// fullLookEvery-th look (every five minutes at the workspace's pace) lists
// all the same.
class ProcApps
{
public:
    // `session`: our login session's id (XDG_SESSION_ID), empty when unknown:
    // then every process of the user counts.
    explicit ProcApps(const DesktopEntryResolver &resolver,
        QString procRoot = QStringLiteral("/proc"), QByteArray session = {});

    // `knownByPid`: processes already identified by a window; they are
    // neither read nor listed here.
    QList<RunningApp> look(const QHash<qint64, RunningApp> &knownByPid = {});

    // How many processes the last look had to read; 0 when nothing started.
    int processesReadAtLastLook() const { return m_readAtLastLook; }
    // Whether the last look listed `procRoot`.
    bool listedAtLastLook() const { return m_listedAtLastLook; }

    static constexpr int fullLookEvery = 60;

private:
    struct Process {
        quint64 inode = 0;
        quint64 startTime = 0;
        std::optional<RunningApp> app; // empty: not ours, or not an app
        // Read at two looks in a row: a process caught between fork and exec
        // (a shell or launcher about to become the app) is named at the second.
        bool settled = false;
        quint64 listing = 0; // the last listing that found it
    };

    std::optional<Process> read(qint64 pid, quint64 inode) const;
    // Brings m_processes up to date from a listing of `procRoot`.
    void listAndRead(const QHash<qint64, RunningApp> &knownByPid);
    // Brings m_processes up to date when none started since the last look.
    void recheck(const QHash<qint64, RunningApp> &knownByPid);
    std::optional<qint64> lastPid() const;
    // One entry per app id, oldest process first.
    QList<RunningApp> ordered() const;

    const DesktopEntryResolver &m_resolver;
    QString m_procRoot;
    QByteArray m_encodedRoot; // m_procRoot in the file system's encoding
    QByteArray m_session;
    uid_t m_uid; // read once: every look compares each new process's owner with it
    QHash<qint64, Process> m_processes;
    // What the last look was told windows named, so a pid whose window has
    // gone is read at the next look even when nothing started.
    QSet<qint64> m_namedByWindows;
    std::optional<qint64> m_lastPid;
    int m_looksSinceListing = 0;
    quint64 m_listings = 0;
    int m_readAtLastLook = 0;
    bool m_listedAtLastLook = false;
};

// The file name of process `pid`'s executable, empty when unreadable.
QString processExecutableName(qint64 pid, const QString &procRoot = QStringLiteral("/proc"));
