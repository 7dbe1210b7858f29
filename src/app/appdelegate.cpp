#include "app/appdelegate.h"

#include "app/appscenes.h"
#include "app/overlays/breakoverlaymodel.h"
#include "app/overlays/overlaywindowcontroller.h"
#include "app/overlays/prebreakwarningmodel.h"
#include "app/tray/popovercontroller.h"
#include "app/tray/statusitem.h"
#include "config/settings.h"
#include "config/settingskeys.h"
#include "engine/breakengine.h"
#include "engine/breakenginetime.h"
#include "platform/clock.h"
#include "platform/continueon.h"
#include "shell/activetask.h"
#include "shell/approuter.h"
#include "shell/savebacklognotice.h"
#include "shell/windowfactory.h"
#include "store/farlookstore.h"
#include "store/persistentidentifier.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QEvent>
#include <QLoggingCategory>
#include <QTimer>

Q_LOGGING_CATEGORY(lcDelegate, "org.farlook.Farlook.AppDelegate")

namespace
{

// How long before the break its windows are built hidden, and before the
// warning its panel: building takes a good part of a second on a software
// rasteriser, and must be done by the deadline so only the showing is left.
constexpr double kBreakWindowsAheadSeconds = 5;
constexpr double kWarningPanelAheadSeconds = 3;

StatusItemIcon::Symbol symbolFor(BreakState::Kind kind)
{
    switch (kind) {
    case BreakState::Kind::working:
    case BreakState::Kind::idle:
        return StatusItemIcon::Symbol::eye;
    case BreakState::Kind::preBreakWarning:
        return StatusItemIcon::Symbol::eyeWarning;
    case BreakState::Kind::onBreak:
        return StatusItemIcon::Symbol::eyeSlash;
    case BreakState::Kind::paused:
        return StatusItemIcon::Symbol::pauseCircle;
    }
    return StatusItemIcon::Symbol::eye;
}

} // namespace

