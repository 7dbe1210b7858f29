/*
 * Decides on each tick whether a listed app should hold off a break, and how long nothing has been
 * found. sample() refreshes the audio snapshot when it is due, runs detect() to pick the first
 * kind found, publishes that kind and keeps the start of the current clear stretch, which
 * hasSettled() measures. The detectors read the switches and lower-cased lists through choices(),
 * which reads them again only when the settings revision changes.
 */
#include "engine/smartpausemonitor.h"

#include "config/settings.h"
#include "config/settingskeys.h"
#include "platform/workspace.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSmartPause, "org.farlook.Farlook.SmartPause")

namespace
{

// Lower-cased: ids name desktop entries, whose spelling varies by packager
// ("Zoom" from a vendor's Zoom.desktop, "zoom" in a list), so lists are
// matched ignoring case.
QSet<QString> listOf(SmartPauseKind::Value kind)
{
    QSet<QString> ids;
    for (const QString &id : SmartPauseKind::bundleIDs(kind))
        ids.insert(id.toLower());
    return ids;
}

// The focus-app key serves both focusApps and any value outside the enumerators.
const SettingKey<bool> &switchKey(SmartPauseKind::Value kind)
{
    switch (kind) {
    case SmartPauseKind::meetings:
        return SettingsKeys::smartPauseMeetings;
    case SmartPauseKind::video:
        return SettingsKeys::smartPauseVideo;
    case SmartPauseKind::screenSharing:
        return SettingsKeys::smartPauseScreenSharing;
    case SmartPauseKind::focusApps:
        break;
    }
    return SettingsKeys::smartPauseFocusApps;
}

bool isListed(const QSet<QString> &listed, const QString &id)
{
    // Only the id is lowered here, since listOf already lower-cased every stored entry, so "Zoom"
    // matches a stored "zoom".
    return listed.contains(id.toLower());
}

} // namespace

SmartPauseMonitor::SmartPauseMonitor(
    const Workspace &workspace, const AudioActivitySource *audio, QObject *parent)
    : QObject(parent)
    , m_workspace(workspace)
    , m_audio(audio)
{
}

QString SmartPauseMonitor::activeKindRawValue() const
{
    return m_activeKind ? SmartPauseKind::rawValue(*m_activeKind) : QString();
}

std::optional<SmartPauseKind::Value> SmartPauseMonitor::sample(const QDateTime &now)
{
    // A wall clock set back must not freeze the snapshot or the settling: an
    // instant before the last snapshot (or before the clear stretch began)
    // takes a snapshot at once and starts the clear stretch again from now.
    const bool clockWentBack
        = (m_lastSampledAt && now < *m_lastSampledAt) || (m_clearSince && now < *m_clearSince);
    // Example: with the last snapshot at 10:00:05 and now at 10:00:02, clockWentBack is set, so
    // the snapshot is taken again at once instead of waiting until 10:00:10.
    refreshAudioIfDue(now, clockWentBack);
    const std::optional<SmartPauseKind::Value> kind = detect();
    if (kind != m_activeKind) {
        qCInfo(lcSmartPause, "smart pause %s",
            qUtf8Printable(kind ? SmartPauseKind::rawValue(*kind) : "clear"));
        setActiveKind(kind);
    }
    // A detection ends the clear stretch; a clear tick keeps an existing start, so the stretch is
    // measured from its first clear tick unless the clock went back.
    if (kind)
        m_clearSince.reset();
    else if (!m_clearSince || clockWentBack)
        m_clearSince = now;
    return kind;
}

bool SmartPauseMonitor::hasSettled(const QDateTime &now) const
{
    if (m_activeKind)
        return false;
    if (!m_clearSince)
        return true;
    // Example: clear since 10:00:00 gives 19999 ms at 10:00:19.999, which is not settled; it
    // settles at 10:00:20.
    return m_clearSince->msecsTo(now) >= qint64(clearHysteresis * 1000);
}

void SmartPauseMonitor::refreshAudioIfDue(const QDateTime &now, bool clockWentBack)
{
    // Only a refresh stamps m_lastSampledAt, so the 5 s count from the last snapshot, not the last
    // tick: after a snapshot at 10:00:00, ticks up to 10:00:04 reuse it and 10:00:05 refreshes.
    if (m_lastSampledAt && !clockWentBack
        && m_lastSampledAt->msecsTo(now) < qint64(sampleInterval * 1000))
        return;
    m_lastSampledAt = now;
    m_lastActivity = AudioActivity::current(m_audio);
    // The supported flag also decides, in audioApp, whether listed apps are matched by audio or by
    // being in front.
    setAudioProbeSupported(m_lastActivity.isSupported);
}

