/*
 * Tests the task list model over a real engine on the fake clock and a real history store,
 * checking that adding, completing, reopening, deleting and clearing tasks reach the store and
 * come back as ordered titles, footers and dialog texts. makeModel builds the engine, then the
 * shell's ActiveTask over it, then the model over both, and settles so the first load has arrived
 * before any assertion. settle pumps the store's worker and the event loop together, and every
 * change a test makes is followed by it, directly or through run. expectActive checks that the
 * model, the settings, the engine and ActiveTask agree on one active task. The last test checks
 * TaskTexts' counts and spoken names directly.
 */
#include "config/settingskeys.h"
#include "dashboards/tasks/tasklistmodel.h"
#include "engine/enginefixture.h"
#include "shell/activetask.h"
#include "store/sqliteconnection.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <memory>

// The task list over a real engine on the fake clock and a real history store
// in a temporary folder; ActiveTask is the shell's own.
class TaskListTest : public EngineFixture
{
protected:
    // The store opens before any test body runs, so a test can seed it through the store before a
    // model exists, as the stale-identifier test does.
    void SetUp() override { openStore(); }

    void makeModel(bool withStore = true)
    {
        // ActiveTask is built over *engine, so the engine must exist first.
        make();
        // withStore false hands a null store to both ActiveTask and the model; that is the
        // no-store case tested below.
        activeTask = std::make_unique<ActiveTask>(withStore ? store.get() : nullptr, *engine);
        model = std::make_unique<TaskListModel>(TaskListServices {
            engine.get(), withStore ? store.get() : nullptr, activeTask.get(), &clock});
        // Without this the first load has not arrived, and hasLoaded and the titles would still be
        // empty.
        settle();
    }

    // Lets the store run what is queued and delivers its answers.
    void settle()
    {
        // Each round waits for the store's queued work and then delivers its answers. Repeating it
        // lets work queued while an answer is handled finish too, up to six rounds deep.
        for (int i = 0; i < 6; ++i) {
            store->tasks().waitForFinished();
            QCoreApplication::processEvents();
        }
    }
    // ASSERT_TRUE here only leaves this helper on failure, not the calling test, which goes on and
    // reports its own mismatches.
    template<typename T> void run(QFuture<T> future)
    {
        settle();
        ASSERT_TRUE(future.isFinished());
    }

    QStringList titles() const
    {
        QStringList result;
        for (const TaskSummary &task : model->tasks())
            result.append(task.title);
        return result;
    }
    // Returns the row ID of the first summary with this exact title. A miss records a non-fatal
    // failure and returns 0, which names no task.
    qint64 idOf(const QString &title) const
    {
        for (const TaskSummary &task : model->tasks()) {
            if (task.title == title)
                return task.id.rowID;
        }
        ADD_FAILURE() << "no task " << title.toStdString();
        return 0;
    }
    TaskRow row(const QString &title) const
    {
        // Reads the row structs straight from the concrete row model rather than through roles. A
        // miss returns a default TaskRow.
        const auto &rows = static_cast<TaskRowListModel *>(model->rows())->rows();
        for (const TaskRow &row : rows) {
            if (row.title == title)
                return row;
        }
        ADD_FAILURE() << "no row " << title.toStdString();
        return {};
    }
    void addTasks(const QStringList &names)
    {
        // Each add is settled before the next one starts, so the open tasks keep the input order,
        // as the first test's titles show.
        for (const QString &name : names)
            run(model->addTask(name));
    }
    // The three places that hold the active task agree on `title` (or none).
    void expectActive(const std::optional<QString> &title)
    {
        // With no title, every holder must be empty and ActiveTask must report nothing set.
        if (!title) {
            EXPECT_EQ(model->activeTaskID(), std::nullopt);
            EXPECT_EQ(Settings::activeTaskID(), std::nullopt);
            EXPECT_EQ(engine->activeTaskTitle(), QString());
            EXPECT_FALSE(activeTask->isSet());
            return;
        }
        const qint64 id = idOf(*title);
        EXPECT_EQ(model->activeTaskID(), id);
        EXPECT_EQ(Settings::activeTaskID(), id);
        EXPECT_EQ(engine->activeTaskTitle(), *title);
        EXPECT_EQ(activeTask->title(), *title);
        EXPECT_TRUE(row(*title).active);
    }

    std::unique_ptr<ActiveTask> activeTask;
    std::unique_ptr<TaskListModel> model;
};

