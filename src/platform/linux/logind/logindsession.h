#pragma once

#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QDBusMessage;

inline constexpr char logindService[] = "org.freedesktop.login1";
inline constexpr char logindManagerPath[] = "/org/freedesktop/login1";
inline constexpr char logindManagerInterface[] = "org.freedesktop.login1.Manager";
inline constexpr char logindSessionInterface[] = "org.freedesktop.login1.Session";
inline constexpr int logindCallTimeoutMs = 2000;

// Finds the logind session this process belongs to, as an object path on the
// given (system) bus: the session named by `sessionId` (normally
// $XDG_SESSION_ID) through Manager.GetSession, else the session of our pid
// (GetSessionByPID), else the user's display session (User.Display). Every
// call is asynchronous, so a logind that hangs delays the answer, never the
// caller. Looked up once, on first need, and shared by the session events and
// the screen locker, so both find the same session. Owned by the composition
// root; GUI thread.
class LogindSession : public QObject
{
    Q_OBJECT
public:
    LogindSession(
        const QDBusConnection &systemBus, const QString &sessionId, QObject *parent = nullptr);

    const QDBusConnection &bus() const { return m_bus; }

    // Calls `found` with the session's path, empty when logind is absent or
    // knows no session for us: at once when known, else when the lookup ends
    // (an empty answer is not kept: the next find() looks again). Nothing is
    // called once `context` is gone.
    void find(QObject *context, std::function<void(const QString &path)> found);
    // Forgets the answer (the session ended); the next find() looks again.
    void forget();

    // Calls `onReply` with the reply of `call` once it arrives, unless
    // `context` is gone by then.
    static void callAsync(const QDBusConnection &bus, const QDBusMessage &call, QObject *context,
        std::function<void(const QDBusMessage &)> onReply);

private:
    struct Waiter {
        QPointer<QObject> context;
        std::function<void(const QString &)> found;
    };

    void lookUp();
    void tryManager(const QString &method, const QVariant &argument, std::function<void()> next);
    void tryUserDisplay();
    void readDisplay(const QString &userPath);
    void finish(const QString &path);

    QDBusConnection m_bus;
    QString m_sessionId;
    std::optional<QString> m_path;
    bool m_lookingUp = false;
    // Bumped by forget(): answers of an older lookup are dropped.
    quint64 m_generation = 0;
    QList<Waiter> m_waiters;
};
