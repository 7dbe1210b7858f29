#pragma once

#include "engine/smartpausekind.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

class SmartPauseMonitor;

// The Smart Pause pane's state: the four detector switches bound to their
// keys, each detector's caption from its stored list (read again after every
// write, so the counts are current once the editor closes), which detector's
// list is open in the editor, and the monitor's live detection for the status
// line. Every row offers "Configure", also for an emptied screen-sharing list,
// so its defaults can always be restored. Main thread.
class SmartPausePaneModel : public QObject
{
    Q_OBJECT
    // Rows {value: kind, label: title, caption} in detector order.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY valuesChanged)
    Q_PROPERTY(bool meetings READ meetings WRITE setMeetings NOTIFY valuesChanged)
    Q_PROPERTY(bool video READ video WRITE setVideo NOTIFY valuesChanged)
    Q_PROPERTY(bool sharing READ sharing WRITE setSharing NOTIFY valuesChanged)
    Q_PROPERTY(bool focusApps READ focusApps WRITE setFocusApps NOTIFY valuesChanged)
    // The kind whose list the editor shows; empty while it is closed.
    Q_PROPERTY(QString editing READ editing NOTIFY editingChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY detectionChanged)
    Q_PROPERTY(bool detecting READ detecting NOTIFY detectionChanged)
    // False: the "Reduced" notice shows.
    Q_PROPERTY(bool audioProbeSupported READ audioProbeSupported NOTIFY detectionChanged)
public:
    // `monitor` (not owned) may be null: nothing is ever detected.
    explicit SmartPausePaneModel(SmartPauseMonitor *monitor, QObject *parent = nullptr);

    static QString ruleText(SmartPauseKind::Value kind);
    static QString caption(SmartPauseKind::Value kind);
    static QString statusText(
        std::optional<SmartPauseKind::Value> kind, const std::optional<QString> &appName);

    QVariantList rows() const;
    bool meetings() const;
    bool video() const;
    bool sharing() const;
    bool focusApps() const;
    QString editing() const;
    QString statusText() const;
    bool detecting() const;
    bool audioProbeSupported() const;

    void setMeetings(bool on);
    void setVideo(bool on);
    void setSharing(bool on);
    void setFocusApps(bool on);

    // "Configure" of a row: opens the editor for that kind (a name that is no
    // kind does nothing). Closing it by any means calls closeEditor().
    Q_INVOKABLE void openEditor(const QString &kind);
    Q_INVOKABLE void closeEditor();
    // What a screen reader calls a row's "Configure" ("Configure meeting
    // apps"): the four read alike on screen, each beside its own title.
    Q_INVOKABLE QString configureName(const QString &kind) const;

Q_SIGNALS:
    void valuesChanged();
    void editingChanged();
    void detectionChanged();

private:
    QPointer<SmartPauseMonitor> m_monitor;
    std::optional<SmartPauseKind::Value> m_editing;
};
