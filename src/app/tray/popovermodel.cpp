/*
 * Turns the break engine's state, today's screen time and the active task into the popover's
 * PopoverContent, and carries out its buttons. Every source that can change a shown figure feeds
 * refresh(). refresh() does nothing while the popover is hidden; otherwise it rebuilds the inputs
 * and emits contentChanged only when the new content differs from the last. setShown(true) has to
 * come before QML reads the properties, because it is what brings the content up to date. The tap
 * methods decide from the engine's state at the moment of the tap, and footer actions set the
 * router before they focus a window.
 */
#include "app/tray/popovermodel.h"

#include "app/windows/scenewindows.h"
#include "config/settings.h"
#include "config/settingskeys.h"
#include "engine/breakengine.h"
#include "platform/clock.h"
#include "shell/activetask.h"
#include "shell/approuter.h"
#include "tracker/screentimetracker.h"

#include <QLoggingCategory>
#include <QVariantMap>

Q_LOGGING_CATEGORY(lcPopover, "org.farlook.Farlook.Popover")

PopoverModel::PopoverModel(const Services &services, QObject *parent)
    : QObject(parent)
    , m_services(services)
{
    BreakEngine *engine = m_services.engine;
    // nowChanged fires on every engine tick, so while the popover is shown the content is rebuilt
    // each tick; the equality check in refresh keeps unchanged ticks from reaching QML.
    for (auto signal : {&BreakEngine::stateChanged, &BreakEngine::derivedValuesChanged,
             &BreakEngine::breaksCompletedTodayChanged, &BreakEngine::breaksSkippedTodayChanged,
             &BreakEngine::currentPhaseTotalChanged, &BreakEngine::currentBreakIsLongChanged,
             &BreakEngine::configChanged, &BreakEngine::nowChanged})
        connect(engine, signal, this, &PopoverModel::refresh);
    // A completed break can change the shown task's break count, so the task is fetched again, but
    // only while shown; a hidden popover gets a fresh lookup from setShown instead.
    connect(engine, &BreakEngine::breaksCompletedTodayChanged, this, [this] {
        if (m_shown)
            m_services.activeTask->reload();
    });
    // The task lookup answers through changed, which arrives here as a refresh.
    connect(m_services.activeTask, &ActiveTask::changed, this, &PopoverModel::refresh);
    if (m_services.tracker) {
        connect(m_services.tracker, &ScreenTimeTracker::todayActiveSecondsChanged, this,
            &PopoverModel::refresh);
    }
    // Known before the first opening, so the popover is placed at its full
    // height instead of growing when the store answers.
    m_services.activeTask->reload();
}

QVariantList PopoverModel::footerDestinations() const
{
    QVariantList list;
    // The order follows FooterItems::destinations(). Each entry's item is the raw value that
    // perform(QString) turns back into a FooterItem.
    for (const FooterItem item : FooterItems::destinations()) {
        list.append(QVariantMap {{QStringLiteral("item"), FooterItems::rawValue(item)},
            {QStringLiteral("title"), FooterItems::title(item)}});
    }
    return list;
}