TEST_F(TaskListTest, AddCompleteReopenDeleteAndClearFollowTheStore)
{
    makeModel();
    EXPECT_TRUE(model->hasLoaded());
    EXPECT_EQ(model->emptyTitle(), "No tasks yet");

    // The blank "  " adds nothing. The markup and "%1" check that titles are neither escaped nor
    // formatted.
    addTasks({"Write report", "  ", "Review <b>PR</b> %1", "Call back"});
    EXPECT_EQ(titles(), QStringList({"Write report", "Review <b>PR</b> %1", "Call back"}))
        << "blank titles add nothing; titles are kept verbatim";
    EXPECT_EQ(model->footer(), "0 of 3 done");
    EXPECT_FALSE(model->hasCompleted());

    // Advancing the clock before each toggle gives each completion its own time, so "Call back",
    // completed a minute later, sorts before "Write report".
    clock.advance(60);
    run(model->toggleTask(idOf("Write report")));
    clock.advance(60);
    run(model->toggleTask(idOf("Call back")));
    EXPECT_EQ(titles(), QStringList({"Review <b>PR</b> %1", "Call back", "Write report"}))
        << "completed follow the open, most recent first";
    EXPECT_EQ(model->footer(), "2 of 3 done");
    // Two completed tasks take the plural. After the reopen below, one takes the singular.
    EXPECT_EQ(model->clearTitle(), "Delete 2 completed tasks?");
    EXPECT_TRUE(row("Call back").completed);

    // A second toggle on a completed task reopens it.
    run(model->toggleTask(idOf("Write report")));
    EXPECT_EQ(titles(), QStringList({"Write report", "Review <b>PR</b> %1", "Call back"}))
        << "a reopened task returns to its place among the open";
    EXPECT_EQ(model->clearTitle(), "Delete 1 completed task?");

    model->requestDeletion(idOf("Review <b>PR</b> %1"));
    // The dialog quotes the pending task's title in curly quotes, still verbatim.
    EXPECT_EQ(model->deleteTitle(), "Delete \u201CReview <b>PR</b> %1\u201D?");
    model->cancelDeletion();
    EXPECT_FALSE(model->hasPendingDeletion());
    EXPECT_EQ(model->deleteTitle(), "Delete task?");
    EXPECT_EQ(titles().size(), 3) << "cancel deletes nothing";

    model->requestDeletion(idOf("Review <b>PR</b> %1"));
    model->confirmDeletion();
    // confirmDeletion hands back no future, so the store is settled by hand before the titles are
    // read.
    settle();
    EXPECT_EQ(titles(), QStringList({"Write report", "Call back"}));
    EXPECT_FALSE(model->hasPendingDeletion());

    // Only "Call back" is still completed, so only it goes.
    run(model->clearCompletedTasks());
    EXPECT_EQ(titles(), QStringList({"Write report"}));
}

TEST_F(TaskListTest, TheDeleteConfirmationKeepsTheTaskItWasOpenedFor)
{
    makeModel();
    addTasks({"First", "Second"});
    model->requestDeletion(idOf("First"));
    // A reload (a completed break, say) changes the list under the dialog.
    run(model->reload());
    // The pending deletion still names "First" after the reload has rebuilt the list.
    model->confirmDeletion();
    settle();
    EXPECT_EQ(titles(), QStringList({"Second"}));
}

TEST_F(TaskListTest, TheActiveTaskMovesAndEndsByHand)
{
    makeModel();
    addTasks({"One", "Two"});
    model->setActive(idOf("One"));
    expectActive("One");
    model->setActive(idOf("Two"));
    expectActive("Two");
    EXPECT_FALSE(row("One").active);
    // Selecting the active task again toggles it off and removes the settings key.
    model->setActive(idOf("Two"));
    expectActive(std::nullopt);
    EXPECT_FALSE(Settings::contains(SettingsKeys::activeTaskID)) << "the key is removed";
}

TEST_F(TaskListTest, CompletingTheActiveTaskClearsItAndReopeningNeverRestoresIt)
{
    makeModel();
    addTasks({"Focus"});
    model->setActive(idOf("Focus"));
    run(model->toggleTask(idOf("Focus")));
    expectActive(std::nullopt);
    run(model->toggleTask(idOf("Focus")));
    expectActive(std::nullopt);
    // The reopened task is open again, so the first call makes it active and the second toggles it
    // off.
    model->setActive(idOf("Focus"));
    model->setActive(idOf("Focus")); // a completed row would ignore this; open toggles
    expectActive(std::nullopt);
}

TEST_F(TaskListTest, DeletingClearsOnlyTheActiveTask)
{
    makeModel();
    addTasks({"Keep", "Other"});
    model->setActive(idOf("Keep"));
    // Open tasks keep insertion order, so index 1 is "Other" and "Keep" stays active.
    run(model->deleteTask(model->tasks().at(1)));
    expectActive("Keep");
    run(model->deleteTask(model->tasks().at(0)));
    EXPECT_TRUE(model->isEmpty());
    expectActive(std::nullopt);
}

