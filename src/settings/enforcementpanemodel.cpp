/*
 * Backs the Enforcement pane. The level and the Escape action are case-name strings, read from the
 * stored enumerations once at construction and changed afterwards only by chooseLevel and
 * chooseEscapeAction, which also store them. The seven other controls live in one Values snapshot
 * read by storedValues(). Each setter writes its key, and the Settings valueChanged connection
 * runs refresh(), which replaces the snapshot and emits valuesChanged only when a field differs.
 * The static lists build the cards and pills with PaneOption::make.
 */
#include "settings/enforcementpanemodel.h"

#include "config/settings.h"
#include "config/settingskeys.h"
#include "config/storedenums.h"
#include "settings/boundsettings.h"
#include "settings/enforcementchoices.h"
#include "settings/paneoption.h"

EnforcementPaneModel::EnforcementPaneModel(QObject *parent)
    : QObject(parent)
    , m_level(caseName(EnforcementLevel::current()))
    , m_escapeAction(caseName(DoubleEscapeAction::current()))
    , m_values(storedValues())
{
    connect(Settings::instance(), &Settings::valueChanged, this, &EnforcementPaneModel::refresh);
}

QVariantList EnforcementPaneModel::levelCards()
{
    QVariantList cards;
    for (EnforcementLevel::Value level : EnforcementLevel::allCases)
        cards << PaneOption::make(caseName(level), EnforcementChoices::levelTitle(level),
            EnforcementChoices::levelDescription(level));
    return cards;
}

QVariantList EnforcementPaneModel::snoozeOptions()
{
    QVariantList options;
    for (SnoozeOption::Value option : SnoozeOption::allCases)
        options << PaneOption::make(
            EnforcementChoices::snoozeSeconds(option), EnforcementChoices::snoozeLabel(option));
    return options;
}

QVariantList EnforcementPaneModel::quotaOptions()
{
    QVariantList options;
    // Quotas travel as their raw numbers, so the "No limit" pill carries -1 and the "None" pill
    // carries 0.
    for (qint64 quota : EnforcementChoices::quotaChoices)
        options << PaneOption::make(quota, EnforcementChoices::quotaLabel(quota));
    return options;
}

QVariantList EnforcementPaneModel::escapeOptions()
{
    QVariantList options;
    for (DoubleEscapeAction::Value action : DoubleEscapeAction::allCases)
        options << PaneOption::make(
            caseName(action), EnforcementChoices::escapeActionLabel(action));
    return options;
}

QString EnforcementPaneModel::lockRowTitle()
{
    return QStringLiteral("Lock my computer when a break starts");
}

bool EnforcementPaneModel::showsHardcoreNotice() const
{
    // A level string that names no case shows no notice.
    const auto level = caseNamed<EnforcementLevel::Value>(m_level);
    return level && EnforcementChoices::showsHardcoreNotice(*level);
}

void EnforcementPaneModel::setSnoozesPerDay(qint64 quota)
{
    Settings::setValue(SettingsKeys::snoozesPerDay, quota);
}

void EnforcementPaneModel::setSnoozesPerBreak(qint64 quota)
{
    Settings::setValue(SettingsKeys::snoozesPerBreak, quota);
}

void EnforcementPaneModel::setAdvanceSkipsPerDay(qint64 quota)
{
    Settings::setValue(SettingsKeys::advanceSkipsPerDay, quota);
}

void EnforcementPaneModel::setShowSkipButton(bool on)
{
    Settings::setValue(SettingsKeys::showSkipButton, on);
}

void EnforcementPaneModel::setAllowEndBreakEarly(bool on)
{
    Settings::setValue(SettingsKeys::allowEndBreakEarly, on);
}

void EnforcementPaneModel::setLockOnBreakStart(bool on)
{
    Settings::setValue(SettingsKeys::lockOnBreakStart, on);
}

void EnforcementPaneModel::chooseLevel(const QString &level)
{
    const auto chosen = caseNamed<EnforcementLevel::Value>(level);
    if (!chosen)
        return;
    // The signal fires only on a change. The store below runs on every valid choice, so choosing
    // the current level writes it again.
    if (m_level != level) {
        m_level = level;
        emit levelChanged();
    }
    EnforcementLevel::store(*chosen);
}

void EnforcementPaneModel::chooseEscapeAction(const QString &action)
{
    const auto chosen = caseNamed<DoubleEscapeAction::Value>(action);
    if (!chosen)
        return;
    if (m_escapeAction != action) {
        m_escapeAction = action;
        emit escapeActionChanged();
    }
    DoubleEscapeAction::store(*chosen);
}

void EnforcementPaneModel::chooseSnooze(double seconds)
{
    for (SnoozeOption::Value option : SnoozeOption::allCases) {
        // Only a pill's exact seconds are accepted. Any other value, such as 120, writes nothing.
        if (EnforcementChoices::snoozeSeconds(option) == seconds) {
            Settings::setValue(SettingsKeys::snoozeDurationSeconds, seconds);
            return;
        }
    }
}

void EnforcementPaneModel::refresh()
{
    const Values values = storedValues();
    // The defaulted operator== compares all seven fields, so writes to unrelated keys emit
    // nothing.
    if (values == m_values)
        return;
    m_values = values;
    emit valuesChanged();
}

EnforcementPaneModel::Values EnforcementPaneModel::storedValues()
{
    // Only the pill the stored length chooses matters here; a length that is
    // not a number chooses the shortest.
    const double snooze = Settings::value(SettingsKeys::snoozeDurationSeconds);
    // chosenSnoozeSeconds holds the pill's length, not the stored one. A stored 200 seconds reads
    // as 180, so a change from 200 to 210 emits no valuesChanged.
    return {
        EnforcementChoices::snoozeSeconds(EnforcementChoices::nearestSnoozeOption(snooze)),
        BoundSettings::count(SettingsKeys::snoozesPerDay),
        BoundSettings::count(SettingsKeys::snoozesPerBreak),
        BoundSettings::count(SettingsKeys::advanceSkipsPerDay),
        BoundSettings::flag(SettingsKeys::showSkipButton),
        BoundSettings::flag(SettingsKeys::allowEndBreakEarly),
        BoundSettings::flag(SettingsKeys::lockOnBreakStart),
    };
}