AppDelegate::AppDelegate(
    Parts parts, const Clock &clock, Notifier &notifier, QQmlEngine *qmlEngine, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
    , m_store(std::move(parts.store))
    , m_engine(std::move(parts.engine))
    , m_tracker(std::move(parts.tracker))
    , m_qmlEngine(qmlEngine)
    , m_windowFactory(new WindowFactory(qmlEngine, this))
    , m_router(new AppRouter(this))
    , m_activeTask(new ActiveTask(m_store.get(), *m_engine, this))
    , m_saveBacklog(new SaveBacklogNotice(m_store.get(), this))
    , m_overlays(new OverlayWindowController(
          *m_windowFactory,
          [this](QObject *window) { return new BreakOverlayModel(*m_engine, m_clock, window); },
          [this](QObject *window) { return new PreBreakWarningModel(*m_engine, m_clock, window); },
          this))
    , m_statusItem(new StatusItem(parts.sessionBus, this))
    , m_scenes(new AppScenes({m_windowFactory, m_engine.get(), m_router, m_activeTask,
                                 m_tracker.get(), &m_clock, m_statusItem},
          this))
    , m_housekeeping(
          notifier, m_clock,
          [this] {
              return DailyHousekeeping::DayFigures {m_engine->breaksCompletedToday(),
                  m_engine->breaksSkippedToday(), m_tracker->todayActiveSeconds()};
          },
          // No store: nothing to prune, and no marker written.
          m_store ? DailyHousekeeping::History {
              [this](const QDateTime &day, std::function<void(std::optional<QDateTime>)> answer) {
                  continueOn(this, m_store->newestDayBefore(day), std::move(answer));
              },
              [this](const QDateTime &cutoff, std::function<void(qint64)> done) {
                  continueOn(this, m_store->pruneHistory(cutoff), std::move(done));
              },
              [this](const QDateTime &day) { m_store->deleteEmptyDaysAfter(day); }}
                  : DailyHousekeeping::History())
{
    connect(m_scenes, &AppScenes::quitRequested, this, &AppDelegate::requestQuit);
    // The warning panel is above every other window: it steps aside while the
    // popover is open, so the popover is never under it.
    connect(m_scenes->popover(), &PopoverController::frameChanged, m_overlays,
        &OverlayWindowController::keepWarningClearOf);
    // Every quit request, Qt.quit() from QML included, goes through requestQuit().
    QCoreApplication::instance()->installEventFilter(this);
}

AppDelegate::~AppDelegate()
{
    QCoreApplication::instance()->removeEventFilter(this);
    if (!m_terminated)
        applicationWillTerminate();
    // The open windows' views read the engine, the tracker and the settings:
    // they go before the engine does, not after it with the other children.
    delete m_scenes;
    m_scenes = nullptr;
}

void AppDelegate::applicationDidFinishLaunching()
{
    // The appearance is applied by the Theme, bound to "appearance" in the composition root.
    m_scenes->observeWindowVisibility();
    m_housekeeping.requestNotificationAuthorizationIfNeeded();
    observeEngineState();
    syncOverlayPresentation();
    wireScreenTime();
    updateStatusItem();
    m_scenes->enableRightClick();
    QTimer::singleShot(0, this, &AppDelegate::runLaunchTask);
    if (Settings::value(SettingsKeys::hasCompletedOnboarding))
        m_engine->start();
    m_scenes->openMainWindowUnlessOnboarded();
}

void AppDelegate::runLaunchTask()
{
    // A history that opens late (locked, on a full disk, its folder not
    // there yet) is read and cleaned up once it has opened and the writes
    // that waited for it have landed.
    if (m_store)
        m_store->whenReady(this, [this] { loadToday(); });
    else
        loadToday();
}

void AppDelegate::loadToday()
{
    // The engine's counts come through the store's one queue ahead of the
    // tracker's total, so once the tracker's total is in, both are.
    m_engine->hydrate();
    continueOn(this, m_tracker->hydrate(), [this] {
        // The clean-up writes: with another program holding the history at
        // start, it waits until that program lets go.
        if (m_store) {
            m_store->whenWritable(
                this, [this] { m_housekeeping.pruneHistoryIfDue(m_engine->currentDayStart()); });
        } else {
            m_housekeeping.pruneHistoryIfDue(m_engine->currentDayStart());
        }
        m_housekeeping.todayLoaded();
        Q_EMIT launchTaskFinished();
    });
}

void AppDelegate::observeEngineState()
{
    // Queued: a state change made inside an overlay button's click must not
    // destroy that window under its own event handler, and several changes in
    // one turn of the event loop present once.
    connect(m_engine.get(), &BreakEngine::stateChanged, this, [this] {
        updateStatusItem();
        if (m_syncQueued)
            return;
        m_syncQueued = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_syncQueued = false;
                syncOverlayPresentation();
            },
            Qt::QueuedConnection);
    });
    connect(
        m_engine.get(), &BreakEngine::derivedValuesChanged, this, &AppDelegate::updateStatusItem);
    connect(m_engine.get(), &BreakEngine::currentPhaseTotalChanged, this,
        &AppDelegate::updateStatusItem);
}

void AppDelegate::updateStatusItem()
{
    const QString countdown = m_engine->menuBarText();
    m_statusItem->display(symbolFor(m_engine->stateKind()), countdown,
        m_engine->currentPhaseTotal(), m_statusToolTip.text(m_engine->state(), countdown));
}

void AppDelegate::removeBreakWindows()
{
    // The observer stops whenever the break is not shown, also when no
    // window could be built for it (no display at the break's start).
    m_overlays->stopObservingScreenChanges();
    m_overlays->tearDownBreakWindows();
}

