// Qt Quick test of the task list view over a real history store in a
// temporary folder, a real engine on a fake clock and the shell's ActiveTask.
// The store is seeded before QML loads; screenshots go to
// FARLOOK_SCREENSHOT_DIR.
#include "config/settings.h"
#include "engine/breakengine.h"
#include "engine/englishplurals.h"
#include "layoutinspector.h"
#include "platform/fake/fakeclock.h"
#include "platform/fake/faketicker.h"
#include "shell/activetask.h"
#include "shell/viewservices.h"
#include "store/farlookstore.h"

#include <QDir>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

#include <memory>

Q_IMPORT_QML_PLUGIN(Farlook_DashboardsPlugin)
Q_IMPORT_QML_PLUGIN(Farlook_KitPlugin)
Q_IMPORT_QML_PLUGIN(Farlook_ShellPlugin)

// What the test reaches beyond the view: the stored active task, the engine's
// task title, a completed break with the shell's credit, and screenshots.
class TasksDriver : public QObject
{
    Q_OBJECT
public:
    TasksDriver(BreakEngine &engine, FakeClock &clock, FarlookStore &store)
        : m_engine(engine)
        , m_clock(clock)
        , m_store(store)
    {
    }

    // Open tasks "Errand 1" to "Errand <count>", stored when this returns.
    Q_INVOKABLE void addTasks(int count)
    {
        QFuture<std::optional<TaskSummary>> last;
        for (int i = 1; i <= count; ++i)
            last = m_store.createTask(
                QStringLiteral("Errand %1").arg(i), {}, std::nullopt, 0, m_clock.now());
        last.waitForFinished();
    }

    Q_INVOKABLE QVariant activeTaskID() const
    {
        const auto id = Settings::activeTaskID();
        return id ? QVariant(*id) : QVariant();
    }
    Q_INVOKABLE QString engineTaskTitle() const { return m_engine.activeTaskTitle(); }
    // A short break run to its end on the fake clock.
    Q_INVOKABLE void completeBreak()
    {
        m_engine.start();
        step(1);
        m_engine.beginBreak(m_clock.now());
        const qint64 before = m_engine.breaksCompletedToday();
        for (int second = 0; second < 600 && m_engine.breaksCompletedToday() == before; ++second)
            step(1);
    }
    Q_INVOKABLE QString screenshotPath(const QString &name) const
    {
        const QString folder = qEnvironmentVariable("FARLOOK_SCREENSHOT_DIR");
        if (folder.isEmpty())
            return {};
        QDir().mkpath(folder);
        return folder + QLatin1Char('/') + name + QStringLiteral(".png");
    }

private:
    void step(double seconds)
    {
        m_clock.advance(seconds);
        m_engine.tick(m_clock.now());
    }

    BreakEngine &m_engine;
    FakeClock &m_clock;
    FarlookStore &m_store;
};

class TasksTestSetup : public QObject
{
    Q_OBJECT
public slots:
    // Everything that owns a thread or a pending answer goes while the
    // application still runs; after it, the store's worker could not finish.
    void cleanupTestCase()
    {
        m_driver.reset();
        m_activeTask.reset();
        m_engine.reset();
        m_store.reset();
    }

    void applicationAvailable()
    {
        EnglishPlurals::install(*QCoreApplication::instance());
        Settings::useFile(m_dir.filePath(QStringLiteral("settings.json")));
    }

    void qmlEngineAvailable(QQmlEngine *qmlEngine)
    {
        qmlEngine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        BreakEngineServices services;
        services.clock = &m_clock;
        services.ticker = &m_ticker;
        m_engine = std::make_unique<BreakEngine>(services);
        m_store = FarlookStore::make(m_dir.filePath(QStringLiteral("Farlook.sqlite")));
        seed();
        m_activeTask = std::make_unique<ActiveTask>(m_store.get(), *m_engine);
        ViewServices::install(
            {m_engine.get(), m_store.get(), nullptr, &m_clock, nullptr, m_activeTask.get()});
        // The application's credit hook: a completed break credits the task
        // the setting names.
        m_engine->onWorkIntervalCompleted = [this] {
            if (const auto id = Settings::activeTaskID())
                m_store->creditBreak(PersistentIdentifier {*id});
        };
        m_driver = std::make_unique<TasksDriver>(*m_engine, m_clock, *m_store);
        qmlRegisterSingletonInstance("TasksTest", 1, 0, "Driver", m_driver.get());
        LayoutInspector::registerForQml();
    }

private:
    // Four tasks: the first active with three credits, one with a title that
    // looks like markup, one completed with its credit kept.
    void seed()
    {
        const QDateTime now = m_clock.now();
        const auto create = [&](const char *title) {
            return m_store->createTask(QString::fromUtf8(title), {}, std::nullopt, 0, now)
                .result()
                ->id;
        };
        const PersistentIdentifier report = create("Draft the quarterly report");
        create("Review the <b>design</b> notes");
        const PersistentIdentifier reply = create("Reply to the supplier");
        const PersistentIdentifier dentist = create("Book the dentist");
        for (int i = 0; i < 3; ++i)
            m_store->creditBreak(report);
        m_store->creditBreak(reply);
        m_store->creditBreak(dentist);
        m_store->creditBreak(dentist);
        m_store->setTaskCompleted(dentist, true, now).waitForFinished();
        Settings::setActiveTaskID(report.rowID);
    }

    QTemporaryDir m_dir;
    FakeClock m_clock {QDateTime(QDate(2026, 3, 10), QTime(9, 0), Qt::UTC)};
    FakeTicker m_ticker;
    std::unique_ptr<BreakEngine> m_engine;
    std::unique_ptr<FarlookStore> m_store;
    std::unique_ptr<ActiveTask> m_activeTask;
    std::unique_ptr<TasksDriver> m_driver;
};

QUICK_TEST_MAIN_WITH_SETUP(tasks, TasksTestSetup)

#include "tst_tasks_qml.moc"