std::optional<SmartPauseKind::Value> SmartPauseMonitor::detect()
{
    struct Detector {
        SmartPauseKind::Value kind;
        std::optional<QString> (SmartPauseMonitor::*find)() const;
    };
    // Meetings, video and screen capture are tried in this order and the first one found wins;
    // focus apps come last and are matched only by the frontmost app.
    static constexpr Detector detectors[] = {
        {SmartPauseKind::meetings, &SmartPauseMonitor::meetingApp},
        {SmartPauseKind::video, &SmartPauseMonitor::videoApp},
        {SmartPauseKind::screenSharing, &SmartPauseMonitor::captureApp},
    };
    for (const Detector &detector : detectors) {
        if (std::optional<QString> app = (this->*detector.find)()) {
            setActiveAppName(std::move(app));
            return detector.kind;
        }
    }
    if (choices().enabled[SmartPauseKind::focusApps]) {
        if (std::optional<QString> app
            = frontmostName(choices().lists[SmartPauseKind::focusApps])) {
            setActiveAppName(std::move(app));
            return SmartPauseKind::focusApps;
        }
    }
    setActiveAppName(std::nullopt);
    return std::nullopt;
}

const SmartPauseMonitor::Choices &SmartPauseMonitor::choices() const
{
    const quint64 revision = Settings::revision();
    // The first call always reads, since read starts false; later calls return the cache while the
    // settings revision still equals the recorded one.
    if (m_choices.read && m_choices.settingsRevision == revision)
        return m_choices;
    for (const SmartPauseKind::Value kind : SmartPauseKind::allCases) {
        m_choices.enabled[kind] = Settings::value(switchKey(kind));
        m_choices.lists[kind] = listOf(kind);
    }
    m_choices.settingsRevision = revision;
    m_choices.read = true;
    return m_choices;
}

std::optional<QString> SmartPauseMonitor::meetingApp() const
{
    // Meetings are matched by the apps using audio input, video by the apps using audio output.
    return audioApp(SmartPauseKind::meetings, m_lastActivity.usingInput);
}

std::optional<QString> SmartPauseMonitor::videoApp() const
{
    return audioApp(SmartPauseKind::video, m_lastActivity.usingOutput);
}

// The meeting and video detectors: a listed app using the audio direction,
// or, without per-application audio information, a listed app in front.
std::optional<QString> SmartPauseMonitor::audioApp(
    SmartPauseKind::Value kind, const QSet<QString> &using_) const
{
    if (!choices().enabled[kind])
        return std::nullopt;
    const QSet<QString> &listed = choices().lists[kind];
    // Without per-application audio data, the frontmost-app test stands in for the audio match.
    if (!m_lastActivity.isSupported)
        return frontmostName(listed);
    // QSet iteration order is unspecified, so when several listed apps use audio, which one names
    // the detection is not fixed.
    for (const QString &bundleID : using_) {
        if (isListed(listed, bundleID))
            return name(bundleID);
    }
    return std::nullopt;
}

std::optional<QString> SmartPauseMonitor::captureApp() const
{
    if (!choices().enabled[SmartPauseKind::screenSharing])
        return std::nullopt;
    const QSet<QString> &listed = choices().lists[SmartPauseKind::screenSharing];
    // The running-apps list costs a look at the processes; nothing listed, nothing to find.
    if (listed.isEmpty())
        return std::nullopt;
    // The first running app whose id is listed, in the order the workspace returns them, decides
    // the result.
    for (const RunningApp &app : m_workspace.runningApplications()) {
        if (app.bundleIdentifier.isEmpty() || !isListed(listed, app.bundleIdentifier))
            continue;
        if (app.localizedName.isEmpty())
            return std::nullopt;
        return app.localizedName;
    }
    return std::nullopt;
}

std::optional<QString> SmartPauseMonitor::frontmostName(const QSet<QString> &bundleIDs) const
{
    const std::optional<RunningApp> front = m_workspace.frontmostApplication();
    if (!front || front->bundleIdentifier.isEmpty()
        || !isListed(bundleIDs, front->bundleIdentifier))
        return std::nullopt;
    return front->localizedName.isEmpty() ? front->bundleIdentifier : front->localizedName;
}

QString SmartPauseMonitor::name(const QString &bundleID) const
{
    for (const RunningApp &app : m_workspace.runningApplications()) {
        // This comparison is exact, unlike isListed; an id whose spelling matches no running app
        // names itself.
        if (app.bundleIdentifier == bundleID)
            return app.localizedName.isEmpty() ? bundleID : app.localizedName;
    }
    return bundleID;
}

void SmartPauseMonitor::setActiveKind(std::optional<SmartPauseKind::Value> kind)
{
    // The setters compare first, so each signal fires only on a real change.
    if (kind == m_activeKind)
        return;
    m_activeKind = kind;
    Q_EMIT activeKindChanged();
}

void SmartPauseMonitor::setActiveAppName(std::optional<QString> name)
{
    if (name == m_activeAppName)
        return;
    m_activeAppName = std::move(name);
    Q_EMIT activeAppNameChanged();
}

void SmartPauseMonitor::setAudioProbeSupported(bool supported)
{
    if (supported == m_audioProbeSupported)
        return;
    m_audioProbeSupported = supported;
    // Said once per change: the sample runs every few seconds.
    if (!supported)
        qCDebug(lcSmartPause) << "per-process audio objects are unavailable on this system";
    Q_EMIT audioProbeSupportedChanged();
}
