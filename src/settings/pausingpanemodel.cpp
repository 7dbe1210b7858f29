/*
 * Keeps a snapshot of the stored pausing values in m_values and holds the idle mode apart from it.
 * Every Settings change calls refresh(), which re-reads the values and emits only when something
 * differs. The setters write to Settings and never touch the snapshot; the switch updates when
 * that write comes back through refresh(). Only chooseIdleMode() changes the idle mode, because
 * refresh() never reads it. The stepper and caption getters are computed from the snapshot on each
 * read.
 */
#include "settings/pausingpanemodel.h"

#include "config/settings.h"
#include "config/settingskeys.h"
#include "engine/formatters.h"
#include "settings/boundsettings.h"
#include "settings/paneoption.h"
#include "settings/pausingrules.h"

PausingPaneModel::PausingPaneModel(QObject *parent)
    : QObject(parent)
    , m_idleMode(IdleMode::current())
    , m_values(storedValues())
{
    // Refresh is called for any key, and the comparison in refresh() filters out changes to keys
    // this pane doesn't use.
    connect(Settings::instance(), &Settings::valueChanged, this, &PausingPaneModel::refresh);
}

QString PausingPaneModel::subtitle()
{
    // Agrees with the screen-time count: nothing is counted asleep, locked, with
    // the display off or away; a manual or smart pause still counts time at the screen.
    return QStringLiteral("What pauses the timer on its own. Time asleep, locked, with the "
                          "display off or away is never counted as screen time; time at the "
                          "screen during a manual or smart pause still is.");
}

QVariantList PausingPaneModel::idleOptions()
{
    QVariantList options;
    // There is one pill per case, in allCases order, and each pill's value is the case name that
    // chooseIdleMode() accepts.
    for (IdleMode::Value mode : IdleMode::allCases)
        options << PaneOption::make(caseName(mode), PausingRules::idleModeLabel(mode));
    return options;
}

QVariantList PausingPaneModel::systemEventRows()
{
    // Each row's value is the name of this model's own property, so the view can bind the row's
    // switch by that name.
    return {
        PaneOption::make(QStringLiteral("pauseOnScreenLock"),
            QStringLiteral("When the screen locks"),
            QStringLiteral("Lock screen or fast user switch")),
        PaneOption::make(QStringLiteral("pauseOnDisplaySleep"),
            QStringLiteral("When the display sleeps"),
            QStringLiteral("Displays turn off but the computer stays awake")),
        PaneOption::make(QStringLiteral("pauseOnSystemSleep"),
            QStringLiteral("When the computer sleeps"),
            QStringLiteral("Sleep, or closing the lid")),
    };
}

QString PausingPaneModel::idleMode() const
{
    return caseName(m_idleMode);
}

bool PausingPaneModel::showsIdleThreshold() const
{
    return m_idleMode == IdleMode::custom;
}

QString PausingPaneModel::idleCaption() const
{
    // The caption also depends on the work interval, which is why refresh() emits captionChanged
    // as well.
    return PausingRules::idleCaption(m_idleMode, m_values.workInterval);
}

StepperState PausingPaneModel::idleThreshold() const
{
    const double seconds = m_values.idleThreshold;
    const StepperRule &rule = PausingRules::idleThreshold;
    // Each arrow is enabled only while the rule allows a step from the current stored value.
    return {Formatters::duration(seconds), false, rule.canDecrement(seconds),
        rule.canIncrement(seconds)};
}

bool PausingPaneModel::anyTriggerEnabled() const
{
    return PausingRules::anyTriggerEnabled(m_idleMode, m_values.pauseOnScreenLock,
        m_values.pauseOnDisplaySleep, m_values.pauseOnSystemSleep);
}

void PausingPaneModel::setPauseOnScreenLock(bool on)
{
    Settings::setValue(SettingsKeys::pauseOnScreenLock, on);
}

void PausingPaneModel::setPauseOnDisplaySleep(bool on)
{
    Settings::setValue(SettingsKeys::pauseOnDisplaySleep, on);
}

void PausingPaneModel::setPauseOnSystemSleep(bool on)
{
    Settings::setValue(SettingsKeys::pauseOnSystemSleep, on);
}

void PausingPaneModel::setResumeAutomatically(bool on)
{
    Settings::setValue(SettingsKeys::resumeAutomatically, on);
}

void PausingPaneModel::chooseIdleMode(const QString &mode)
{
    const auto chosen = caseNamed<IdleMode::Value>(mode);
    if (!chosen)
        return;
    // Signals fire only on a real change, but the mode is still stored and the seed still checked
    // when the pill is chosen again.
    if (*chosen != m_idleMode) {
        m_idleMode = *chosen;
        emit idleModeChanged();
        emit captionChanged();
    }
    IdleMode::store(*chosen);
    // Whether any threshold is stored at all is passed in, so an existing value, including one the
    // user stepped, can be respected.
    const auto seed = PausingRules::thresholdSeededBy(
        *chosen, Settings::contains(SettingsKeys::idleThresholdSeconds), m_values.workInterval);
    if (seed)
        Settings::setValue(SettingsKeys::idleThresholdSeconds, *seed);
}

void PausingPaneModel::decrementIdleThreshold()
{
    const StepperRule &rule = PausingRules::idleThreshold;
    // At a bound nothing is written; otherwise the new value reaches the snapshot through
    // refresh().
    if (rule.canDecrement(m_values.idleThreshold))
        Settings::setValue(
            SettingsKeys::idleThresholdSeconds, rule.decremented(m_values.idleThreshold));
}

void PausingPaneModel::incrementIdleThreshold()
{
    const StepperRule &rule = PausingRules::idleThreshold;
    if (rule.canIncrement(m_values.idleThreshold))
        Settings::setValue(
            SettingsKeys::idleThresholdSeconds, rule.incremented(m_values.idleThreshold));
}

void PausingPaneModel::refresh()
{
    const Values values = storedValues();
    // The defaulted == compares every field, so a write that leaves all six values unchanged emits
    // nothing.
    if (values == m_values)
        return;
    m_values = values;
    emit valuesChanged();
    // The switches and the work interval feed both the caption and anyTriggerEnabled, which share
    // captionChanged.
    emit captionChanged();
}

PausingPaneModel::Values PausingPaneModel::storedValues()
{
    // These values fill Values by position, so their order must match the struct's field order.
    return {
        BoundSettings::seconds(SettingsKeys::idleThresholdSeconds),
        BoundSettings::seconds(SettingsKeys::workIntervalSeconds),
        BoundSettings::flag(SettingsKeys::pauseOnScreenLock),
        BoundSettings::flag(SettingsKeys::pauseOnDisplaySleep),
        BoundSettings::flag(SettingsKeys::pauseOnSystemSleep),
        BoundSettings::flag(SettingsKeys::resumeAutomatically),
    };
}
