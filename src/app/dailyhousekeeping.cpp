/*
 * Carries out the three guarded daily duties: one request for notification permission, the daily
 * summary, and history pruning. Each checks a settings marker and writes it before doing its work.
 * postDailySummaryIfDue runs on every tick and keeps a QuietSpell, so ticks that cannot post
 * return early. pruneHistoryIfDue clears what a clock running ahead left behind, then asks the
 * history asynchronously for the newest earlier day. prune() continues from that answer: it picks
 * a reference day bounded by the boot clock and passes a cutoff back to the history. m_lastPrune
 * carries the reference day and boot reading from one prune to the next within a run.
 */
#include "app/dailyhousekeeping.h"

#include "config/settings.h"
#include "config/settingskeys.h"
#include "engine/formatters.h"
#include "engine/historyretention.h"
#include "platform/clock.h"
#include "platform/localday.h"
#include "platform/notifier.h"

#include <QLoggingCategory>
#include <QTimeZone>

#include <algorithm>
#include <cmath>

Q_LOGGING_CATEGORY(lcRetention, "org.farlook.Farlook.Retention")

DailyHousekeeping::DailyHousekeeping(
    Notifier &notifier, const Clock &clock, FiguresSource figures, History history)
    : m_notifier(notifier)
    , m_clock(clock)
    , m_figures(std::move(figures))
    , m_history(std::move(history))
{
}

void DailyHousekeeping::requestNotificationAuthorizationIfNeeded()
{
    // The marker is set before the request, so a later call never asks again, whatever the
    // request's outcome.
    if (Settings::value(SettingsKeys::didRequestNotificationAuthorization))
        return;
    Settings::setValue(SettingsKeys::didRequestNotificationAuthorization, true);
    m_notifier.requestAuthorization();
}

QString DailyHousekeeping::summaryBody(const DayFigures &figures)
{
    return QStringLiteral("%1 breaks, %2 skipped, %3 of screen time.")
        .arg(figures.breaksCompleted)
        .arg(figures.breaksSkipped)
        .arg(Formatters::activeTime(figures.activeSeconds));
}

void DailyHousekeeping::postDailySummaryIfDue(const QDateTime &at)
{
    // Until todayLoaded(), no quiet spell is stored either, so every tick gets this far and stops.
    if (!m_todayLoaded)
        return;
    if (!Settings::value(SettingsKeys::dailySummaryEnabled))
        return;
    const int summaryHour = Settings::value(SettingsKeys::dailySummaryHour);
    // covers() also compares the hour, so changing the summary hour in settings ends the spell at
    // the next tick.
    if (m_quiet && m_quiet->covers(at, summaryHour))
        return;
    const QDateTime today = LocalDay::startOf(at);
    const QDateTime tomorrow = LocalDay::startOfNext(at);
    // Before the hour, for example summary hour 20 at 14:05 local: the due time is 20:00 today in
    // UTC. An hour of 0 never passes this test, so the day is due from midnight.
    if (at.toLocalTime().time().hour() < summaryHour) {
        // An hour the day never reaches (24) keeps the whole day quiet.
        QDateTime due = summaryHour > 23
            ? tomorrow
            : QDateTime(LocalDay::dateOf(at), QTime(summaryHour, 0), Qt::LocalTime).toUTC();
        if (!due.isValid()) // the hour falls in a daylight-saving gap: look again soon
            due = at.addSecs(60);
        // The end is clamped to at least one second after `at`, so the spell covers this tick. It
        // is also clamped to no later than tomorrow, so the next day is always looked at afresh.
        m_quiet = QuietSpell {today, qMin(qMax(due, at.addSecs(1)), tomorrow), summaryHour};
        return;
    }
    // Once the hour has passed, the rest of the day stays quiet whether or not this call posts,
    // because the marker below stops any further post.
    m_quiet = QuietSpell {today, tomorrow, summaryHour};
    if (Settings::value(SettingsKeys::lastDailySummaryDay) == today)
        return;
    Settings::setValue(SettingsKeys::lastDailySummaryDay, today);
    // The figures are read only here, at the moment of posting.
    m_notifier.post(QStringLiteral("Today on Farlook"), summaryBody(m_figures()), false);
}

