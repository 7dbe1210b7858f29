#include "app/dailyhousekeeping.h"

#include "config/settings.h"
#include "config/settingskeys.h"
#include "engine/formatters.h"
#include "engine/historyretention.h"
#include "platform/localday.h"
#include "platform/notifier.h"

#include <QLoggingCategory>
#include <QTimeZone>

Q_LOGGING_CATEGORY(lcRetention, "org.farlook.Farlook.Retention")

DailyHousekeeping::DailyHousekeeping(Notifier &notifier, FiguresSource figures, Pruner pruner)
    : m_notifier(notifier)
    , m_figures(std::move(figures))
    , m_pruner(std::move(pruner))
{
}

void DailyHousekeeping::requestNotificationAuthorizationIfNeeded()
{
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
    if (!m_todayLoaded)
        return;
    if (!Settings::value(SettingsKeys::dailySummaryEnabled))
        return;
    const int summaryHour = Settings::value(SettingsKeys::dailySummaryHour);
    if (m_quiet && m_quiet->covers(at, summaryHour))
        return;
    const QDateTime today = LocalDay::startOf(at);
    const QDateTime tomorrow = LocalDay::startOfNext(at);
    if (at.toLocalTime().time().hour() < summaryHour) {
        // An hour the day never reaches (24) keeps the whole day quiet.
        QDateTime due = summaryHour > 23
            ? tomorrow
            : QDateTime(LocalDay::dateOf(at), QTime(summaryHour, 0), Qt::LocalTime).toUTC();
        if (!due.isValid()) // the hour falls in a daylight-saving gap: look again soon
            due = at.addSecs(60);
        m_quiet = QuietSpell {today, qMin(qMax(due, at.addSecs(1)), tomorrow), summaryHour};
        return;
    }
    m_quiet = QuietSpell {today, tomorrow, summaryHour};
    if (Settings::value(SettingsKeys::lastDailySummaryDay) == today)
        return;
    Settings::setValue(SettingsKeys::lastDailySummaryDay, today);
    m_notifier.post(QStringLiteral("Today on Farlook"), summaryBody(m_figures()), false);
}

void DailyHousekeeping::pruneHistoryIfDue(const QDateTime &dayStart)
{
    if (!m_pruner)
        return;
    const auto retention
        = HistoryRetention::fromRawValue(Settings::value(SettingsKeys::historyRetentionDays))
              .value_or(HistoryRetention::oneYear);
    if (retention == HistoryRetention::forever)
        return;
    const qint64 daysKept = HistoryRetention::days(retention);
    // Calendar days in local time, so a daylight-saving change keeps midnight.
    const QDateTime cutoff = LocalDay::startOf(dayStart.toLocalTime().addDays(-daysKept));
    if (!cutoff.isValid())
        return;
    if (Settings::value(SettingsKeys::lastPrunedDayStart) == dayStart)
        return;
    Settings::setValue(SettingsKeys::lastPrunedDayStart, dayStart);
    m_pruner(cutoff, [daysKept](qint64 removed) {
        if (removed > 0)
            qCInfo(lcRetention, "retention %lldd removed %lld day(s)", daysKept, removed);
    });
}
