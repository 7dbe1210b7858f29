/*
 * Presents selected settings keys as QML properties. Each getter and setter passes its
 * SettingsKeys key to Settings::value or Settings::setValue, so the key's type, default and bounds
 * apply. The constructor routes Settings::valueChanged through notifyKey, which turns a key name
 * into that property's NOTIFY signal, and relays saveErrorChanged unchanged.
 */
#include "config/settingsproperties.h"

#include "config/settings.h"
#include "config/settingskeys.h"

#include <utility>

SettingsProperties::SettingsProperties(QObject *parent)
    : QObject(parent)
{
    // valueChanged carries the changed key's name; keys with no property here are dropped in
    // notifyKey.
    connect(Settings::instance(), &Settings::valueChanged, this, &SettingsProperties::notifyKey);
    connect(Settings::instance(), &Settings::saveErrorChanged, this,
        &SettingsProperties::saveErrorChanged);
}

void SettingsProperties::notifyKey(const QString &key)
{
    using Notifier = void (SettingsProperties::*)();
    // Built once, on the first change. It points at the names of the global key objects, compared
    // by text, so a new property needs a row here or its NOTIFY never fires.
    static const std::pair<const QString *, Notifier> notifiers[] = {
        {&SettingsKeys::hasCompletedOnboarding.name,
            &SettingsProperties::hasCompletedOnboardingChanged},
        {&SettingsKeys::workIntervalSeconds.name, &SettingsProperties::workIntervalSecondsChanged},
        {&SettingsKeys::breakDurationSeconds.name,
            &SettingsProperties::breakDurationSecondsChanged},
        {&SettingsKeys::longBreakDurationSeconds.name,
            &SettingsProperties::longBreakDurationSecondsChanged},
        {&SettingsKeys::longBreakEvery.name, &SettingsProperties::longBreakEveryChanged},
        {&SettingsKeys::preBreakWarningLeadSeconds.name,
            &SettingsProperties::preBreakWarningLeadSecondsChanged},
    };
    for (const auto &[name, notifier] : notifiers) {
        // The first matching row emits and stops: a change to "longBreakEvery" emits only
        // longBreakEveryChanged.
        if (*name == key) {
            Q_EMIT(this->*notifier)();
            return;
        }
    }
}

bool SettingsProperties::hasCompletedOnboarding() const
{
    return Settings::value(SettingsKeys::hasCompletedOnboarding);
}
void SettingsProperties::setHasCompletedOnboarding(bool done)
{
    Settings::setValue(SettingsKeys::hasCompletedOnboarding, done);
}

double SettingsProperties::workIntervalSeconds() const
{
    return Settings::value(SettingsKeys::workIntervalSeconds);
}
void SettingsProperties::setWorkIntervalSeconds(double seconds)
{
    Settings::setValue(SettingsKeys::workIntervalSeconds, seconds);
}

double SettingsProperties::breakDurationSeconds() const
{
    return Settings::value(SettingsKeys::breakDurationSeconds);
}
void SettingsProperties::setBreakDurationSeconds(double seconds)
{
    Settings::setValue(SettingsKeys::breakDurationSeconds, seconds);
}

double SettingsProperties::longBreakDurationSeconds() const
{
    return Settings::value(SettingsKeys::longBreakDurationSeconds);
}
void SettingsProperties::setLongBreakDurationSeconds(double seconds)
{
    Settings::setValue(SettingsKeys::longBreakDurationSeconds, seconds);
}

qint64 SettingsProperties::longBreakEvery() const
{
    // The key clamps to 2 to 12 instead of falling back to its default of 4.
    return Settings::value(SettingsKeys::longBreakEvery);
}
void SettingsProperties::setLongBreakEvery(qint64 count)
{
    Settings::setValue(SettingsKeys::longBreakEvery, count);
}

double SettingsProperties::preBreakWarningLeadSeconds() const
{
    return Settings::value(SettingsKeys::preBreakWarningLeadSeconds);
}
void SettingsProperties::setPreBreakWarningLeadSeconds(double seconds)
{
    Settings::setValue(SettingsKeys::preBreakWarningLeadSeconds, seconds);
}

QString SettingsProperties::saveError() const
{
    // Its change arrives through the saveErrorChanged relay set up in the constructor.
    return Settings::instance()->saveError();
}
