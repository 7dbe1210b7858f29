#pragma once

#include "dashboards/dashboardtiles.h"
#include "dashboards/herotexts.h"
#include "store/summaries.h"

#include <QObject>
#include <QVariantList>

#include <optional>

struct DashboardState;

// The hero card: the countdown ring, headline and advice for the engine's
// state, the three buttons and today's five figures. Recomputed by
// refresh() from the live engine and tracker and the dashboard's last load.
// Each group of figures has a change signal of its own, emitted only when
// something in it differs: a second's tick moves the ring alone, and what
// is bound to the rest is not evaluated again for it.
//
// Owned by its ScreenTimeViewModel, whose state it reads. Main thread only.
class HeroCardModel : public QObject
{
    Q_OBJECT
    // The share of the phase still to run, 0 to 1.
    Q_PROPERTY(double ringRemaining READ ringRemaining NOTIFY ringChanged)
    // "MM:SS", minutes capped at 99.
    Q_PROPERTY(QString ringLabel READ ringLabel NOTIFY ringChanged)
    Q_PROPERTY(QString ringCaption READ ringCaption NOTIFY ringChanged)
    Q_PROPERTY(QString ringSpokenLabel READ ringSpokenLabel NOTIFY ringChanged)
    Q_PROPERTY(QString headline READ headline NOTIFY wordsChanged)
    Q_PROPERTY(QString subhead READ subhead NOTIFY wordsChanged)
    // "End Break" during a break, else "Break Now".
    Q_PROPERTY(QString primaryActionLabel READ primaryActionLabel NOTIFY buttonsChanged)
    // False only for "End Break" while the engine may not skip this break.
    Q_PROPERTY(bool primaryActionEnabled READ primaryActionEnabled NOTIFY buttonsChanged)
    Q_PROPERTY(QString postponeLabel READ postponeLabel CONSTANT)
    Q_PROPERTY(bool postponeEnabled READ postponeEnabled NOTIFY buttonsChanged)
    // "Resume" while paused, else "Pause 1h".
    Q_PROPERTY(QString pauseActionLabel READ pauseActionLabel NOTIFY buttonsChanged)
    // HeroStat values: current stretch, longest today, screen time, paused away, streak.
    Q_PROPERTY(QVariantList stats READ statsVariant NOTIFY statsChanged)

public:
    static constexpr double postponeSeconds = 300;
    static constexpr double pauseSeconds = 3600;

    explicit HeroCardModel(const DashboardState &state, QObject *parent = nullptr);

    double ringRemaining() const { return m_face.ringRemaining; }
    QString ringLabel() const;
    QString ringCaption() const { return m_face.ringCaption; }
    QString ringSpokenLabel() const { return m_face.ringSpokenLabel; }
    QString headline() const { return m_face.headline; }
    QString subhead() const { return m_face.subhead; }
    QString primaryActionLabel() const;
    bool primaryActionEnabled() const { return m_buttons.primaryEnabled; }
    QString postponeLabel() const { return QStringLiteral("Postpone 5m"); }
    bool postponeEnabled() const { return m_buttons.postponeEnabled; }
    QString pauseActionLabel() const;
    QList<HeroStat> stats() const { return m_stats; }
    QVariantList statsVariant() const { return toVariantList(m_stats); }
    HeroFace face() const { return m_face; }
    qint64 streak() const { return m_streak; }

    // Button actions. Each reads the engine's state at the tap and passes the
    // clock's time of the tap; a refused operation does nothing.
    Q_INVOKABLE void triggerPrimaryAction();
    Q_INVOKABLE void postpone();
    Q_INVOKABLE void triggerPauseAction();

    void refresh();

Q_SIGNALS:
    void ringChanged();
    void wordsChanged();
    void buttonsChanged();
    void statsChanged();

private:
    struct Buttons {
        bool onBreak = false;
        bool paused = false;
        bool primaryEnabled = true;
        bool postponeEnabled = false;
        bool operator==(const Buttons &) const = default;
    };

    struct StreakKey {
        QList<DaySummary> days;
        QDateTime today;
    };

    qint64 streakOf(const QList<DaySummary> &storedDays);

    const DashboardState &m_state;
    HeroFace m_face;
    Buttons m_buttons;
    QList<HeroStat> m_stats;
    qint64 m_streak = 0;
    std::optional<StreakKey> m_streakKey;
    HeroFace::Words m_words;
    std::optional<HeroFace::WordsKey> m_wordsKey;
};
