/*
 * Backs the Notifications & Data pane by reading its switches and retention through BoundSettings
 * and writing them through Settings; any stored change re-emits valuesChanged, so the view always
 * re-reads from storage. The previews are rebuilt from the engine's config and today's counts
 * whenever the engine signals. Export and wipe each send one request to the archive, hold `busy`
 * until the answer arrives, leave a message of their own kind, and then emit actionFinished. A
 * wipe needs two calls: requestDelete shows the confirmation and confirmDelete acts on it.
 */
#include "settings/notificationsdatapanemodel.h"

#include "config/settings.h"
#include "config/settingskeys.h"
#include "engine/breakengine.h"
#include "platform/continueon.h"
#include "settings/boundsettings.h"
#include "settings/historyarchive.h"
#include "settings/paneoption.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>

#include <cmath>

namespace
{

// Before any day the history can hold: the export covers all of it, whatever
// the retention ("Forever" keeps days without limit).
const QDateTime beginningOfHistory = QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC);

// A file:// URL or a plain path; none for an address of any other scheme.
std::optional<QString> localPath(const QString &pathOrUrl)
{
    // A leading slash is taken as a path before any URL parsing, so characters such as '#' or '?'
    // in a file name are not split off as URL parts.
    if (pathOrUrl.startsWith(u'/'))
        return pathOrUrl;
    const QUrl url(pathOrUrl);
    if (url.isLocalFile())
        return url.toLocalFile();
    // A string with no scheme, such as "history.csv", is passed on unchanged as a relative path.
    if (url.scheme().isEmpty())
        return pathOrUrl;
    // Any other scheme, such as http, makes exportTo report that the address is not a file on this
    // computer.
    return std::nullopt;
}

} // namespace

NotificationsDataPaneModel::NotificationsDataPaneModel(
    BreakEngine *engine, HistoryArchive *archive, QObject *parent)
    : QObject(parent)
    , m_engine(engine)
    , m_archive(archive)
{
    // The signal fires for every key, not only this pane's four, so the view may re-read values
    // that did not change.
    connect(Settings::instance(), &Settings::valueChanged, this,
        &NotificationsDataPaneModel::valuesChanged);
    // Without an engine nothing is connected, and the previews stay at their zero-count and
    // default-lead texts.
    if (m_engine) {
        connect(m_engine, &BreakEngine::configChanged, this,
            &NotificationsDataPaneModel::previewsChanged);
        connect(m_engine, &BreakEngine::breaksCompletedTodayChanged, this,
            &NotificationsDataPaneModel::previewsChanged);
        connect(m_engine, &BreakEngine::breaksSkippedTodayChanged, this,
            &NotificationsDataPaneModel::previewsChanged);
    }
}

NotificationsDataPaneModel::~NotificationsDataPaneModel() = default;

QVariantList NotificationsDataPaneModel::retentionOptions()
{
    return {
        PaneOption::make(qint64(30), QStringLiteral("30d")),
        PaneOption::make(qint64(90), QStringLiteral("90d")),
        PaneOption::make(qint64(365), QStringLiteral("1y")),
        PaneOption::make(qint64(0), QStringLiteral("Forever")),
    };
}

QString NotificationsDataPaneModel::warningPreviewBody(double warningLeadSeconds)
{
    // Partial seconds round up, so 4.2 shows as 5; NaN and infinity become 0.
    const double rounded = std::isfinite(warningLeadSeconds) ? std::ceil(warningLeadSeconds) : 0;
    // A negative lead shows as 0 (-3 stays -3 after ceil, then max gives 0), and the 1e12 cap
    // keeps the conversion to qint64 in range.
    const qint64 seconds = qint64(std::max(0.0, std::min(rounded, 1e12)));
    return QStringLiteral("Break in %1 seconds \u2014 look 20 feet away.").arg(seconds);
}

QString NotificationsDataPaneModel::summaryPreviewBody(qint64 completed, qint64 skipped)
{
    // "breaks" stays plural for every count, as in the daily summary itself.
    return QStringLiteral("%1 breaks, %2 skipped, honest screen time for the day.")
        .arg(completed)
        .arg(skipped);
}

QString NotificationsDataPaneModel::deletedText(qint64 days)
{
    // The count is narrowed to int for Qt's %n plural handling.
    return tr("Deleted %n day(s) of history.", nullptr, int(days));
}

std::optional<QString> NotificationsDataPaneModel::writeAtomically(
    const QString &path, const QString &text)
{
    // QSaveFile writes to a temporary file, and only commit() moves it over `path`.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    const QByteArray bytes = text.toUtf8();
    // A short write counts as a failure, and cancelling discards the temporary file, so no partial
    // file ever replaces the target.
    if (file.write(bytes) != bytes.size()) {
        const QString error = file.errorString();
        file.cancelWriting();
        return error;
    }
    // If the final rename fails, the earlier file stays in place.
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}

bool NotificationsDataPaneModel::warningHUD() const
{
    return BoundSettings::flag(SettingsKeys::warningHUDEnabled);
}

bool NotificationsDataPaneModel::dailySummary() const
{
    return BoundSettings::flag(SettingsKeys::dailySummaryEnabled);
}

