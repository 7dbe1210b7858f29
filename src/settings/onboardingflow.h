#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>

// The first-run onboarding's navigation and its welcome page's actions. The
// page is view state ("welcome" when built, or "cadence"); nothing about it is
// stored. Both ways out write the cadence first and then emit finishRequested:
// the main window's finish action, not this flow, marks onboarding complete
// and starts the timer. Main thread.
class OnboardingFlow : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString page READ page NOTIFY pageChanged)
    // The lit page dot: 0 on the welcome page, 1 on the cadence page.
    Q_PROPERTY(int pageIndex READ pageIndex NOTIFY pageChanged)
    // The welcome page's promise rows {label: title, caption: body}.
    Q_PROPERTY(QVariantList promises READ promises CONSTANT)
    Q_PROPERTY(QString useDefaultsLabel READ useDefaultsLabel CONSTANT)
public:
    explicit OnboardingFlow(QObject *parent = nullptr);

    static QVariantList promises();
    static QString useDefaultsLabel();

    QString page() const;
    int pageIndex() const { return m_onCadencePage ? 1 : 0; }

    // "Set Up My Cadence": shows the cadence page; writes nothing.
    Q_INVOKABLE void setUpCadence();
    // The cadence page's "Back": shows the welcome page; writes nothing.
    Q_INVOKABLE void showWelcome();
    // "Use the Defaults — 20 / 20 / 5": writes the work interval 1200 and the
    // short break 20 (also when already stored), nothing else, then finishes.
    Q_INVOKABLE void useDefaults();

Q_SIGNALS:
    void pageChanged();
    void finishRequested();

private:
    bool m_onCadencePage = false;
};