TEST_F(TaskListTest, AStaleIdentifierIsClearedAtLoadAndAKnownOneRetitlesTheEngine)
{
    const auto one = await(store->createTask("One", {}, std::nullopt, 0, clock.now()));
    const auto gone = await(store->createTask("Gone", {}, std::nullopt, 0, clock.now()));
    // The settings name a task deleted below, so the first load must clear the identifier.
    Settings::setActiveTaskID(gone->id.rowID);
    store->deleteTask(gone->id).waitForFinished();
    makeModel();
    expectActive(std::nullopt);

    Settings::setActiveTaskID(one->id.rowID);
    // The model goes before make() replaces the engine it was given.
    model.reset();
    make();
    // A wrong engine title proves that loading a known identifier retitles the engine.
    engine->setActiveTaskTitle("old text");
    activeTask = std::make_unique<ActiveTask>(store.get(), *engine);
    model = std::make_unique<TaskListModel>(
        TaskListServices {engine.get(), store.get(), activeTask.get(), &clock});
    settle();
    expectActive("One");
}

TEST_F(TaskListTest, AFailedReadKeepsTheListAndTheActiveTask)
{
    makeModel();
    addTasks({"Precious"});
    model->setActive(idOf("Precious"));

    // Renaming the table under the store makes its later reads fail.
    SqliteConnection(
        settings.dir() + QStringLiteral("/Farlook.sqlite"), SqliteConnection::Mode::ReadWrite)
        .execute("ALTER TABLE TaskRecord RENAME TO Hidden");
    run(model->reload());
    EXPECT_EQ(titles(), QStringList({"Precious"}));
    expectActive("Precious");

    // The shell's own lookup keeps it too.
    activeTask->reload();
    settle();
    EXPECT_TRUE(activeTask->isSet());
    EXPECT_EQ(engine->activeTaskTitle(), "Precious");
}

TEST_F(TaskListTest, WithoutAStoreNothingChangesAndTheComposerKeepsItsText)
{
    // Seven names no task. Without a store nothing can show that it is stale, so it stays.
    Settings::setActiveTaskID(7);
    makeModel(false);
    EXPECT_TRUE(model->hasLoaded());
    EXPECT_FALSE(model->add("Something")) << "the composer keeps the text";
    EXPECT_TRUE(model->isEmpty());
    EXPECT_EQ(Settings::activeTaskID(), 7);
}

TEST_F(TaskListTest, ACompletedBreakCreditsTheActiveTaskAndTheRowFollows)
{
    makeModel();
    addTasks({"Deep work", "Other"});
    model->setActive(idOf("Deep work"));
    // The shell's credit hook, as the application wires it.
    engine->onWorkIntervalCompleted = [this] {
        if (const auto task = Settings::activeTaskID())
            store->creditBreak(PersistentIdentifier {*task});
    };
    engine->start();
    for (int breakNumber = 1; breakNumber <= 2; ++breakNumber) {
        // One working second, an early break, then twenty seconds. The credit checked just after
        // shows that this lets the break complete and the hook fire.
        step(1);
        engine->beginBreak(clock.now());
        step(20);
        settle();
        EXPECT_EQ(row("Deep work").credit,
            breakNumber == 1 ? QString("1 interval") : QString("2 intervals"));
    }
    // A task never credited shows an em dash and reports no credit.
    EXPECT_EQ(row("Other").credit, "\u2014");
    EXPECT_FALSE(row("Other").hasCredit);
    EXPECT_EQ(activeTask->completedBreaks(), 2);
}

TEST(TaskTexts, CreditAndDialogTitles)
{
    const struct {
        qint64 breaks;
        const char *text;
    } credits[] = {{0, "\u2014"}, {1, "1 interval"}, {2, "2 intervals"}, {11, "11 intervals"}};
    for (const auto &c : credits)
        EXPECT_EQ(TaskTexts::credit(c.breaks), QString::fromUtf8(c.text)) << c.breaks;
    // emptyTitle(false) is an ellipsis, the text shown before anything has loaded.
    EXPECT_EQ(TaskTexts::emptyTitle(false), "\u2026");

    const struct {
        bool completed, active;
        qint64 breaks;
        const char *spoken;
    } rows[] = {
        {false, false, 0, "Water the plants"},
        {false, true, 3, "Water the plants, active, 3 intervals"},
        {false, true, 0, "Water the plants, active"},
        {true, false, 1, "Water the plants, completed, 1 interval"},
    };
    // The spoken name appends "active", then the credit count, and leaves the count out at zero.
    for (const auto &r : rows)
        EXPECT_EQ(TaskTexts::spokenName("Water the plants", r.completed, r.active, r.breaks),
            QString::fromUtf8(r.spoken));
    EXPECT_EQ(TaskTexts::clearTitle(1), "Delete 1 completed task?");
    // Zero takes the plural.
    EXPECT_EQ(TaskTexts::clearTitle(0), "Delete 0 completed tasks?");
}
