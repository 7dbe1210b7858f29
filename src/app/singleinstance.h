#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class QDBusMessage;
class QLockFile;

// Keeps one Farlook per login session, so one engine and one tracker write the
// settings and the history. The first launch owns the session-bus name
// org.farlook.Farlook and answers Activate on /org/farlook/Farlook; a later
// launch finds the name taken, asks the owner to show itself and leaves.
// Besides the name, a lock file in the runtime folder is held: it keeps the
// promise where there is no session bus (the later launch then cannot ask the
// first to show itself).
//
// Built by main() before anything reads or writes settings or history; lives
// for the whole run, and releasing it (destruction) releases the name and the
// lock. Nothing here waits long on the bus: the name is asked for with a
// short timeout (no answer: the lock file decides, and the name is asked for
// again, without waiting, until the bus answers) and released without
// waiting. GUI thread.
class SingleInstance : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.farlook.Farlook")
public:
    enum class Outcome {
        primary, // this process is the one Farlook of the session
        alreadyRunning, // another one runs; it was asked to show itself when reachable
    };

    static inline const QString serviceName = QStringLiteral("org.farlook.Farlook");
    static inline const QString objectPath = QStringLiteral("/org/farlook/Farlook");

    // `bus` may be disconnected (no session bus). `lockFilePath` lies in the
    // user's private runtime folder.
    SingleInstance(
        const QDBusConnection &bus, const QString &lockFilePath, QObject *parent = nullptr);
    ~SingleInstance() override;

    // Decides once; later calls return the first answer.
    Outcome claim();

    // The standard place of the lock file: $XDG_RUNTIME_DIR (Qt's fallback
    // when unset) / org.farlook.Farlook.lock.
    static QString standardLockFilePath();

public Q_SLOTS:
    // D-Bus method: another launch of the same user asks this one to show itself.
    Q_SCRIPTABLE void Activate(const QDBusMessage &message);

Q_SIGNALS:
    void activationRequested();

private:
    bool claimBusName();
    void claimBusNameLater();
    void releaseName();
    bool claimLockFile();
    void askOwnerToShow();

    QDBusConnection m_bus;
    QString m_lockFilePath;
    std::unique_ptr<QLockFile> m_lock;
    bool m_ownsName = false;
    std::optional<Outcome> m_outcome;
};
