#pragma once

#include <QDateTime>

#include <functional>
#include <optional>

class Notifier;

// Three once-only duties of the running app: asking once per installation for
// permission to notify, the daily summary notification (once per local day
// from "dailySummaryHour"), and history pruning (at most once per day start).
// Each writes its marker setting before the work it guards, so two calls in a
// row never both pass. Owned by the AppDelegate; main thread only.
//
// The summary is held back until the launch task has loaded today's counts
// (todayLoaded()): posted before that, the figures of a restarted app would
// read "0 breaks" and the marker would keep the true figures out for the day.
class DailyHousekeeping
{
public:
    // Today's figures at the moment of posting.
    struct DayFigures {
        qint64 breaksCompleted = 0;
        qint64 breaksSkipped = 0;
        double activeSeconds = 0;
    };
    using FiguresSource = std::function<DayFigures()>;
    // Deletes every day before `cutoff` and calls `done` with the number of
    // days removed (0 on failure); unset when the history store is missing.
    using Pruner = std::function<void(const QDateTime &cutoff, std::function<void(qint64)> done)>;

    DailyHousekeeping(Notifier &notifier, FiguresSource figures, Pruner pruner);

    void requestNotificationAuthorizationIfNeeded();
    // Called from every engine tick with the tick's time.
    void postDailySummaryIfDue(const QDateTime &at);
    // `dayStart`: a local midnight (LocalDay::startOf).
    void pruneHistoryIfDue(const QDateTime &dayStart);

    // The launch task has loaded today's counts and screen time.
    void todayLoaded() { m_todayLoaded = true; }
    bool isTodayLoaded() const { return m_todayLoaded; }

    // "6 breaks, 1 skipped, 2 h 30 m of screen time."
    static QString summaryBody(const DayFigures &figures);

private:
    Notifier &m_notifier;
    FiguresSource m_figures;
    Pruner m_pruner;
    bool m_todayLoaded = false;

    // Ticks from `from` until `until` cannot post under summary hour `hour`
    // (before the hour, or already posted that day), so they skip the local
    // time arithmetic. A tick outside it, or a new hour, looks again.
    struct QuietSpell {
        QDateTime from;
        QDateTime until;
        int hour = 0;
        bool covers(const QDateTime &at, int summaryHour) const
        {
            return summaryHour == hour && from <= at && at < until;
        }
    };
    std::optional<QuietSpell> m_quiet;
};
