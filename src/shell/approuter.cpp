/*
 * Names the app's main tabs, settings panes and pending usage detail as strings for QML. The two
 * tables below drive both directions of the mapping. The typed setters signal only on a change.
 * The raw-value setters parse the text first, and on an unknown name they log a warning and leave
 * the current value unchanged.
 */
#include "shell/approuter.h"

#include <QLoggingCategory>

#include <array>
#include <utility>

// The category used for the warnings about unknown names, so logging rules can switch them on or
// off.
Q_LOGGING_CATEGORY(lcRouter, "org.farlook.Farlook.AppRouter")

namespace
{

// Each table is the only mapping for its enum in both directions: a case left out renders as ""
// and cannot be parsed back.
constexpr std::array<std::pair<AppRouter::MainTab, const char *>, 3> kMainTabs {{
    {AppRouter::MainTab::screenTime, "screenTime"},
    {AppRouter::MainTab::breaks, "breaks"},
    {AppRouter::MainTab::tasks, "tasks"},
}};

constexpr std::array<std::pair<AppRouter::SettingsPane, const char *>, 8> kSettingsPanes {{
    {AppRouter::SettingsPane::timing, "timing"},
    {AppRouter::SettingsPane::enforcement, "enforcement"},
    {AppRouter::SettingsPane::smartPause, "smartPause"},
    {AppRouter::SettingsPane::pausing, "pausing"},
    {AppRouter::SettingsPane::websiteStats, "websiteStats"},
    {AppRouter::SettingsPane::notifications, "notifications"},
    {AppRouter::SettingsPane::appearance, "appearance"},
    {AppRouter::SettingsPane::about, "about"},
}};

// A linear scan returning the first entry whose case matches, or an empty string when none does.
template<typename Table, typename Value> QString nameOf(const Table &table, Value value)
{
    for (const auto &[candidate, name] : table) {
        if (candidate == value)
            return QString::fromLatin1(name);
    }
    return {};
}

// Matches the exact, case-sensitive name: "timing" finds the pane and "Timing" gives nullopt.
template<typename Table>
auto caseNamed(const Table &table, const QString &text)
    -> std::optional<typename Table::value_type::first_type>
{
    for (const auto &[candidate, name] : table) {
        if (text == QLatin1String(name))
            return candidate;
    }
    return std::nullopt;
}

} // namespace

AppRouter::AppRouter(QObject *parent)
    : QObject(parent)
{
}

void AppRouter::setMainTab(MainTab tab)
{
    if (m_mainTab == tab)
        return;
    m_mainTab = tab;
    Q_EMIT mainTabChanged();
}

void AppRouter::setSettingsPane(SettingsPane pane)
{
    if (m_settingsPane == pane)
        return;
    m_settingsPane = pane;
    Q_EMIT settingsPaneChanged();
}

void AppRouter::setPendingUsageDetail(std::optional<UsageSource> source)
{
    if (m_pendingUsageDetail == source)
        return;
    m_pendingUsageDetail = source;
    Q_EMIT pendingUsageDetailChanged();
}

QString AppRouter::rawValue(MainTab tab)
{
    return nameOf(kMainTabs, tab);
}

QString AppRouter::rawValue(SettingsPane pane)
{
    return nameOf(kSettingsPanes, pane);
}

std::optional<AppRouter::MainTab> AppRouter::mainTabFromRawValue(const QString &text)
{
    return caseNamed(kMainTabs, text);
}

std::optional<AppRouter::SettingsPane> AppRouter::settingsPaneFromRawValue(const QString &text)
{
    return caseNamed(kSettingsPanes, text);
}

QString AppRouter::pendingUsageDetailRawValue() const
{
    // "" when nothing is pending, which is also the text that setPendingUsageDetailRawValue()
    // treats as clearing it.
    return m_pendingUsageDetail ? UsageSources::rawValue(*m_pendingUsageDetail) : QString();
}

void AppRouter::setMainTabRawValue(const QString &text)
{
    // An unknown name leaves the current tab as it is.
    if (const auto tab = mainTabFromRawValue(text))
        setMainTab(*tab);
    else
        qCWarning(lcRouter) << "ignoring unknown main tab" << text;
}

void AppRouter::setSettingsPaneRawValue(const QString &text)
{
    if (const auto pane = settingsPaneFromRawValue(text))
        setSettingsPane(*pane);
    else
        qCWarning(lcRouter) << "ignoring unknown settings pane" << text;
}

void AppRouter::setPendingUsageDetailRawValue(const QString &text)
{
    // Empty text clears the pending detail. Unparseable text keeps the current value and only
    // logs.
    if (text.isEmpty()) {
        setPendingUsageDetail(std::nullopt);
    } else if (const auto source = UsageSources::fromRawValue(text)) {
        setPendingUsageDetail(*source);
    } else {
        qCWarning(lcRouter) << "ignoring unknown usage detail source" << text;
    }
}
