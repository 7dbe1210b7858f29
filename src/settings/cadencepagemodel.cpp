/*
 * Backs the onboarding cadence page. The preset card is view state in m_preset, while the
 * long-break count and the skip switch are cached copies of stored keys. The stepper and switch
 * actions write settings directly. The valuesChanged-on-settings connection runs refresh(), which
 * re-reads both keys and emits only when one differs. The preset is stored only by
 * startFirstInterval().
 */
#include "settings/cadencepagemodel.h"

#include "config/settings.h"
#include "config/settingskeys.h"
#include "settings/boundsettings.h"
#include "settings/cadencechoice.h"
#include "settings/paneoption.h"

namespace
{

CadencePreset::Value storedPreset()
{
    // The exact stored pair: a hand-edited "nan" matches no preset either way.
    return CadenceChoice::initialPreset(Settings::value(SettingsKeys::workIntervalSeconds),
        Settings::value(SettingsKeys::breakDurationSeconds));
}

} // namespace

CadencePageModel::CadencePageModel(QObject *parent)
    : QObject(parent)
    , m_preset(storedPreset())
    , m_longBreakEvery(BoundSettings::count(SettingsKeys::longBreakEvery))
    , m_allowSkip(BoundSettings::flag(SettingsKeys::showSkipButton))
{
    // Every settings write, from this page or from elsewhere, returns through refresh(). The
    // setters never update the cache themselves.
    connect(Settings::instance(), &Settings::valueChanged, this, &CadencePageModel::refresh);
}

QVariantList CadencePageModel::presets()
{
    QVariantList cards;
    for (CadencePreset::Value preset : CadencePreset::allCases) {
        QVariantMap card = PaneOption::make(CadencePreset::rawValue(preset),
            CadenceChoice::name(preset), CadenceChoice::caption(preset));
        card.insert(QStringLiteral("headline"), CadencePreset::headline(preset));
        cards << card;
    }
    return cards;
}

QString CadencePageModel::launchAtLoginCaption()
{
    return QStringLiteral("Registered as an XDG autostart entry");
}

StepperState CadencePageModel::longBreakEvery() const
{
    return CadenceChoice::longBreakEveryStepper(m_longBreakEvery);
}

QString CadencePageModel::longBreakCaption() const
{
    return CadenceChoice::longBreakCaption(m_longBreakEvery);
}

void CadencePageModel::setAllowSkip(bool on)
{
    Settings::setValue(SettingsKeys::showSkipButton, on);
}

void CadencePageModel::choosePreset(const QString &preset)
{
    const auto chosen = CadenceChoice::fromRawValue(preset);
    // Unknown names and the current card are both ignored, so presetChanged fires only on a real
    // change, and nothing is stored here.
    if (!chosen || *chosen == m_preset)
        return;
    m_preset = *chosen;
    emit presetChanged();
}

void CadencePageModel::decrementLongBreakEvery()
{
    // The guard reads the cached count, so a press at 2 writes nothing rather than writing 2
    // again.
    if (longBreakEvery().canDecrement)
        Settings::setValue(SettingsKeys::longBreakEvery,
            CadenceChoice::decrementedLongBreakEvery(m_longBreakEvery));
}

void CadencePageModel::incrementLongBreakEvery()
{
    if (longBreakEvery().canIncrement)
        Settings::setValue(SettingsKeys::longBreakEvery,
            CadenceChoice::incrementedLongBreakEvery(m_longBreakEvery));
}

void CadencePageModel::back()
{
    emit backRequested();
}

void CadencePageModel::startFirstInterval()
{
    // The pair is applied even when it is already stored. A stored pair that matched no preset is
    // replaced by standard's pair unless another card was chosen.
    CadencePreset::apply(m_preset);
    emit finishRequested();
}

void CadencePageModel::refresh()
{
    const qint64 count = BoundSettings::count(SettingsKeys::longBreakEvery);
    const bool allowSkip = BoundSettings::flag(SettingsKeys::showSkipButton);
    if (count == m_longBreakEvery && allowSkip == m_allowSkip)
        return;
    m_longBreakEvery = count;
    m_allowSkip = allowSkip;
    emit valuesChanged();
}
