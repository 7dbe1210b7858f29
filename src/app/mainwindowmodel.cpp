/*
 * View-model for the main window. It exposes the tab list, a status line and the onboarding flag.
 * The status line is recomputed on the engine's state and derived-value signals, and the flag on
 * settings changes to the onboarding key. Both emit only when their value changes. Its actions
 * write the setting and restart the engine, or route through the router and the scene windows.
 */
#include "app/mainwindowmodel.h"

#include "app/approuter.h"
#include "app/mainwindowstatus.h"
#include "app/scenewindows.h"
#include "engine/breakengine.h"
#include "engine/settings.h"

#include <QVariantMap>

namespace
{
const QString onboardingKey = QStringLiteral("hasCompletedOnboarding");
}

MainWindowModel::MainWindowModel(
    BreakEngine *engine, AppRouter *router, SceneWindows *scenes, QObject *parent)
    : QObject(parent)
    , m_engine(engine)
    , m_router(router)
    , m_scenes(scenes)
{
    // Settings changes to other keys are ignored.
    connect(Settings::instance(), &Settings::valueChanged, this, [this](const QString &key) {
        if (key == onboardingKey)
            refreshOnboarding();
    });
    connect(engine, &BreakEngine::stateChanged, this, &MainWindowModel::refreshStatus);
    connect(engine, &BreakEngine::derivedValuesChanged, this, &MainWindowModel::refreshStatus);
    // Both refreshes run once at construction so the properties are filled before QML reads them.
    refreshOnboarding();
    refreshStatus();
}

QVariantList MainWindowModel::tabs() const
{
    QVariantList list;
    // The tabs appear in this fixed order, each as a map of its raw value and its title.
    for (const auto tab :
        {AppRouter::MainTab::screenTime, AppRouter::MainTab::breaks, AppRouter::MainTab::tasks}) {
        list.append(QVariantMap {{QStringLiteral("value"), AppRouter::rawValue(tab)},
            {QStringLiteral("label"), MainWindowStatus::tabTitle(tab)}});
    }
    return list;
}

void MainWindowModel::finishOnboarding()
{
    // The flag is written before startFresh(), so the settings signal updates
    // hasCompletedOnboarding first.
    Settings::setValue(onboardingKey, true);
    // A pause taken from the popover before this moment has already started
    // the tick; the timer must still leave the onboarding working.
    m_engine->startFresh();
}

void MainWindowModel::openSettings()
{
    m_router->setSettingsPane(AppRouter::SettingsPane::timing);
    m_scenes->focusOrOpen(SceneWindows::settingsIdentifier);
}

void MainWindowModel::refreshStatus()
{
    const QString text = MainWindowStatus::text(
        m_engine->state(), m_engine->breakRemaining(), m_engine->timeUntilNextBreak());
    // The engine signals often, so a change is emitted only when the formatted text actually
    // differs.
    if (text == m_statusText)
        return;
    m_statusText = text;
    emit statusTextChanged();
}

void MainWindowModel::refreshOnboarding()
{
    const bool done = Settings::boolValue(onboardingKey, false);
    if (done == m_hasCompletedOnboarding)
        return;
    m_hasCompletedOnboarding = done;
    emit hasCompletedOnboardingChanged();
}
