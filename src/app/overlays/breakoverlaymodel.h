#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class BreakEngine;
class Clock;

// Everything one break overlay shows and does, ready for QML: the texts, the
// ring, which of snooze / end early / skip are offered, the long break's
// cadence card, and the double-Escape pairing. One model per break window,
// made by the OverlayWindowController and owned by that window, so each
// display keeps its own remembered Escape press. The break's state lives in
// the engine; the model only reads it and calls its operations. Main thread.
class BreakOverlayModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the overlay window controller")

    Q_PROPERTY(bool isLong READ isLong NOTIFY changed)
    Q_PROPERTY(QString caption READ caption NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(double ringShare READ ringShare NOTIFY changed)
    Q_PROPERTY(QString ringLabel READ ringLabel NOTIFY changed)
    // "18 seconds left in the break", for a screen reader.
    Q_PROPERTY(QString ringSpokenLabel READ ringSpokenLabel NOTIFY changed)
    // [{label: "+1 min", spokenLabel: "Snooze 1 minute", seconds: 60}, …]; empty when refused.
    Q_PROPERTY(QVariantList snoozeOffers READ snoozeOffers NOTIFY changed)
    Q_PROPERTY(bool showEndBreak READ showEndBreak NOTIFY changed)
    // The skip group: hidden, a "Skip in N" label, or the "Skip This Break" button.
    Q_PROPERTY(bool showSkipGroup READ showSkipGroup NOTIFY changed)
    Q_PROPERTY(bool canSkip READ canSkip NOTIFY changed)
    Q_PROPERTY(QString skipCountdownLabel READ skipCountdownLabel NOTIFY changed)
    Q_PROPERTY(QString coverageNote READ coverageNote NOTIFY changed)
    Q_PROPERTY(int cadenceDots READ cadenceDots NOTIFY changed)
    Q_PROPERTY(QString cadenceText READ cadenceText NOTIFY changed)
    Q_PROPERTY(bool showCadenceSkip READ showCadenceSkip NOTIFY changed)

public:
    BreakOverlayModel(BreakEngine &engine, const Clock &clock, QObject *parent = nullptr);

    bool isLong() const;
    QString caption() const;
    QString title() const;
    QString subtitle() const;
    double ringShare() const;
    QString ringLabel() const;
    QString ringSpokenLabel() const;
    QVariantList snoozeOffers() const;
    bool showEndBreak() const;
    bool showSkipGroup() const;
    bool canSkip() const;
    QString skipCountdownLabel() const;
    QString coverageNote() const;
    // A long break's length opening its subtitle: one to ten whole minutes in
    // words ("Five minutes"), other lengths in figures ("15 minutes",
    // "1 minute 30 seconds"), rounded up as the ring's countdown.
    static QString lengthSentence(double seconds);
    int cadenceDots() const;
    QString cadenceText() const;
    bool showCadenceSkip() const;

    Q_INVOKABLE void snooze(double seconds);
    Q_INVOKABLE void endBreak();
    Q_INVOKABLE void skip();
    // One Escape press: two within one second run the double-Escape action.
    Q_INVOKABLE void escapePressed();

    // Screens counted by the coverage note (tests set it; default: live count).
    void setDisplayCountSource(std::function<int()> source);

Q_SIGNALS:
    void changed();

private:
    bool skipAllowedBySettings() const;

    BreakEngine &m_engine;
    const Clock &m_clock;
    QDateTime m_lastEscapePress;
    std::function<int()> m_displayCount;
};
