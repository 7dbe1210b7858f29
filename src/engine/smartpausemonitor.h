#pragma once

#include "config/settingkey.h"
#include "engine/audioactivity.h"
#include "engine/smartpausekind.h"

#include <QDateTime>
#include <QObject>
#include <QSet>

#include <array>
#include <optional>

class AudioActivitySource;
class Workspace;

// Detects what a break should not interrupt: a meeting app using the
// microphone, a video app playing sound, a screen-capture app running, or a
// focus app in front (in that order; the first found wins). The break engine
// samples it on its one-second tick and, while paused for one of these, asks
// whether nothing has been detected for 20 s. The audio snapshot is refreshed
// at most every 5 s of tick time. The settings pane shows the observable
// properties live.
//
// Owned by BreakEngine; the workspace and the audio source belong to the
// composition root and must outlive it (no audio source: never supported).
// GUI thread only.
class SmartPauseMonitor final : public QObject
{
    Q_OBJECT
    // The detected kind's raw value ("meetings", "video", …), empty when none.
    Q_PROPERTY(QString activeKind READ activeKindRawValue NOTIFY activeKindChanged)
    // The name of the app behind the detection, empty when none.
    Q_PROPERTY(QString activeAppName READ activeAppNameText NOTIFY activeAppNameChanged)
    Q_PROPERTY(bool audioProbeSupported READ audioProbeSupported NOTIFY audioProbeSupportedChanged)

public:
    static constexpr double clearHysteresis = 20; // seconds
    static constexpr double sampleInterval = 5; // seconds between audio snapshots

    SmartPauseMonitor(
        const Workspace &workspace, const AudioActivitySource *audio, QObject *parent = nullptr);

    // One detection step at tick time `now`; returns the kind detected now.
    std::optional<SmartPauseKind::Value> sample(const QDateTime &now);
    // True when nothing is detected and nothing has been for at least 20 s.
    bool hasSettled(const QDateTime &now) const;

    std::optional<SmartPauseKind::Value> activeKind() const { return m_activeKind; }
    std::optional<QString> activeAppName() const { return m_activeAppName; }
    bool audioProbeSupported() const { return m_audioProbeSupported; }

    QString activeKindRawValue() const;
    QString activeAppNameText() const { return m_activeAppName.value_or(QString()); }

Q_SIGNALS:
    void activeKindChanged();
    void activeAppNameChanged();
    void audioProbeSupportedChanged();

private:
    // `clockWentBack`: the tick time is before the last snapshot; counts as due.
    void refreshAudioIfDue(const QDateTime &now, bool clockWentBack);
    std::optional<SmartPauseKind::Value> detect();
    std::optional<QString> meetingApp() const;
    std::optional<QString> videoApp() const;
    std::optional<QString> captureApp() const;
    std::optional<QString> audioApp(SmartPauseKind::Value kind, const QSet<QString> &using_) const;
    std::optional<QString> frontmostName(const QSet<QString> &bundleIDs) const;
    QString name(const QString &bundleID) const;

    void setActiveKind(std::optional<SmartPauseKind::Value> kind);
    void setActiveAppName(std::optional<QString> name);
    void setAudioProbeSupported(bool supported);

    // The switches and lower-cased lists of the settings, read again only
    // after the settings changed: parsing them on every tick cost more than
    // the rest of the detection.
    struct Choices {
        quint64 settingsRevision = 0;
        bool read = false;
        std::array<bool, SmartPauseKind::allCases.size()> enabled {};
        std::array<QSet<QString>, SmartPauseKind::allCases.size()> lists;
    };
    const Choices &choices() const;

    const Workspace &m_workspace;
    const AudioActivitySource *m_audio;
    mutable Choices m_choices;

    std::optional<SmartPauseKind::Value> m_activeKind;
    std::optional<QString> m_activeAppName;
    bool m_audioProbeSupported = true;
    std::optional<QDateTime> m_clearSince;
    std::optional<QDateTime> m_lastSampledAt;
    AudioActivity m_lastActivity = AudioActivity::unsupported();
};