void DailyHousekeeping::clearLeftoversAfter(const QDateTime &dayStart)
{
    // A marker left dated on a future day would make the equality test in pruneHistoryIfDue skip
    // that day's prune once the clock reaches it.
    const QDateTime marker = Settings::value(SettingsKeys::lastPrunedDayStart);
    if (marker.isValid() && marker > dayStart) {
        qCInfo(lcRetention,
            "last prune marked on %s, after today %s (the clock ran ahead); cleared",
            qUtf8Printable(Formatters::day(marker)), qUtf8Printable(Formatters::day(dayStart)));
        Settings::remove(SettingsKeys::lastPrunedDayStart);
    }
    // This runs before the `m_history` test, so it works even when the history lacks
    // newestDayBefore or prune.
    if (m_history.deleteEmptyDaysAfter)
        m_history.deleteEmptyDaysAfter(dayStart);
}

void DailyHousekeeping::pruneHistoryIfDue(const QDateTime &dayStart)
{
    clearLeftoversAfter(dayStart);
    if (!m_history)
        return;
    // A missing or unknown stored value falls back to one year.
    const auto retention
        = HistoryRetention::fromRawValue(Settings::value(SettingsKeys::historyRetentionDays))
              .value_or(HistoryRetention::oneYear);
    if (retention == HistoryRetention::forever)
        return;
    // The marker is written before the asynchronous answer arrives, so a second call for the same
    // day returns here while the first is still waiting.
    if (Settings::value(SettingsKeys::lastPrunedDayStart) == dayStart)
        return;
    Settings::setValue(SettingsKeys::lastPrunedDayStart, dayStart);
    const qint64 daysKept = HistoryRetention::days(retention);
    // The boot clock is sampled when pruning is requested, not when the history answers.
    const double bootSeconds = m_clock.bootSeconds();
    m_history.newestDayBefore(
        dayStart, [this, dayStart, daysKept, bootSeconds](std::optional<QDateTime> newest) {
            prune(dayStart, daysKept, bootSeconds, newest);
        });
}

void DailyHousekeeping::prune(const QDateTime &dayStart, qint64 daysKept, double bootSeconds,
    const std::optional<QDateTime> &newestEarlierDay)
{
    // Nothing from before today: nothing old enough to remove.
    if (!newestEarlierDay)
        return;
    // Calendar days in local time, so a daylight-saving change keeps midnight.
    const auto daysAfter = [](const QDateTime &day, qint64 days) {
        return LocalDay::startOf(day.toLocalTime().addDays(days));
    };
    QDateTime reference;
    // For example, with the last reference on day D and 2.5 boot days since, the limit is
    // D+ceil(2.5)+1 = D+4. With today at D+3 the reference is D+3; with the clock showing D+20
    // after 0.5 days, it is D+2.
    if (m_lastPrune) {
        // One day more than counted lets a reference held back (after a
        // holiday) catch up, a day per day, while a clock far ahead still
        // costs at most one day of history per day.
        const double elapsed = std::max(0.0, bootSeconds - m_lastPrune->bootSeconds);
        const auto days = qint64(std::ceil(elapsed / 86400.0)) + 1;
        reference = std::min(dayStart, daysAfter(m_lastPrune->reference, days));
    } else {
        // For example, if yesterday (D-1) is the newest earlier day, the reference is D, which is
        // today. If the newest earlier day lies 30 days back, the reference stays 29 days back.
        reference = std::min(dayStart, daysAfter(*newestEarlierDay, 1));
    }
    // An invalid reference returns before m_lastPrune is touched, so the next prune still measures
    // from the previous one.
    if (!reference.isValid())
        return;
    m_lastPrune = LastPrune {reference, bootSeconds};
    if (reference != dayStart) {
        qCInfo(lcRetention,
            "retention counted from %s, not from today %s, until the history or the boot "
            "clock shows the days between have passed",
            qUtf8Printable(Formatters::day(reference)), qUtf8Printable(Formatters::day(dayStart)));
    }
    // For example, with 365 days kept and reference R, the history drops every day before R-365,
    // counted in local calendar days.
    const QDateTime cutoff = daysAfter(reference, -daysKept);
    if (!cutoff.isValid())
        return;
    m_history.prune(cutoff, [daysKept](qint64 removed) {
        if (removed > 0)
            qCInfo(lcRetention, "retention %lldd removed %lld day(s)", daysKept, removed);
    });
}
