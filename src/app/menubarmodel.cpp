/*
 * Builds the popover's content from the break engine. inputs() gathers a MenuBarInputs snapshot
 * from the engine's state, config and today's counts, plus screen time and the cached active task.
 * refresh() turns that snapshot into MenuBarContent and emits contentChanged only when the content
 * differs. The three tap methods map the buttons to engine actions that depend on the current
 * state. perform() routes footer items through the router and the scene windows. m_activeTask is
 * loaded asynchronously from the store when the popover is shown, and again when the
 * completed-break count changes while it is shown.
 */
#include "app/menubarmodel.h"

#include "app/approuter.h"
#include "app/scenewindows.h"
#include "engine/breakengine.h"
#include "engine/settings.h"
#include "platform/clock.h"
#include "platform/continueon.h"
#include "store/farlookstore.h"

#include <QLoggingCategory>
#include <QVariantMap>

Q_LOGGING_CATEGORY(lcMenuBar, "org.farlook.Farlook.MenuBar")

MenuBarModel::MenuBarModel(const Services &services, QObject *parent)
    : QObject(parent)
    , m_services(services)
{
    BreakEngine *engine = m_services.engine;
    // All eight engine signals trigger one refresh; the comparison in refresh() keeps duplicate
    // signals from reaching QML.
    for (auto signal : {&BreakEngine::stateChanged, &BreakEngine::derivedValuesChanged,
             &BreakEngine::breaksCompletedTodayChanged, &BreakEngine::breaksSkippedTodayChanged,
             &BreakEngine::currentPhaseTotalChanged, &BreakEngine::currentBreakIsLongChanged,
             &BreakEngine::configChanged, &BreakEngine::nowChanged})
        connect(engine, signal, this, &MenuBarModel::refresh);
    // A completed break can change the active task's break count, so it is reloaded, but only
    // while the popover is visible.
    connect(engine, &BreakEngine::breaksCompletedTodayChanged, this, [this] {
        if (m_shown)
            loadActiveTask();
    });
    refresh();
}

QVariantList MenuBarModel::footerDestinations() const
{
    QVariantList list;
    for (const FooterItem item : FooterItems::destinations()) {
        list.append(QVariantMap {{QStringLiteral("item"), FooterItems::rawValue(item)},
            {QStringLiteral("title"), FooterItems::title(item)}});
    }
    return list;
}

MenuBarInputs MenuBarModel::inputs() const
{
    const BreakEngine &engine = *m_services.engine;
    const BreakState state = engine.state();
    MenuBarInputs in;
    // Each engine state kind maps to exactly one popover phase.
    switch (state.kind()) {
    case BreakState::Kind::working:
        in.phase = MenuBarInputs::Phase::working;
        break;
    case BreakState::Kind::onBreak:
        in.phase = MenuBarInputs::Phase::onBreak;
        break;
    case BreakState::Kind::paused:
        in.phase = MenuBarInputs::Phase::paused;
        break;
    case BreakState::Kind::idle:
        in.phase = MenuBarInputs::Phase::idle;
        break;
    case BreakState::Kind::preBreakWarning:
        in.phase = MenuBarInputs::Phase::preBreakWarning;
        break;
    }
    in.pauseReason = state.reason();
    in.breakRemaining = engine.breakRemaining();
    in.timeUntilNextBreak = engine.timeUntilNextBreak();
    in.currentPhaseTotal = engine.currentPhaseTotal();
    in.currentBreakIsLong = engine.currentBreakIsLong();
    in.isNextBreakLong = engine.isNextBreakLong();
    const BreakEngine::Config config = engine.config();
    in.breakDuration = config.breakDuration;
    in.longBreakDuration = config.longBreakDuration;
    in.longBreakEvery = config.longBreakEvery;
    in.cyclePosition = engine.cyclePosition();
    in.breaksCompletedToday = engine.breaksCompletedToday();
    in.breaksSkippedToday = engine.breaksSkippedToday();
    // With no screen-time source, today's active time reads as 0.
    in.todayActiveSeconds = m_services.todayActiveSeconds ? m_services.todayActiveSeconds() : 0;
    in.canSnooze = engine.canSnooze();
    in.canSkipNextBreak = engine.canSkipNextBreak();
    in.activeTask = m_activeTask;
    return in;
}

