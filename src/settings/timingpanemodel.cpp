/*
 * Drives the Timing pane's steppers. Each press computes the next value from a snapshot of the
 * stored values and writes it to the settings. The settings' change signal then refreshes that
 * snapshot. When a length changes, reconcile() runs on a queued call: it raises the long break to
 * its floor and caps the warning lead, writing only the values that move.
 */
#include "settings/timingpanemodel.h"

#include "config/settings.h"
#include "config/settingskeys.h"
#include "settings/boundsettings.h"

#include <QLoggingCategory>

namespace
{

Q_LOGGING_CATEGORY(lcTimingPane, "org.farlook.Farlook.TimingPane")

struct SecondsField {
    const char *name;
    const SettingKey<double> &key;
    double TimingValues::*member;
    const StepperRule &rule;
};

const SecondsField secondsFields[] = {
    {"workInterval", SettingsKeys::workIntervalSeconds, &TimingValues::workInterval,
        TimingRules::workInterval},
    {"breakDuration", SettingsKeys::breakDurationSeconds, &TimingValues::breakDuration,
        TimingRules::breakDuration},
    {"longBreak", SettingsKeys::longBreakDurationSeconds, &TimingValues::longBreak,
        TimingRules::longBreak},
    {"warningLead", SettingsKeys::preBreakWarningLeadSeconds, &TimingValues::warningLead,
        TimingRules::warningLead},
};

} // namespace

TimingPaneModel::TimingPaneModel(QObject *parent)
    : QObject(parent)
    , m_values(storedValues())
{
    connect(Settings::instance(), &Settings::valueChanged, this, &TimingPaneModel::refresh);
    reconcile();
}

TimingValues TimingPaneModel::storedValues()
{
    return {
        BoundSettings::seconds(SettingsKeys::workIntervalSeconds),
        BoundSettings::seconds(SettingsKeys::breakDurationSeconds),
        BoundSettings::seconds(SettingsKeys::longBreakDurationSeconds),
        BoundSettings::count(SettingsKeys::longBreakEvery),
        BoundSettings::seconds(SettingsKeys::preBreakWarningLeadSeconds),
    };
}

QString TimingPaneModel::launchAtLoginCaption()
{
    return QStringLiteral("XDG autostart \u00B7 starts in the tray");
}

void TimingPaneModel::decrement(const QString &field)
{
    step(field, -1);
}

void TimingPaneModel::increment(const QString &field)
{
    step(field, +1);
}

void TimingPaneModel::step(const QString &field, int direction)
{
    // The long-break count is stored as an integer, so it is stepped as a double and written back
    // as qint64 instead of going through the seconds table.
    if (field == QLatin1String("longBreakEvery")) {
        const double count = double(m_values.longBreakEvery);
        const StepperRule &rule = TimingRules::longBreakEvery;
        // At or past a bound the rule's check fails and nothing is written.
        if (direction < 0 ? rule.canDecrement(count) : rule.canIncrement(count)) {
            const double next = direction < 0 ? rule.decremented(count) : rule.incremented(count);
            Settings::setValue(SettingsKeys::longBreakEvery, qint64(next));
        }
        return;
    }
    for (const SecondsField &entry : secondsFields) {
        if (field != QLatin1String(entry.name))
            continue;
        // Steps from the snapshot rather than a fresh read, so it starts from the value last
        // reported to QML.
        const double value = m_values.*entry.member;
        const StepperRule &rule = entry.rule;
        if (direction < 0 ? rule.canDecrement(value) : rule.canIncrement(value))
            Settings::setValue(
                entry.key, direction < 0 ? rule.decremented(value) : rule.incremented(value));
        return;
    }
    // A name that matches neither the count nor a table entry is logged and ignored.
    qCWarning(lcTimingPane) << "no stepper named" << field;
}

void TimingPaneModel::reconcile()
{
    // The rules run in order, each on the values stored at that moment.
    const TimingValues before = storedValues();
    const double longBreak = TimingRules::longBreakFloor(before.breakDuration, before.longBreak);
    // Writes only when the value actually moves, so a settled state triggers no further write.
    if (longBreak != before.longBreak)
        Settings::setValue(SettingsKeys::longBreakDurationSeconds, longBreak);

    // Read again, because the first write may have changed what is stored.
    const TimingValues now = storedValues();
    const double lead = TimingRules::warningLeadCap(now.workInterval, now.warningLead);
    if (lead != now.warningLead)
        Settings::setValue(SettingsKeys::preBreakWarningLeadSeconds, lead);
}

void TimingPaneModel::refresh()
{
    const TimingValues values = storedValues();
    // A change to an unrelated key leaves the snapshot equal, so nothing happens.
    if (values == m_values)
        return;
    const bool lengthsChanged = values.workInterval != m_values.workInterval
        || values.breakDuration != m_values.breakDuration || values.longBreak != m_values.longBreak
        || values.warningLead != m_values.warningLead;
    m_values = values;
    emit valuesChanged();
    // Whoever changed a length (a stepper, the onboarding, a hand edit), the
    // rules are applied right after. Queued, so every listener sees the change
    // before its repair rather than the repair first and the stale value last.
    if (lengthsChanged && !m_repairPending) {
        // Set before queueing, so several changes made before the event loop runs share one
        // repair.
        m_repairPending = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_repairPending = false;
                reconcile();
            },
            Qt::QueuedConnection);
    }
}
