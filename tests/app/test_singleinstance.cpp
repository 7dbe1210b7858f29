// SingleInstance against a private session bus, and without one. The later
// launch claims from its own thread, as a second process would: asking the
// first to show itself must be answered by the first's event loop.
#include "app/singleinstance.h"
#include "privatebus.h"

#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

#include <unistd.h>

#include <memory>

namespace
{

using Outcome = SingleInstance::Outcome;

// Claims with a fresh SingleInstance in another thread (released at once),
// running this thread's event loop meanwhile.
Outcome claimElsewhere(const QDBusConnection &bus, const QString &lockFile)
{
    Outcome outcome = Outcome::primary;
    std::unique_ptr<QThread> thread(QThread::create([&] {
        SingleInstance later(bus, lockFile);
        outcome = later.claim();
    }));
    thread->start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return thread->isFinished(); }, 10'000));
    thread->wait();
    return outcome;
}

TEST(SingleInstance, TheSessionBusNameKeepsOneAndTheLaterAsksItToShow)
{
    PrivateBus bus;
    ASSERT_TRUE(bus.isValid());
    QTemporaryDir runtime;
    auto first = std::make_unique<SingleInstance>(bus.connect("first"), runtime.filePath("a.lock"));
    QSignalSpy shown(first.get(), &SingleInstance::activationRequested);
    ASSERT_EQ(first->claim(), Outcome::primary);
    EXPECT_EQ(first->claim(), Outcome::primary) << "decided once";

    // Another lock file: only the bus name stands in the way.
    EXPECT_EQ(
        claimElsewhere(bus.connect("second"), runtime.filePath("b.lock")), Outcome::alreadyRunning);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown.size() == 1; }, 10'000));

    first.reset(); // the name goes with the first
    EXPECT_EQ(claimElsewhere(bus.connect("third"), runtime.filePath("c.lock")), Outcome::primary);
}

TEST(SingleInstance, WithoutABusTheLockFileKeepsOne)
{
    const QDBusConnection noBus = QDBusConnection::connectToBus(
        QStringLiteral("unix:path=/nonexistent/bus"), QStringLiteral("no-bus"));
    ASSERT_FALSE(noBus.isConnected());
    QTemporaryDir runtime;
    const QString lockFile = runtime.filePath("org.farlook.Farlook.lock");

    auto first = std::make_unique<SingleInstance>(noBus, lockFile);
    ASSERT_EQ(first->claim(), Outcome::primary);
    EXPECT_EQ(claimElsewhere(noBus, lockFile), Outcome::alreadyRunning);
    first.reset();
    EXPECT_EQ(claimElsewhere(noBus, lockFile), Outcome::primary);
}

TEST(SingleInstance, AnUnusableRuntimeFolderDoesNotStopTheTimer)
{
    const QDBusConnection noBus = QDBusConnection::connectToBus(
        QStringLiteral("unix:path=/nonexistent/bus"), QStringLiteral("no-bus"));
    SingleInstance only(noBus, QStringLiteral("/nonexistent/folder/org.farlook.Farlook.lock"));
    EXPECT_EQ(only.claim(), Outcome::primary);
}

// Where the lock lies for each state of the runtime folder the session
// names: a lock in a folder every user shares carries the user in its name.
TEST(SingleInstance, ALockInASharedFolderCarriesTheUser)
{
    QTemporaryDir runtimes;
    const QString ours = runtimes.filePath(QStringLiteral("ours"));
    const QString open = runtimes.filePath(QStringLiteral("open"));
    QDir().mkdir(ours);
    QFile::setPermissions(ours, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QDir().mkdir(open);
    QFile::setPermissions(open,
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
            | QFile::ReadOther | QFile::ExeOther);
    const QString perUser = QStringLiteral("/org.farlook.Farlook-%1.lock").arg(::getuid());
    struct Row {
        const char *name;
        QString runtime;
        bool sharedFallback;
    } rows[] = {
        {"the session's own folder", ours, false},
        {"a folder others may read (Qt falls back)", open, true},
        {"none named (Qt falls back)", QString(), true},
    };
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        if (row.runtime.isEmpty())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", row.runtime.toLocal8Bit());
        const QString path = SingleInstance::standardLockFilePath();
        if (row.sharedFallback) {
            EXPECT_TRUE(path.endsWith(perUser)) << path.toStdString();
        } else {
            EXPECT_EQ(path, row.runtime + QStringLiteral("/org.farlook.Farlook.lock"));
        }
    }
    qputenv("XDG_RUNTIME_DIR", saved);
}

} // namespace