bool NotificationsDataPaneModel::soundOnBreak() const
{
    return BoundSettings::flag(SettingsKeys::soundOnBreakStart);
}

qint64 NotificationsDataPaneModel::retentionDays() const
{
    return BoundSettings::count(SettingsKeys::historyRetentionDays);
}

QString NotificationsDataPaneModel::warningPreview() const
{
    // The lead comes from the engine's live config, or else from the key's default.
    return warningPreviewBody(m_engine ? m_engine->config().preBreakWarningLead
                                       : SettingsKeys::preBreakWarningLeadSeconds.defaultValue);
}

QString NotificationsDataPaneModel::summaryPreview() const
{
    return m_engine
        ? summaryPreviewBody(m_engine->breaksCompletedToday(), m_engine->breaksSkippedToday())
        : summaryPreviewBody(0, 0);
}

void NotificationsDataPaneModel::setWarningHUD(bool on)
{
    Settings::setValue(SettingsKeys::warningHUDEnabled, on);
}

void NotificationsDataPaneModel::setDailySummary(bool on)
{
    Settings::setValue(SettingsKeys::dailySummaryEnabled, on);
}

void NotificationsDataPaneModel::setSoundOnBreak(bool on)
{
    Settings::setValue(SettingsKeys::soundOnBreakStart, on);
}

void NotificationsDataPaneModel::chooseRetention(qint64 days)
{
    // Only a value offered as a pill is stored: 45 matches none and writes nothing, while 0
    // ("Forever") is written.
    for (const QVariant &option : retentionOptions()) {
        if (option.toMap().value(QStringLiteral("value")).toLongLong() == days) {
            Settings::setValue(SettingsKeys::historyRetentionDays, days);
            return;
        }
    }
}

void NotificationsDataPaneModel::exportTo(const QString &pathOrUrl)
{
    // While another export or wipe runs, the call is ignored, so only one archive request is in
    // flight at a time. An empty path, as from a cancelled dialog, returns with no message and no
    // actionFinished.
    if (!m_archive || m_busy || pathOrUrl.isEmpty())
        return;
    const std::optional<QString> local = localPath(pathOrUrl);
    if (!local) {
        showExportMessage(QStringLiteral("Couldn't write the file: ") + pathOrUrl
                + QStringLiteral(" is not a file on this computer."),
            true);
        // A rejected address still emits actionFinished, so anything waiting gets its answer.
        Q_EMIT actionFinished();
        return;
    }
    const QString path = *local;
    setBusy(true);
    // Starting from beginningOfHistory asks for every stored day, whatever the retention.
    continueOn(this, m_archive->historyCSV(beginningOfHistory),
        [this, path](const std::optional<QString> &csv) {
            // Busy is cleared before the message is set, so the next action is accepted once the
            // answer shows.
            setBusy(false);
            // An unreadable history stops here and writes no file.
            if (!csv) {
                showExportMessage(
                    QStringLiteral("Couldn't read the history, so nothing was exported."), true);
            } else if (const std::optional<QString> error = writeAtomically(path, *csv)) {
                showExportMessage(QStringLiteral("Couldn't write the file: ") + *error, true);
            } else {
                showExportMessage(
                    QStringLiteral("Exported to ") + QFileInfo(path).fileName() + u'.', false);
            }
            Q_EMIT actionFinished();
        });
}

void NotificationsDataPaneModel::requestDelete()
{
    // Without an archive the confirmation never appears, so confirmDelete has nothing to act on.
    if (!m_archive || m_confirmingDelete)
        return;
    m_confirmingDelete = true;
    Q_EMIT confirmingDeleteChanged();
}

void NotificationsDataPaneModel::cancelDelete()
{
    if (!m_confirmingDelete)
        return;
    m_confirmingDelete = false;
    Q_EMIT confirmingDeleteChanged();
}

void NotificationsDataPaneModel::confirmDelete()
{
    // Only the confirmation's own button deletes.
    if (!m_confirmingDelete)
        return;
    // The confirmation closes before the busy check, so a confirm made while another action runs
    // only dismisses the sheet and deletes nothing.
    cancelDelete();
    if (!m_archive || m_busy)
        return;
    setBusy(true);
    continueOn(this, m_archive->deleteAllHistory(), [this](const std::optional<qint64> &days) {
        setBusy(false);
        // The archive's answer is the number of days deleted, which feeds the plural text; no
        // answer means the wipe failed.
        if (days)
            showDeletionMessage(deletedText(*days), false);
        else
            showDeletionMessage(
                QStringLiteral("Couldn't delete the history; it is unchanged."), true);
        Q_EMIT actionFinished();
    });
}

void NotificationsDataPaneModel::setBusy(bool busy)
{
    // Setting the value it already has emits nothing.
    if (m_busy == busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged();
}

void NotificationsDataPaneModel::showExportMessage(const QString &text, bool failed)
{
    // Each message replaces the previous one of its kind, and both kinds share messagesChanged.
    m_exportMessage = text;
    m_exportFailed = failed;
    Q_EMIT messagesChanged();
}

void NotificationsDataPaneModel::showDeletionMessage(const QString &text, bool failed)
{
    m_deletionMessage = text;
    m_deletionFailed = failed;
    Q_EMIT messagesChanged();
}
