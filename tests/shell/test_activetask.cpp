/*
 * Runs ActiveTask against a real store file in a temporary folder and a BreakEngine driven by a
 * fake clock and ticker. SetUp creates one task with two credited breaks and keeps its row
 * identifier. Each test stores an identifier in settings before building the ActiveTask, reloads
 * it, and checks what it reports and which title reaches the engine.
 */
#include "engine/breakengine.h"
#include "platform/fake/fakeclock.h"
#include "platform/fake/faketicker.h"
#include "shell/activetask.h"
#include "store/farlookstore.h"
#include "tempsettings.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <optional>

// The active task against a real history store in a temporary folder: what
// a lookup finds for the stored identifier, and what it hands the engine.
class ActiveTaskTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The store file lives in `dir`, which is declared before `store` and so outlives it when
        // the fixture is destroyed.
        store = FarlookStore::make(dir.filePath(QStringLiteral("Farlook.sqlite")));
        ASSERT_NE(store, nullptr);
        BreakEngineServices services;
        services.clock = &clock;
        services.ticker = &ticker;
        // The engine holds pointers to `clock` and `ticker`; being declared after them, it is
        // destroyed first.
        engine = std::make_unique<BreakEngine>(services);
        const std::optional<TaskSummary> task = store
                                                    ->createTask(QStringLiteral("Write report"),
                                                        QString(), std::nullopt, 4, clock.now())
                                                    .result();
        ASSERT_TRUE(task.has_value());
        taskID = task->id.rowID;
        // Both credits are awaited so the first test can expect a count of 2.
        store->creditBreak(task->id).waitForFinished();
        store->creditBreak(task->id).waitForFinished();
    }

    // Reloads and waits for the store's answer.
    void reload(ActiveTask &activeTask)
    {
        bool answered = false;
        const QMetaObject::Connection watch
            = QObject::connect(&activeTask, &ActiveTask::changed, [&] { answered = true; });
        // The result of qWaitFor is ignored: a timeout shows up as the caller's later expectations
        // failing.
        activeTask.reload();
        (void)QTest::qWaitFor([&] { return answered; }, 2000);
        // `answered` ends here; a later change must not write to it.
        QObject::disconnect(watch);
    }

    TempSettings settings;
    QTemporaryDir dir;
    std::unique_ptr<FarlookStore> store;
    // A fixed UTC instant gives the task the same creation time on every run.
    FakeClock clock {QDateTime(QDate(2026, 5, 4), QTime(9, 0), Qt::UTC)};
    FakeTicker ticker;
    std::unique_ptr<BreakEngine> engine;
    qint64 taskID = 0;
};

TEST_F(ActiveTaskTest, FindsTheStoredTaskAndNamesItToTheEngine)
{
    // The lookup starts from this stored identifier, so it is written before the ActiveTask is
    // built and reloaded.
    Settings::setActiveTaskID(taskID);
    ActiveTask activeTask(store.get(), *engine);
    reload(activeTask);
    EXPECT_TRUE(activeTask.isSet());
    EXPECT_EQ(activeTask.id(), taskID);
    EXPECT_EQ(activeTask.title(), "Write report");
    EXPECT_EQ(activeTask.completedBreaks(), 2);
    EXPECT_EQ(engine->activeTaskTitle(), "Write report");

    // Forgetting shows no task until the next lookup; the engine keeps its title.
    activeTask.forget();
    EXPECT_FALSE(activeTask.isSet());
    EXPECT_EQ(engine->activeTaskTitle(), "Write report");
}

TEST_F(ActiveTaskTest, NoTaskWhenNothingMatches)
{
    struct Case {
        const char *name;
        std::optional<qint64> storedID;
        bool withStore;
    };
    const Case cases[] = {
        {"no identifier stored", std::nullopt, true},
        {"a deleted task's identifier", 9999, true},
        {"no history store", taskID, false},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        Settings::setActiveTaskID(row.storedID);
        // A non-empty title set beforehand lets the wait below prove that the lookup cleared it.
        engine->setActiveTaskTitle(QStringLiteral("Earlier task"));
        // The third row passes a null store while the stored identifier still belongs to a real
        // task.
        ActiveTask activeTask(row.withStore ? store.get() : nullptr, *engine);
        activeTask.reload();
        // The wait ends as soon as the engine's title is empty, or after two seconds.
        EXPECT_TRUE(QTest::qWaitFor([&] { return engine->activeTaskTitle().isEmpty(); }, 2000));
        EXPECT_FALSE(activeTask.isSet());
        EXPECT_EQ(activeTask.title(), QString());
        EXPECT_EQ(Settings::activeTaskID(), row.storedID)
            << "a lookup never changes the stored identifier";
    }
}
