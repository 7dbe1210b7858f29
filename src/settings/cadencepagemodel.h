#pragma once

#include "engine/cadencepreset.h"
#include "settings/stepperstate.h"

#include <QObject>
#include <QString>
#include <QVariantList>

// The onboarding cadence page's state. The chosen preset is view state only:
// it starts from the stored work/break pair (standard when that is no preset)
// and is written by startFirstInterval() alone. The long-break count and the
// skip switch are bound to their keys and written at once; the login item is
// a LoginItemSwitch of its own. Built with the page, dropped with it. Main thread.
class CadencePageModel : public QObject
{
    Q_OBJECT
    // Cards {value, label: name, caption, headline} in the order gentle, standard, strict.
    Q_PROPERTY(QVariantList presets READ presets CONSTANT)
    Q_PROPERTY(QString preset READ preset NOTIFY presetChanged)
    Q_PROPERTY(StepperState longBreakEvery READ longBreakEvery NOTIFY valuesChanged)
    Q_PROPERTY(QString longBreakCaption READ longBreakCaption NOTIFY valuesChanged)
    Q_PROPERTY(bool allowSkip READ allowSkip WRITE setAllowSkip NOTIFY valuesChanged)
    Q_PROPERTY(QString launchAtLoginCaption READ launchAtLoginCaption CONSTANT)
public:
    explicit CadencePageModel(QObject *parent = nullptr);

    static QVariantList presets();
    static QString launchAtLoginCaption();

    QString preset() const { return CadencePreset::rawValue(m_preset); }
    StepperState longBreakEvery() const;
    QString longBreakCaption() const;
    bool allowSkip() const { return m_allowSkip; }
    // Writes "showSkipButton" at once.
    void setAllowSkip(bool on);

    // A card by case name: changes the view state only.
    Q_INVOKABLE void choosePreset(const QString &preset);
    Q_INVOKABLE void decrementLongBreakEvery();
    Q_INVOKABLE void incrementLongBreakEvery();
    // "Back": writes nothing, asks the onboarding for its welcome page.
    Q_INVOKABLE void back();
    // "Start the First Interval": writes the chosen preset's pair (also when
    // already stored), then asks the onboarding to finish.
    Q_INVOKABLE void startFirstInterval();
    Q_INVOKABLE void refresh();

Q_SIGNALS:
    void presetChanged();
    void valuesChanged();
    void backRequested();
    void finishRequested();

private:
    CadencePreset::Value m_preset;
    qint64 m_longBreakEvery;
    bool m_allowSkip;
};
