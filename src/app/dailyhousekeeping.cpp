#include "app/dailyhousekeeping.h"

#include "engine/formatters.h"
#include "engine/historyretention.h"
#include "engine/settings.h"
#include "engine/settingskeys.h"
#include "platform/localday.h"
#include "platform/notifier.h"

#include <QLoggingCategory>
#include <QTimeZone>

Q_LOGGING_CATEGORY(lcRetention, "org.farlook.Farlook.Retention")

namespace
{

constexpr qint64 kDefaultSummaryHour = 18;
constexpr qint64 kDefaultRetentionDays = 365;

} // namespace

DailyHousekeeping::DailyHousekeeping(Notifier &notifier, FiguresSource figures, Pruner pruner)
    : m_notifier(notifier)
    , m_figures(std::move(figures))
    , m_pruner(std::move(pruner))
{
}

void DailyHousekeeping::requestNotificationAuthorizationIfNeeded()
{
    if (Settings::boolValue(SettingsKeys::didRequestNotificationAuthorization, false))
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
    if (!Settings::boolValue(SettingsKeys::dailySummaryEnabled, true))
        return;
    const int hour = at.toLocalTime().time().hour();
    if (hour < Settings::intValue(SettingsKeys::dailySummaryHour, kDefaultSummaryHour))
        return;
    const QDateTime today = LocalDay::startOf(at);
    if (Settings::dateValue(SettingsKeys::lastDailySummaryDay) == today)
        return;
    Settings::setValue(SettingsKeys::lastDailySummaryDay, today);
    m_notifier.post(QStringLiteral("Today on Farlook"), summaryBody(m_figures()), false);
}

void DailyHousekeeping::pruneHistoryIfDue(const QDateTime &dayStart)
{
    if (!m_pruner)
        return;
    const auto retention = HistoryRetention::fromRawValue(
        Settings::intValue(SettingsKeys::historyRetentionDays, kDefaultRetentionDays))
                               .value_or(HistoryRetention::oneYear);
    if (retention == HistoryRetention::forever)
        return;
    const qint64 daysKept = HistoryRetention::days(retention);
    // Calendar days in local time, so a daylight-saving change keeps midnight.
    const QDateTime cutoff = LocalDay::startOf(dayStart.toLocalTime().addDays(-daysKept));
    if (!cutoff.isValid())
        return;
    if (Settings::dateValue(SettingsKeys::lastPrunedDayStart) == dayStart)
        return;
    Settings::setValue(SettingsKeys::lastPrunedDayStart, dayStart);
    m_pruner(cutoff, [daysKept](qint64 removed) {
        if (removed > 0)
            qCInfo(lcRetention, "retention %lldd removed %lld day(s)", daysKept, removed);
    });
}