void AppDelegate::syncOverlayPresentation()
{
    if (m_terminated)
        return;
    switch (m_engine->stateKind()) {
    case BreakState::Kind::onBreak:
        m_overlays->hideWarning();
        if (m_overlays->breakWindows().isEmpty()) {
            m_overlays->buildBreakWindows();
            m_overlays->observeScreenChanges();
        }
        break;
    case BreakState::Kind::preBreakWarning:
        removeBreakWindows();
        if (Settings::value(SettingsKeys::warningHUDEnabled))
            m_overlays->showWarning();
        else
            m_overlays->hideWarning();
        break;
    case BreakState::Kind::paused:
        m_overlays->hideWarning();
        removeBreakWindows();
        m_overlays->discardPreparedWindows();
        m_tracker->flush();
        break;
    case BreakState::Kind::working:
        m_overlays->hideWarning();
        removeBreakWindows();
        // Whatever ended the warning (snoozed, postponed, skipped or
        // dismissed), the next tick prepares again when a break is near.
        m_overlays->discardPreparedWindows();
        break;
    case BreakState::Kind::idle:
        m_overlays->hideWarning();
        removeBreakWindows();
        m_overlays->discardPreparedWindows();
        break;
    }
    m_statusItem->setToolTipWithheld(
        StatusItem::ToolTipCover::warningCard, m_overlays->warningWindow() != nullptr);
}

void AppDelegate::prepareOverlaysAhead(const QDateTime &at)
{
    const BreakState::Kind kind = m_engine->stateKind();
    if (m_terminated
        || (kind != BreakState::Kind::working && kind != BreakState::Kind::preBreakWarning))
        return;
    const QDateTime due = m_engine->nextBreakAt();
    if (due != m_overlaysPreparedFor) {
        // The deadline moved without a change of state (a clock step).
        m_overlays->discardPreparedWindows();
        m_overlaysPreparedFor = QDateTime();
    }
    if (!due.isValid())
        return;
    const double toBreak = BreakEngineTime::secondsBetween(at, due);
    const bool panelWanted = m_engine->config().preBreakWarningLead > 0
        && Settings::value(SettingsKeys::warningHUDEnabled);
    // The panel first: it is due first, and building the break windows in
    // the same turn would hold it back.
    if (kind == BreakState::Kind::working && panelWanted
        && toBreak <= m_engine->config().preBreakWarningLead + kWarningPanelAheadSeconds) {
        m_overlays->prepareWarning();
        m_overlaysPreparedFor = due;
    }
    // With a panel, the break windows are made during the warning once the
    // panel is up (after a dismissed warning they are built at the deadline).
    const bool panelFirst
        = panelWanted && (kind == BreakState::Kind::working || !m_overlays->warningWindow());
    if (toBreak <= kBreakWindowsAheadSeconds && !panelFirst) {
        m_overlays->prepareBreakWindows();
        m_overlaysPreparedFor = due;
    }
}

void AppDelegate::wireScreenTime()
{
    m_engine->onTick = [this](const QDateTime &at) {
        prepareOverlaysAhead(at);
        m_tracker->sample(at, m_engine->state(), m_engine->config().idleThreshold);
        m_housekeeping.postDailySummaryIfDue(at);
    };
    m_engine->onDayRollover = [this](const QDateTime &newDayStart) {
        continueOn(this, m_tracker->handleRollover(newDayStart),
            [this, newDayStart] { m_housekeeping.pruneHistoryIfDue(newDayStart); });
    };
    m_engine->onWorkIntervalCompleted = [this] {
        const std::optional<qint64> task = Settings::activeTaskID();
        if (task && m_store)
            m_store->creditBreak(PersistentIdentifier {*task});
    };
}

bool AppDelegate::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == QCoreApplication::instance() && event->type() == QEvent::Quit && !m_terminated) {
        requestQuit();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void AppDelegate::requestQuit()
{
    if (m_terminated)
        return;
    qCInfo(lcDelegate) << "quitting: writing buffered screen time";
    m_tracker->flush();
    applicationWillTerminate();
}

void AppDelegate::applicationWillTerminate()
{
    m_terminated = true;
    m_overlays->stopObservingScreenChanges();
    m_overlays->tearDownBreakWindows();
    m_overlays->hideWarning();
    m_overlays->discardPreparedWindows();
    m_engine->stop();
    Q_EMIT terminated();
}
