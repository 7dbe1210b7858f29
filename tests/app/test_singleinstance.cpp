// SingleInstance against a private session bus, and without one. The later
// launch claims from its own thread, as a second process would: asking the
// first to show itself must be answered by the first's event loop.
#include "app/singleinstance.h"
#include "privatebus.h"

#include <QDBusConnection>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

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

} // namespace
