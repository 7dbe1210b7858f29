#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>

#include <memory>
#include <optional>

class BreakEngine;
class HistoryArchive;

// The Notifications & Data pane's state: three switches and the retention
// choice bound to their keys (written at once, following every write), the
// two preview texts following the engine, and the export and wipe of the
// whole history with the message each leaves. Both messages start empty at
// every visit. Without an archive (no history) both actions are unavailable
// and do nothing. Main thread.
class NotificationsDataPaneModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool warningHUD READ warningHUD WRITE setWarningHUD NOTIFY valuesChanged)
    Q_PROPERTY(bool dailySummary READ dailySummary WRITE setDailySummary NOTIFY valuesChanged)
    Q_PROPERTY(bool soundOnBreak READ soundOnBreak WRITE setSoundOnBreak NOTIFY valuesChanged)
    // Days kept; 0 keeps everything. A stored value that is no choice matches no pill.
    // (A number for the views: QML has no 64-bit integer type.)
    Q_PROPERTY(double retentionDays READ retentionDaysForView NOTIFY valuesChanged)
    // Pills {value: days, label}: 30, 90, 365, 0.
    Q_PROPERTY(QVariantList retentionOptions READ retentionOptions CONSTANT)
    Q_PROPERTY(QString warningPreview READ warningPreview NOTIFY previewsChanged)
    Q_PROPERTY(QString summaryPreview READ summaryPreview NOTIFY previewsChanged)
    Q_PROPERTY(bool hasHistory READ hasHistory CONSTANT)
    Q_PROPERTY(QString defaultExportName READ defaultExportName CONSTANT)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    // Each empty while there is nothing to say; the *Failed flags tint them.
    Q_PROPERTY(QString exportMessage READ exportMessage NOTIFY messagesChanged)
    Q_PROPERTY(bool exportFailed READ exportFailed NOTIFY messagesChanged)
    Q_PROPERTY(QString deletionMessage READ deletionMessage NOTIFY messagesChanged)
    Q_PROPERTY(bool deletionFailed READ deletionFailed NOTIFY messagesChanged)
    // The wipe's confirmation is showing.
    Q_PROPERTY(bool confirmingDelete READ confirmingDelete NOTIFY confirmingDeleteChanged)
public:
    // `engine` and `archive` may be null (no engine: previews of zero counts
    // and the default lead; no archive: no history actions). Neither is owned.
    NotificationsDataPaneModel(
        BreakEngine *engine, HistoryArchive *archive, QObject *parent = nullptr);
    ~NotificationsDataPaneModel() override;

    static QVariantList retentionOptions();
    static QString warningPreviewBody(double warningLeadSeconds);
    static QString summaryPreviewBody(qint64 completed, qint64 skipped);
    static QString deletedText(qint64 days);
    static QString defaultExportName() { return QStringLiteral("Farlook-history.csv"); }
    // Writes `text` as UTF-8 to `path` through a temporary file renamed into
    // place, so an existing file is either replaced whole or left as it was.
    // The error's description on failure.
    static std::optional<QString> writeAtomically(const QString &path, const QString &text);

    bool warningHUD() const;
    bool dailySummary() const;
    bool soundOnBreak() const;
    qint64 retentionDays() const;
    double retentionDaysForView() const { return double(retentionDays()); }
    QString warningPreview() const;
    QString summaryPreview() const;
    bool hasHistory() const { return m_archive != nullptr; }
    bool busy() const { return m_busy; }
    QString exportMessage() const { return m_exportMessage; }
    QString deletionMessage() const { return m_deletionMessage; }
    bool exportFailed() const { return m_exportFailed; }
    bool deletionFailed() const { return m_deletionFailed; }
    bool confirmingDelete() const { return m_confirmingDelete; }

    void setWarningHUD(bool on);
    void setDailySummary(bool on);
    void setSoundOnBreak(bool on);
    Q_INVOKABLE void chooseRetention(qint64 days);

    // Exports every entry of the history to `path` (a local path or a file://
    // URL from the save dialog). Nothing is written when the history cannot be
    // read; the message says which of the two failed.
    Q_INVOKABLE void exportTo(const QString &pathOrUrl);
    Q_INVOKABLE void requestDelete();
    Q_INVOKABLE void cancelDelete();
    // The confirmation's "Delete Everything".
    Q_INVOKABLE void confirmDelete();

Q_SIGNALS:
    void valuesChanged();
    void previewsChanged();
    void busyChanged();
    void messagesChanged();
    void confirmingDeleteChanged();
    // The export or wipe has its answer (tests and the QML wait on it).
    void actionFinished();

private:
    void setBusy(bool busy);
    void showExportMessage(const QString &text, bool failed);
    void showDeletionMessage(const QString &text, bool failed);

    BreakEngine *m_engine;
    HistoryArchive *m_archive;
    bool m_busy = false;
    bool m_confirmingDelete = false;
    bool m_exportFailed = false;
    bool m_deletionFailed = false;
    QString m_exportMessage;
    QString m_deletionMessage;
};