PopoverInputs PopoverModel::inputs() const
{
    const BreakEngine &engine = *m_services.engine;
    const BreakState state = engine.state();
    PopoverInputs in;
    // The mapping is one-to-one; a kind with no case would leave the phase at its default, idle.
    switch (state.kind()) {
    case BreakState::Kind::working:
        in.phase = PopoverInputs::Phase::working;
        break;
    case BreakState::Kind::onBreak:
        in.phase = PopoverInputs::Phase::onBreak;
        break;
    case BreakState::Kind::paused:
        in.phase = PopoverInputs::Phase::paused;
        break;
    case BreakState::Kind::idle:
        in.phase = PopoverInputs::Phase::idle;
        break;
    case BreakState::Kind::preBreakWarning:
        in.phase = PopoverInputs::Phase::preBreakWarning;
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
    // With no tracker, the screen-time figure is built from 0 seconds.
    in.todayActiveSeconds = m_services.tracker ? m_services.tracker->todayActiveSeconds() : 0;
    in.canSnooze = engine.canSnooze();
    in.canSkipNextBreak = engine.canSkipNextBreak();
    const ActiveTask &task = *m_services.activeTask;
    // An unset task leaves activeTask empty rather than a task with an empty title.
    if (task.isSet())
        in.activeTask = PopoverInputs::Task {task.title(), task.completedBreaks()};
    return in;
}

void PopoverModel::refresh()
{
    // Nobody sees the content while the popover is closed; the engine's tick
    // would rebuild it each second for nothing. Opening refreshes it first.
    if (!m_shown)
        return;
    // The whole content is built and compared with the defaulted operator==, so any number of
    // changed fields gives one contentChanged and an unchanged result gives none.
    PopoverContent next = PopoverTexts::content(inputs());
    if (next == m_content)
        return;
    m_content = std::move(next);
    emit contentChanged();
}

// Decided from the engine's state now rather than from the shown title. Paused resumes at the
// clock's current time; any other state, including a break, is paused manually.
void PopoverModel::tapPrimary()
{
    BreakEngine &engine = *m_services.engine;
    if (engine.state().isPaused())
        engine.resume(m_services.clock->now());
    else
        engine.pause(PauseReason::manual);
}

// While paused this returns without acting. Otherwise it snoozes for the configured length from
// now when the engine allows it, and else skips the next break.
void PopoverModel::tapSecondary()
{
    BreakEngine &engine = *m_services.engine;
    if (engine.state().isPaused())
        return;
    if (engine.canSnooze())
        engine.snooze(
            Settings::value(SettingsKeys::snoozeDurationSeconds), m_services.clock->now());
    else
        engine.skipNextBreak();
}

// On a break this ends it as a skip; in every other state, paused included, it starts a break at
// once.
void PopoverModel::tapTertiary()
{
    BreakEngine &engine = *m_services.engine;
    if (engine.state().isOnBreak())
        engine.skipCurrentBreak();
    else
        engine.beginBreak(m_services.clock->now());
}

void PopoverModel::perform(const QString &item)
{
    // An unknown raw value only logs and changes nothing.
    if (const std::optional<FooterItem> footerItem = FooterItems::fromRawValue(item))
        perform(*footerItem);
    else
        qCWarning(lcPopover) << "no footer item named" << item;
}

// Each destination sets the router first, so the window opens on the chosen tab or pane. Quit
// returns early, so it neither focuses a window nor emits navigated.
void PopoverModel::perform(FooterItem item)
{
    AppRouter &router = *m_services.router;
    switch (item) {
    case FooterItem::screenTime:
        router.setMainTab(AppRouter::MainTab::screenTime);
        break;
    // Opens the screen-time tab with the apps usage detail queued behind it.
    case FooterItem::usageDetail:
        router.setMainTab(AppRouter::MainTab::screenTime);
        router.setPendingUsageDetail(UsageSource::apps);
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
    case FooterItem::quit:
        emit quitRequested();
        return;
    }
    // Focusing or opening the window also activates it, which is what
    // activating the application amounts to here.
    m_services.scenes->focusOrOpen(item == FooterItem::settings ? SceneWindows::settingsIdentifier
                                                                : SceneWindows::mainIdentifier);
    emit navigated();
}

// Repeating the same value does nothing, so a second show does not reload the task. Hiding only
// clears the flag and keeps m_content, so the next showing compares against it.
void PopoverModel::setShown(bool shown)
{
    if (shown == m_shown)
        return;
    m_shown = shown;
    if (!shown)
        return;
    // This runs after m_shown is set, because refresh returns early while hidden.
    refresh();
    // The row keeps the last answer (and its space) until this lookup
    // answers: hiding it first would shrink and regrow the popover on every
    // opening.
    m_services.activeTask->reload();
}

// Closes nothing itself; whoever listens to closeRequested does.
void PopoverModel::close()
{
    emit closeRequested();
}
