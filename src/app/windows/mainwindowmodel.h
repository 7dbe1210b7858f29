#pragma once

#include <QObject>
#include <QVariantList>

class AppRouter;
class BreakEngine;
class SceneWindows;

// The main window's view-model: whether the onboarding is finished (bound to
// the "hasCompletedOnboarding" setting, whoever writes it), the top bar's tab
// pills and status text, the onboarding's finish action and the gear's
// navigation. Owned by the application delegate for the whole run and reached
// from QML as the MainWindowModel singleton; main thread.
class MainWindowModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool hasCompletedOnboarding READ hasCompletedOnboarding NOTIFY
            hasCompletedOnboardingChanged)
    // [{ value, label }] in tab order, for SegmentedPills.
    Q_PROPERTY(QVariantList tabs READ tabs CONSTANT)
    Q_PROPERTY(QString statusText READ statusText NOTIFY statusTextChanged)

public:
    MainWindowModel(
        BreakEngine *engine, AppRouter *router, SceneWindows *scenes, QObject *parent = nullptr);

    bool hasCompletedOnboarding() const { return m_hasCompletedOnboarding; }
    QVariantList tabs() const;
    QString statusText() const;

    // The onboarding's finish: stores "hasCompletedOnboarding" true, then
    // starts the timer.
    Q_INVOKABLE void finishOnboarding();
    // The gear: the settings window on its timing pane, focused or opened.
    Q_INVOKABLE void openSettings();

signals:
    void hasCompletedOnboardingChanged();
    void statusTextChanged();

private:
    void refreshStatus();
    void refreshOnboarding();

    BreakEngine *m_engine;
    AppRouter *m_router;
    SceneWindows *m_scenes;
    bool m_hasCompletedOnboarding = false;
    // Built when read while nothing observes it (no main window open or none
    // on screen): the engine's tick would otherwise rebuild it every second
    // for no one.
    mutable QString m_statusText;
    mutable bool m_statusStale = true;
};
