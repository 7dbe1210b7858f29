#pragma once

#include <QDBusConnection>
#include <QString>

// Finds the logind session this process belongs to, as an object path on the
// given (system) bus: the session named by `sessionId` (normally
// $XDG_SESSION_ID) through Manager.GetSession, else the session of our pid
// (GetSessionByPID), else the user's display session (User.Display). Empty
// when logind is absent or knows no session for us. Blocking, bounded by a
// short timeout per call; meant for start-up.
QString resolveLogindSession(const QDBusConnection &systemBus, const QString &sessionId);

inline constexpr char logindService[] = "org.freedesktop.login1";
inline constexpr char logindManagerPath[] = "/org/freedesktop/login1";
inline constexpr char logindManagerInterface[] = "org.freedesktop.login1.Manager";
inline constexpr char logindSessionInterface[] = "org.freedesktop.login1.Session";
inline constexpr int logindCallTimeoutMs = 2000;
