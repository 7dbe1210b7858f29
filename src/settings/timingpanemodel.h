#pragma once

#include "settings/stepperstate.h"
#include "settings/timingrules.h"

#include <QObject>
#include <QString>

// The Timing pane's state: its five steppers bound to their settings keys and
// the cross-field repair. Built with the pane and dropped with it. Follows
// every write of the keys, whoever made it. When built, and from the event
// loop right after any change of the four lengths, it repairs the stored
// values with reconcile(); until then the offending row reads invalid. The login-item switch is
// a LoginItemSwitch of its own. Main thread.
class TimingPaneModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(StepperState workInterval READ workInterval NOTIFY valuesChanged)
    Q_PROPERTY(StepperState breakDuration READ breakDuration NOTIFY valuesChanged)
    Q_PROPERTY(StepperState longBreak READ longBreak NOTIFY valuesChanged)
    Q_PROPERTY(StepperState warningLead READ warningLead NOTIFY valuesChanged)
    Q_PROPERTY(StepperState longBreakEvery READ longBreakEvery NOTIFY valuesChanged)
    Q_PROPERTY(RowCaption longBreakCaption READ longBreakCaption NOTIFY valuesChanged)
    Q_PROPERTY(RowCaption warningLeadCaption READ warningLeadCaption NOTIFY valuesChanged)
    Q_PROPERTY(RowCaption longBreakEveryCaption READ longBreakEveryCaption NOTIFY valuesChanged)
    Q_PROPERTY(QString workIntervalCaption READ workIntervalCaption CONSTANT)
    Q_PROPERTY(QString breakDurationCaption READ breakDurationCaption CONSTANT)
    Q_PROPERTY(QString launchAtLoginCaption READ launchAtLoginCaption CONSTANT)
public:
    explicit TimingPaneModel(QObject *parent = nullptr);

    // The stored values as the pane reads them (defaults for absent keys).
    static TimingValues storedValues();

    StepperState workInterval() const { return TimingRules::workIntervalStepper(m_values); }
    StepperState breakDuration() const { return TimingRules::breakDurationStepper(m_values); }
    StepperState longBreak() const { return TimingRules::longBreakStepper(m_values); }
    StepperState warningLead() const { return TimingRules::warningLeadStepper(m_values); }
    StepperState longBreakEvery() const { return TimingRules::longBreakEveryStepper(m_values); }
    RowCaption longBreakCaption() const { return TimingRules::longBreakCaption(m_values); }
    RowCaption warningLeadCaption() const { return TimingRules::warningLeadCaption(m_values); }
    RowCaption longBreakEveryCaption() const
    {
        return TimingRules::longBreakEveryCaption(m_values);
    }
    QString workIntervalCaption() const { return TimingRules::workIntervalCaption().text; }
    QString breakDurationCaption() const { return TimingRules::breakDurationCaption().text; }
    static QString launchAtLoginCaption();

    // A stepper's buttons, by field name: "workInterval", "breakDuration",
    // "longBreak", "warningLead", "longBreakEvery". A disabled button, or a
    // name that is no field, does nothing.
    Q_INVOKABLE void decrement(const QString &field);
    Q_INVOKABLE void increment(const QString &field);
    // Applies the cross-field rules to the stored values, writing only what differs.
    Q_INVOKABLE void reconcile();
    // Reads the keys again (also done after every write through Settings).
    Q_INVOKABLE void refresh();

Q_SIGNALS:
    void valuesChanged();

private:
    void step(const QString &field, int direction);

    TimingValues m_values;
    bool m_repairPending = false;
};
