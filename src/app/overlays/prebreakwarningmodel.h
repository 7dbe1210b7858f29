#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class BreakEngine;
class Clock;

// What the pre-break warning card shows and does: the seconds left (rounded
// up), its title, the progress over the warning lead, the snooze offers and
// the three actions. Made by the OverlayWindowController for its panel and
// owned by the panel. Main thread.
class PreBreakWarningModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the overlay window controller")

    Q_PROPERTY(int secondsLeft READ secondsLeft NOTIFY changed)
    Q_PROPERTY(QString counterText READ counterText NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(double progress READ progress NOTIFY changed)
    // [{label: "+1", spokenLabel: "Snooze 1 minute", seconds: 60}, …]; empty when refused.
    Q_PROPERTY(QVariantList snoozeOffers READ snoozeOffers NOTIFY changed)

public:
    PreBreakWarningModel(BreakEngine &engine, const Clock &clock, QObject *parent = nullptr);

    int secondsLeft() const;
    QString counterText() const { return QString::number(secondsLeft()); }
    QString title() const;
    double progress() const;
    QVariantList snoozeOffers() const;

    Q_INVOKABLE void dismiss();
    Q_INVOKABLE void snooze(double seconds);
    Q_INVOKABLE void startNow();

Q_SIGNALS:
    void changed();

private:
    BreakEngine &m_engine;
    const Clock &m_clock;
};
