#pragma once

#include "platform/workspace.h"

#include <QList>
#include <QString>

class DesktopEntryResolver;

// The user's processes that are installed applications: every process of the
// current user in `procRoot` (normally /proc) whose executable (or, for
// scripts run by an interpreter, its command name) resolves to a desktop
// entry. One entry per app id, oldest process first. Reads only files of our
// own processes; others are skipped.
QList<RunningApp> scanProcApps(
    const DesktopEntryResolver &resolver, const QString &procRoot = QStringLiteral("/proc"));

// The file name of process `pid`'s executable, empty when unreadable.
QString processExecutableName(qint64 pid, const QString &procRoot = QStringLiteral("/proc"));
