#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>

// The Enforcement pane's state. The level and the double-Escape action mirror
// stored enumerations: read once when the pane is built, changed only by this
// pane's choices (which store them at once). The other seven controls are
// bound to their keys and follow every write, whoever made it. Enumerations
// travel as their case names ("balanced", "skip"). Main thread.
class EnforcementPaneModel : public QObject
{
    Q_OBJECT
    // Cards and pills: lists of {value, label[, caption]} in display order.
    Q_PROPERTY(QVariantList levelCards READ levelCards CONSTANT)
    Q_PROPERTY(QVariantList snoozeOptions READ snoozeOptions CONSTANT)
    Q_PROPERTY(QVariantList quotaOptions READ quotaOptions CONSTANT)
    Q_PROPERTY(QVariantList escapeOptions READ escapeOptions CONSTANT)

    Q_PROPERTY(QString level READ level NOTIFY levelChanged)
    Q_PROPERTY(bool showsHardcoreNotice READ showsHardcoreNotice NOTIFY levelChanged)
    Q_PROPERTY(QString escapeAction READ escapeAction NOTIFY escapeActionChanged)

    // The value of the chosen snooze pill (60, 180 or 300), derived from the stored length.
    Q_PROPERTY(double chosenSnoozeSeconds READ chosenSnoozeSeconds NOTIFY valuesChanged)
    // Quotas as stored; a value that is no pill's value chooses no pill. QML
    // sees them as numbers (its tools know no 64-bit integer type).
    Q_PROPERTY(double snoozesPerDay READ snoozesPerDay WRITE setSnoozesPerDay NOTIFY valuesChanged)
    Q_PROPERTY(
        double snoozesPerBreak READ snoozesPerBreak WRITE setSnoozesPerBreak NOTIFY valuesChanged)
    Q_PROPERTY(double advanceSkipsPerDay READ advanceSkipsPerDay WRITE setAdvanceSkipsPerDay NOTIFY
            valuesChanged)
    Q_PROPERTY(bool showSkipButton READ showSkipButton WRITE setShowSkipButton NOTIFY valuesChanged)
    Q_PROPERTY(bool allowEndBreakEarly READ allowEndBreakEarly WRITE setAllowEndBreakEarly NOTIFY
            valuesChanged)
    Q_PROPERTY(
        bool lockOnBreakStart READ lockOnBreakStart WRITE setLockOnBreakStart NOTIFY valuesChanged)
    Q_PROPERTY(QString lockRowTitle READ lockRowTitle CONSTANT)
public:
    explicit EnforcementPaneModel(QObject *parent = nullptr);

    static QVariantList levelCards();
    static QVariantList snoozeOptions();
    static QVariantList quotaOptions();
    static QVariantList escapeOptions();
    static QString lockRowTitle();

    QString level() const { return m_level; }
    bool showsHardcoreNotice() const;
    QString escapeAction() const { return m_escapeAction; }

    double chosenSnoozeSeconds() const { return m_values.chosenSnoozeSeconds; }
    qint64 snoozesPerDay() const { return m_values.snoozesPerDay; }
    qint64 snoozesPerBreak() const { return m_values.snoozesPerBreak; }
    qint64 advanceSkipsPerDay() const { return m_values.advanceSkipsPerDay; }
    bool showSkipButton() const { return m_values.showSkipButton; }
    bool allowEndBreakEarly() const { return m_values.allowEndBreakEarly; }
    bool lockOnBreakStart() const { return m_values.lockOnBreakStart; }

    // Each writes its key at once, also when it holds the same value.
    void setSnoozesPerDay(qint64 quota);
    void setSnoozesPerBreak(qint64 quota);
    void setAdvanceSkipsPerDay(qint64 quota);
    void setShowSkipButton(bool on);
    void setAllowEndBreakEarly(bool on);
    void setLockOnBreakStart(bool on);

    // A level card or Escape pill by case name: sets the view state, then
    // stores the case (again when already chosen). A name that is no case does nothing.
    Q_INVOKABLE void chooseLevel(const QString &level);
    Q_INVOKABLE void chooseEscapeAction(const QString &action);
    // A snooze pill by its seconds (60, 180, 300): writes exactly that length.
    Q_INVOKABLE void chooseSnooze(double seconds);
    Q_INVOKABLE void refresh();

Q_SIGNALS:
    void levelChanged();
    void escapeActionChanged();
    void valuesChanged();

private:
    struct Values {
        double chosenSnoozeSeconds;
        qint64 snoozesPerDay;
        qint64 snoozesPerBreak;
        qint64 advanceSkipsPerDay;
        bool showSkipButton;
        bool allowEndBreakEarly;
        bool lockOnBreakStart;
        bool operator==(const Values &) const = default;
    };
    static Values storedValues();

    QString m_level;
    QString m_escapeAction;
    Values m_values;
};
