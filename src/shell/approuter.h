#pragma once

#include "tracker/usagesource.h"

#include <QObject>
#include <QString>

#include <optional>

// The shared navigation state that lets one window steer another: the main
// window's tab, the settings window's pane and a one-shot request for the
// screen-time dashboard to open its usage detail. One router is made by the
// AppDelegate and lives for the whole run; tab and pane are not stored between
// runs. Main thread only.
//
// C++ speaks the typed enums; QML reads and writes the raw values ("tasks",
// "timing", "apps"; "" for no pending usage detail), because QML cannot address
// lower-case enum cases. Writing the value already held notifies nothing.
class AppRouter : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString mainTab READ mainTabRawValue WRITE setMainTabRawValue NOTIFY mainTabChanged)
    Q_PROPERTY(QString settingsPane READ settingsPaneRawValue WRITE setSettingsPaneRawValue NOTIFY
            settingsPaneChanged)
    Q_PROPERTY(QString pendingUsageDetail READ pendingUsageDetailRawValue WRITE
            setPendingUsageDetailRawValue NOTIFY pendingUsageDetailChanged)

public:
    enum class MainTab { screenTime, breaks, tasks };
    enum class SettingsPane {
        timing,
        enforcement,
        smartPause,
        pausing,
        websiteStats,
        notifications,
        appearance,
        about,
    };
    explicit AppRouter(QObject *parent = nullptr);

    MainTab mainTab() const { return m_mainTab; }
    void setMainTab(MainTab tab);
    SettingsPane settingsPane() const { return m_settingsPane; }
    void setSettingsPane(SettingsPane pane);
    std::optional<UsageSource> pendingUsageDetail() const { return m_pendingUsageDetail; }
    void setPendingUsageDetail(std::optional<UsageSource> source);

    static QString rawValue(MainTab tab);
    static QString rawValue(SettingsPane pane);
    // The case whose raw value is exactly `text` (case-sensitive), else nothing.
    static std::optional<MainTab> mainTabFromRawValue(const QString &text);
    static std::optional<SettingsPane> settingsPaneFromRawValue(const QString &text);

    QString mainTabRawValue() const { return rawValue(m_mainTab); }
    QString settingsPaneRawValue() const { return rawValue(m_settingsPane); }
    QString pendingUsageDetailRawValue() const;
    // Text naming no case is ignored with a warning; QML bugs must not move the window.
    void setMainTabRawValue(const QString &text);
    void setSettingsPaneRawValue(const QString &text);
    // "" clears the request.
    void setPendingUsageDetailRawValue(const QString &text);

Q_SIGNALS:
    void mainTabChanged();
    void settingsPaneChanged();
    void pendingUsageDetailChanged();

private:
    MainTab m_mainTab = MainTab::screenTime;
    SettingsPane m_settingsPane = SettingsPane::timing;
    std::optional<UsageSource> m_pendingUsageDetail;
};