void MenuBarModel::refresh()
{
    MenuBarContent next = MenuBarTexts::content(inputs());
    if (next == m_content)
        return;
    m_content = std::move(next);
    emit contentChanged();
}

void MenuBarModel::tapPrimary()
{
    BreakEngine &engine = *m_services.engine;
    // Paused: resume at the clock's current time; otherwise pause with a manual reason.
    if (engine.state().isPaused())
        engine.resume(m_services.clock->now());
    else
        engine.pause(PauseReason::manual);
}

void MenuBarModel::tapSecondary()
{
    BreakEngine &engine = *m_services.engine;
    // While paused the secondary button does nothing. Otherwise it snoozes for the configured
    // seconds (300 when unset) if snoozing is allowed, and skips the next break if not.
    if (engine.state().isPaused())
        return;
    if (engine.canSnooze())
        engine.snooze(Settings::doubleValue(QStringLiteral("snoozeDurationSeconds"), 300),
            m_services.clock->now());
    else
        engine.skipNextBreak();
}

void MenuBarModel::tapTertiary()
{
    BreakEngine &engine = *m_services.engine;
    // On a break this skips it; in any other state it starts a break now.
    if (engine.state().isOnBreak())
        engine.skipCurrentBreak();
    else
        engine.beginBreak(m_services.clock->now());
}

void MenuBarModel::perform(const QString &item)
{
    // An unknown name is only logged; nothing navigates.
    if (const std::optional<FooterItem> footerItem = FooterItems::fromRawValue(item))
        perform(*footerItem);
    else
        qCWarning(lcMenuBar) << "no footer item named" << item;
}

void MenuBarModel::perform(FooterItem item)
{
    AppRouter &router = *m_services.router;
    switch (item) {
    case FooterItem::screenTime:
        router.setMainTab(AppRouter::MainTab::screenTime);
        break;
    case FooterItem::usageDetail:
        router.setMainTab(AppRouter::MainTab::screenTime);
        router.setPendingUsageDetail(AppRouter::UsageDetailSource::apps);
        break;
    case FooterItem::tasks:
        router.setMainTab(AppRouter::MainTab::tasks);
        break;
    case FooterItem::breaks:
        router.setMainTab(AppRouter::MainTab::breaks);
        break;
    case FooterItem::settings:
        router.setSettingsPane(AppRouter::SettingsPane::timing);
        break;
    // Quit returns here, so it neither focuses a window nor emits navigated.
    case FooterItem::quit:
        emit quitRequested();
        return;
    }
    // Focusing or opening the window also activates it, which is what
    // activating the application amounts to here.
    m_services.scenes->focusOrOpen(item == FooterItem::settings ? SceneWindows::settingsIdentifier
                                                                : SceneWindows::mainIdentifier);
    // Emitted after the window has been focused or opened.
    emit navigated();
}

void MenuBarModel::setShown(bool shown)
{
    // A repeated value is ignored; hiding keeps the cached task until the next show.
    if (shown == m_shown)
        return;
    m_shown = shown;
    if (!shown)
        return;
    // The old task is cleared and the content refreshed first, so the popover shows no task from
    // an earlier showing while the store answers.
    m_activeTask.reset();
    refresh();
    loadActiveTask();
}

void MenuBarModel::loadActiveTask()
{
    BreakEngine *engine = m_services.engine;
    const std::optional<qint64> activeID = Settings::activeTaskID();
    // With no store or no active task, the engine's title is cleared as well.
    if (!m_services.store || !activeID) {
        m_activeTask.reset();
        engine->setActiveTaskTitle(QString());
        refresh();
        return;
    }
    // The id is captured when the request is made; the answer is matched against that id, whatever
    // the setting holds by then.
    continueOn(this, m_services.store->tasks(),
        [this, engine, id = *activeID](const QList<TaskSummary> &tasks) {
            m_activeTask.reset();
            for (const TaskSummary &task : tasks) {
                // Matched by row id; if no task matches, the task stays empty and the engine's
                // title is cleared.
                if (task.id.rowID == id) {
                    m_activeTask = MenuBarInputs::Task {task.title, task.completedBreaks};
                    break;
                }
            }
            engine->setActiveTaskTitle(m_activeTask ? m_activeTask->title : QString());
            refresh();
        });
}
