/*
 * Moves the onboarding between its two pages with a single flag, emitting pageChanged only when
 * the page really switches, and supplies the welcome page's fixed texts. useDefaults writes the
 * standard cadence preset and only then asks the window to finish.
 */
#include "settings/onboardingflow.h"

#include "engine/cadencepreset.h"
#include "settings/paneoption.h"

OnboardingFlow::OnboardingFlow(QObject *parent)
    : QObject(parent)
{
}

QVariantList OnboardingFlow::promises()
{
    return {
        PaneOption::make({}, QStringLiteral("It can't drift"),
            QStringLiteral("The timer reads the wall clock, so a closed lid doesn't shift the "
                           "schedule.")),
        PaneOption::make({}, QStringLiteral("It won't nag you while you're away"),
            QStringLiteral("Sleep, screen lock, display sleep and idle all pause it "
                           "automatically.")),
        PaneOption::make({}, QStringLiteral("It keeps its own receipts"),
            QStringLiteral("Break history and honest screen time, stored locally. No "
                           "permissions required.")),
    };
}

QString OnboardingFlow::useDefaultsLabel()
{
    return QStringLiteral("Use the Defaults \u2014 20 / 20 / 5");
}

QString OnboardingFlow::page() const
{
    // The page name and pageIndex both come from the same flag, so they always agree.
    return m_onCadencePage ? QStringLiteral("cadence") : QStringLiteral("welcome");
}

void OnboardingFlow::setUpCadence()
{
    // A repeated press on the current page emits nothing.
    if (m_onCadencePage)
        return;
    m_onCadencePage = true;
    emit pageChanged();
}

void OnboardingFlow::showWelcome()
{
    if (!m_onCadencePage)
        return;
    m_onCadencePage = false;
    emit pageChanged();
}

void OnboardingFlow::useDefaults()
{
    // The standard preset is the 20-minute / 20-second pair.
    CadencePreset::apply(CadencePreset::standard);
    // The signal is emitted after apply() returns, so the cadence is already written when the
    // finish action runs.
    emit finishRequested();
}
