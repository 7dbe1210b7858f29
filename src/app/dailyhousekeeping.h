#pragma once

#include <QDateTime>

#include <functional>
#include <optional>

class Clock;
class Notifier;

// Three once-only duties of the running app: asking once per installation for
// permission to notify, the daily summary notification (once per local day
// from "dailySummaryHour"), and history pruning (at most once per day start).
// Each writes its marker setting before the work it guards, so two calls in a
// row never both pass. Owned by the AppDelegate; main thread only.
//
// Pruning counts the retention span back from a reference day that a clock
// far ahead cannot drag forward (see pruneHistoryIfDue()).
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
    // The history's side of pruning; unset when the history store is missing.
    struct History {
        // Calls `answer` with the newest day held before `day`, none if none.
        std::function<void(
            const QDateTime &day, std::function<void(std::optional<QDateTime>)> answer)>
            newestDayBefore;
        // Deletes every day before `cutoff` and calls `done` with the number
        // of days removed (0 on failure).
        std::function<void(const QDateTime &cutoff, std::function<void(qint64)> done)> prune;
        // Deletes the days after `day` that hold nothing; may be unset.
        std::function<void(const QDateTime &day)> deleteEmptyDaysAfter;
        explicit operator bool() const { return newestDayBefore && prune; }
    };

    // `clock` gives the boot clock that measures the time between prunes.
    DailyHousekeeping(
        Notifier &notifier, const Clock &clock, FiguresSource figures, History history);

    void requestNotificationAuthorizationIfNeeded();
    // Called from every engine tick with the tick's time.
    void postDailySummaryIfDue(const QDateTime &at);
    // `dayStart`: a local midnight (LocalDay::startOf). Removes the days
    // older than the retention span before a reference day: `dayStart`, but
    // at the first prune of a run never later than the day after the newest
    // day the history holds from before it, and at a later one never further
    // past the previous reference than one day more than the boot clock
    // counted since. So a clock far ahead, at start or while running, prunes
    // as if on the last day really seen, and while it stays ahead costs at
    // most one day of the oldest history per day that really passes. After a
    // holiday pruning lags by the days missed, caught up a day per day. A
    // clock still far ahead when the app starts on a later day is believed.
    //
    // First clears what a clock that ran ahead left dated after `dayStart`:
    // a prune marker, and day records that hold nothing. Recorded days are
    // never touched, wherever they lie.
    void pruneHistoryIfDue(const QDateTime &dayStart);

    // The launch task has loaded today's counts and screen time.
    void todayLoaded() { m_todayLoaded = true; }
    bool isTodayLoaded() const { return m_todayLoaded; }

    // "6 breaks, 1 skipped, 2 h 30 m of screen time."
    static QString summaryBody(const DayFigures &figures);

private:
    void clearLeftoversAfter(const QDateTime &dayStart);
    void prune(const QDateTime &dayStart, qint64 daysKept, double bootSeconds,
        const std::optional<QDateTime> &newestEarlierDay);

    Notifier &m_notifier;
    const Clock &m_clock;
    FiguresSource m_figures;
    History m_history;
    // The reference day of this run's last prune, and the boot clock then.
    struct LastPrune {
        QDateTime reference;
        double bootSeconds = 0;
    };
    std::optional<LastPrune> m_lastPrune;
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
