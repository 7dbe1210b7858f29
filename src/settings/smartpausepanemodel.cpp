/*
 * Serves the Smart Pause pane: four switches bound to settings keys, row captions built from each
 * kind's app list, the kind whose editor is open, and a status line from the monitor. Every
 * settings change is re-emitted as valuesChanged and every monitor change as detectionChanged, so
 * QML rereads the affected properties. The setters only write the settings and rely on that round
 * trip for notification. Apart from the monitor pointer, the editor's open kind is the only state
 * kept here.
 */
#include "settings/smartpausepanemodel.h"

#include "config/settings.h"
#include "config/settingskeys.h"
#include "engine/smartpausemonitor.h"
#include "settings/applisteditormodel.h"
#include "settings/boundsettings.h"
#include "settings/paneoption.h"

SmartPausePaneModel::SmartPausePaneModel(SmartPauseMonitor *monitor, QObject *parent)
    : QObject(parent)
    , m_monitor(monitor)
{
    // A change to any key, not only this pane's, makes every value property be read again.
    connect(
        Settings::instance(), &Settings::valueChanged, this, &SmartPausePaneModel::valuesChanged);
    // With no monitor nothing is connected, so detectionChanged never fires.
    if (monitor) {
        connect(monitor, &SmartPauseMonitor::activeKindChanged, this,
            &SmartPausePaneModel::detectionChanged);
        connect(monitor, &SmartPauseMonitor::activeAppNameChanged, this,
            &SmartPausePaneModel::detectionChanged);
        connect(monitor, &SmartPauseMonitor::audioProbeSupportedChanged, this,
            &SmartPausePaneModel::detectionChanged);
    }
}

QString SmartPausePaneModel::configureName(const QString &kind) const
{
    const std::optional<SmartPauseKind::Value> value = SmartPauseKind::fromRawValue(kind);
    // A name that is no kind still gets a generic accessible name rather than an empty one.
    if (!value)
        return QStringLiteral("Configure");
    switch (*value) {
    case SmartPauseKind::meetings:
        return QStringLiteral("Configure meeting apps");
    case SmartPauseKind::video:
        return QStringLiteral("Configure video apps");
    case SmartPauseKind::screenSharing:
        return QStringLiteral("Configure screen-sharing apps");
    case SmartPauseKind::focusApps:
        return QStringLiteral("Configure focus apps");
    }
    return {};
}

QString SmartPausePaneModel::ruleText(SmartPauseKind::Value kind)
{
    switch (kind) {
    case SmartPauseKind::meetings:
        return QStringLiteral("Pauses while an app in the list is using the microphone");
    case SmartPauseKind::video:
        return QStringLiteral("Pauses while an app in the list is playing audio");
    case SmartPauseKind::screenSharing:
        return QStringLiteral("Pauses while a capture process is running");
    case SmartPauseKind::focusApps:
        return QStringLiteral("Pauses while one of your chosen apps is frontmost");
    }
    return {};
}

QString SmartPausePaneModel::caption(SmartPauseKind::Value kind)
{
    // Counted on every call, so rows() shows the count at the moment it is read.
    const qsizetype count = SmartPauseKind::bundleIDs(kind).size();
    // Only an empty focus list gets a prompt instead of its rule; any other kind with no apps
    // shows its rule and a count of zero.
    if (kind == SmartPauseKind::focusApps && count == 0)
        return QStringLiteral("Add the apps that mean you're heads-down");
    return ruleText(kind) + QStringLiteral(" \u00b7 ") + tr("%n app(s)", nullptr, int(count));
}

QString SmartPausePaneModel::statusText(
    std::optional<SmartPauseKind::Value> kind, const std::optional<QString> &appName)
{
    if (!kind)
        return QStringLiteral("Nothing detected right now");
    QString text = AppListEditorModel::title(*kind) + QStringLiteral(" detected");
    // An absent or empty app name leaves only the kind's title followed by " detected".
    if (appName && !appName->isEmpty())
        text += QStringLiteral(" \u2014 ") + *appName;
    return text;
}

QVariantList SmartPausePaneModel::rows() const
{
    QVariantList rows;
    for (SmartPauseKind::Value kind : SmartPauseKind::allCases) {
        rows << PaneOption::make(
            SmartPauseKind::rawValue(kind), AppListEditorModel::title(kind), caption(kind));
    }
    return rows;
}

bool SmartPausePaneModel::meetings() const
{
    return BoundSettings::flag(SettingsKeys::smartPauseMeetings);
}

bool SmartPausePaneModel::video() const
{
    return BoundSettings::flag(SettingsKeys::smartPauseVideo);
}

bool SmartPausePaneModel::sharing() const
{
    return BoundSettings::flag(SettingsKeys::smartPauseScreenSharing);
}

bool SmartPausePaneModel::focusApps() const
{
    return BoundSettings::flag(SettingsKeys::smartPauseFocusApps);
}

QString SmartPausePaneModel::editing() const
{
    return m_editing ? SmartPauseKind::rawValue(*m_editing) : QString();
}

QString SmartPausePaneModel::statusText() const
{
    // Without a monitor the status reads the same as when nothing is detected.
    return m_monitor ? statusText(m_monitor->activeKind(), m_monitor->activeAppName())
                     : statusText(std::nullopt, std::nullopt);
}

bool SmartPausePaneModel::detecting() const
{
    // True only while the monitor reports an active kind.
    return m_monitor && m_monitor->activeKind();
}

bool SmartPausePaneModel::audioProbeSupported() const
{
    // Without a monitor nothing is probed; no notice for what is not running.
    return !m_monitor || m_monitor->audioProbeSupported();
}

void SmartPausePaneModel::setMeetings(bool on)
{
    Settings::setValue(SettingsKeys::smartPauseMeetings, on);
}

void SmartPausePaneModel::setVideo(bool on)
{
    Settings::setValue(SettingsKeys::smartPauseVideo, on);
}

void SmartPausePaneModel::setSharing(bool on)
{
    Settings::setValue(SettingsKeys::smartPauseScreenSharing, on);
}

void SmartPausePaneModel::setFocusApps(bool on)
{
    Settings::setValue(SettingsKeys::smartPauseFocusApps, on);
}

void SmartPausePaneModel::openEditor(const QString &kind)
{
    const std::optional<SmartPauseKind::Value> value = SmartPauseKind::fromRawValue(kind);
    // Reopening the kind already shown does nothing, so editingChanged fires only on a real
    // change. Opening another kind while one is open switches the editor directly.
    if (!value || m_editing == value)
        return;
    m_editing = value;
    Q_EMIT editingChanged();
}

void SmartPausePaneModel::closeEditor()
{
    // Closing an editor that is already closed emits nothing.
    if (!m_editing)
        return;
    m_editing.reset();
    Q_EMIT editingChanged();
    // The counts in the captions follow the lists the editor stored.
    Q_EMIT valuesChanged();
}
