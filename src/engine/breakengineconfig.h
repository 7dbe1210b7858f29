#pragma once

#include "config/settingskeys.h"

#include <QObject>

// The engine's timing for one work interval, read from the settings at every
// work-interval start (fromDefaults) and kept until the next. Seconds except
// longBreakEvery (a count, at least 2). Equal field by field.
class BreakEngineConfig
{
    Q_GADGET
    Q_PROPERTY(double workInterval MEMBER workInterval)
    Q_PROPERTY(double breakDuration MEMBER breakDuration)
    Q_PROPERTY(double longBreakDuration MEMBER longBreakDuration)
    Q_PROPERTY(qint64 longBreakEvery MEMBER longBreakEvery)
    Q_PROPERTY(double preBreakWarningLead MEMBER preBreakWarningLead)
    Q_PROPERTY(double idleThreshold MEMBER idleThreshold)
public:
    double workInterval = SettingsKeys::workIntervalSeconds.defaultValue;
    double breakDuration = SettingsKeys::breakDurationSeconds.defaultValue;
    double longBreakDuration = SettingsKeys::longBreakDurationSeconds.defaultValue;
    qint64 longBreakEvery = SettingsKeys::longBreakEvery.defaultValue;
    double preBreakWarningLead = SettingsKeys::preBreakWarningLeadSeconds.defaultValue;
    double idleThreshold = SettingsKeys::idleThresholdSeconds.defaultValue;

    // The regular cadence from the settings, or with "debugFastCycle" the fast
    // one (10 s work, 5 s break, 8 s long break, 3 s warning). Stored values
    // that make no sense read as their keys' defaults (see settingskeys.h).
    static BreakEngineConfig fromDefaults();

    bool operator==(const BreakEngineConfig &) const = default;
};

Q_DECLARE_METATYPE(BreakEngineConfig)
