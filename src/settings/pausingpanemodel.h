#pragma once

#include "engine/storedenums.h"
#include "settings/stepperstate.h"

#include <QObject>
#include <QString>
#include <QVariantList>

// The Pausing pane's state. The idle mode mirrors a stored enumeration: read
// once when the pane is built (with the legacy "pauseOnIdle" rule), changed
// only by chooseIdleMode(). The threshold, the three system-event switches and
// automatic resume are bound to their keys and follow every write. The work
// interval is read only, for the automatic threshold. Main thread.
class PausingPaneModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString subtitle READ subtitle CONSTANT)
    // Pills {value, label}: "off", "automatic", "custom".
    Q_PROPERTY(QVariantList idleOptions READ idleOptions CONSTANT)
    // The system-event switch rows {value: property name, label: title, caption}.
    Q_PROPERTY(QVariantList systemEventRows READ systemEventRows CONSTANT)

    Q_PROPERTY(QString idleMode READ idleMode NOTIFY idleModeChanged)
    Q_PROPERTY(bool showsIdleThreshold READ showsIdleThreshold NOTIFY idleModeChanged)
    Q_PROPERTY(QString idleCaption READ idleCaption NOTIFY captionChanged)
    Q_PROPERTY(StepperState idleThreshold READ idleThreshold NOTIFY valuesChanged)
    Q_PROPERTY(bool pauseOnScreenLock READ pauseOnScreenLock WRITE setPauseOnScreenLock NOTIFY
            valuesChanged)
    Q_PROPERTY(bool pauseOnDisplaySleep READ pauseOnDisplaySleep WRITE setPauseOnDisplaySleep NOTIFY
            valuesChanged)
    Q_PROPERTY(bool pauseOnSystemSleep READ pauseOnSystemSleep WRITE setPauseOnSystemSleep NOTIFY
            valuesChanged)
    Q_PROPERTY(bool resumeAutomatically READ resumeAutomatically WRITE setResumeAutomatically NOTIFY
            valuesChanged)
    // The "Never pauses" notice shows while this is false.
    Q_PROPERTY(bool anyTriggerEnabled READ anyTriggerEnabled NOTIFY captionChanged)
public:
    explicit PausingPaneModel(QObject *parent = nullptr);

    static QString subtitle();
    static QVariantList idleOptions();
    static QVariantList systemEventRows();

    QString idleMode() const;
    bool showsIdleThreshold() const;
    QString idleCaption() const;
    StepperState idleThreshold() const;
    bool pauseOnScreenLock() const { return m_values.pauseOnScreenLock; }
    bool pauseOnDisplaySleep() const { return m_values.pauseOnDisplaySleep; }
    bool pauseOnSystemSleep() const { return m_values.pauseOnSystemSleep; }
    bool resumeAutomatically() const { return m_values.resumeAutomatically; }
    bool anyTriggerEnabled() const;

    void setPauseOnScreenLock(bool on);
    void setPauseOnDisplaySleep(bool on);
    void setPauseOnSystemSleep(bool on);
    void setResumeAutomatically(bool on);

    // An idle pill by case name: sets the view state, stores the mode and, for
    // custom with no threshold stored at all, seeds the threshold from the
    // work interval. A name that is no case does nothing.
    Q_INVOKABLE void chooseIdleMode(const QString &mode);
    Q_INVOKABLE void decrementIdleThreshold();
    Q_INVOKABLE void incrementIdleThreshold();
    Q_INVOKABLE void refresh();

Q_SIGNALS:
    void idleModeChanged();
    // The idle caption or the notice may read differently.
    void captionChanged();
    void valuesChanged();

private:
    struct Values {
        double idleThreshold;
        double workInterval;
        bool pauseOnScreenLock;
        bool pauseOnDisplaySleep;
        bool pauseOnSystemSleep;
        bool resumeAutomatically;
        bool operator==(const Values &) const = default;
    };
    static Values storedValues();

    IdleMode::Value m_idleMode;
    Values m_values;
};
