/*
 * Feeds the main window's QML the onboarding flag, the tab list and the status line. The
 * constructor connects settings changes, save-error changes, the engine's state and tick signals,
 * and window visibility to the two refresh functions. It then runs both once, so the properties
 * start filled. The status text is cached lazily: refreshStatus marks it stale and rebuilds and
 * emits only when something listens and the main window is on screen; otherwise statusText
 * rebuilds it on the next read.
 */
#include "app/windows/mainwindowmodel.h"

#include "app/windows/mainwindowstatus.h"
#include "app/windows/scenewindows.h"
#include "config/settings.h"
#include "config/settingskeys.h"
#include "engine/breakengine.h"
#include "shell/approuter.h"

#include <QMetaMethod>
#include <QVariantMap>

MainWindowModel::MainWindowModel(
    BreakEngine *engine, AppRouter *router, SceneWindows *scenes, QObject *parent)
    : QObject(parent)
    , m_engine(engine)
    , m_router(router)
    , m_scenes(scenes)
{
    // Only the onboarding key matters here; refreshOnboarding then drops writes that leave the
    // value unchanged.
    connect(Settings::instance(), &Settings::valueChanged, this, [this](const QString &key) {
        if (key == SettingsKeys::hasCompletedOnboarding.name)
            refreshOnboarding();
    });
    connect(
        Settings::instance(), &Settings::saveErrorChanged, this, &MainWindowModel::refreshStatus);
    connect(engine, &BreakEngine::stateChanged, this, &MainWindowModel::refreshStatus);
    connect(engine, &BreakEngine::derivedValuesChanged, this, &MainWindowModel::refreshStatus);
    connect(scenes, &SceneWindows::shownChanged, this, &MainWindowModel::refreshStatus);
    refreshOnboarding();
    refreshStatus();
}

QVariantList MainWindowModel::tabs() const
{
    QVariantList list;
    // The tabs come in the fixed order screenTime, breaks, tasks, each as {value: the router's raw
    // value, label: its title}.
    for (const auto tab :
        {AppRouter::MainTab::screenTime, AppRouter::MainTab::breaks, AppRouter::MainTab::tasks}) {
        list.append(QVariantMap {{QStringLiteral("value"), AppRouter::rawValue(tab)},
            {QStringLiteral("label"), MainWindowStatus::tabTitle(tab)}});
    }
    return list;
}

void MainWindowModel::finishOnboarding()
{
    Settings::setValue(SettingsKeys::hasCompletedOnboarding, true);
    // A pause taken from the popover before this moment has already started
    // the tick; the timer must still leave the onboarding working.
    m_engine->startFresh();
}

void MainWindowModel::openSettings()
{
    m_router->setSettingsPane(AppRouter::SettingsPane::timing);
    m_scenes->focusOrOpen(SceneWindows::settingsIdentifier);
}

QString MainWindowModel::statusText() const
{
    // The text is rebuilt only on the first read after refreshStatus has marked it stale; later
    // reads in the same tick reuse the string.
    if (m_statusStale) {
        m_statusText = MainWindowStatus::text(m_engine->state(), m_engine->breakRemaining(),
            m_engine->timeUntilNextBreak(), Settings::instance()->saveError());
        m_statusStale = false;
    }
    return m_statusText;
}

void MainWindowModel::refreshStatus()
{
    m_statusStale = true;
    // A minimised window would still be asked to draw each second's text,
    // which wakes the app for nothing; the text is made again when it shows.
    if (!isSignalConnected(QMetaMethod::fromSignal(&MainWindowModel::statusTextChanged))
        || !m_scenes->isShown(SceneWindows::mainIdentifier))
        return;
    // Compared with the cached text, so a signal that leaves the line unchanged (an engine change
    // while the status still reads "idle") emits nothing.
    const QString before = m_statusText;
    if (statusText() != before)
        emit statusTextChanged();
}

void MainWindowModel::refreshOnboarding()
{
    const bool done = Settings::value(SettingsKeys::hasCompletedOnboarding);
    // m_hasCompletedOnboarding starts false, so the constructor's call emits only when the stored
    // value is true.
    if (done == m_hasCompletedOnboarding)
        return;
    m_hasCompletedOnboarding = done;
    emit hasCompletedOnboardingChanged();
}
