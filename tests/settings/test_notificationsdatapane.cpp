/*
 * Tests the notifications-and-data settings pane: its preview and deletion texts, which settings
 * it writes, exporting history to a CSV file and the two-step history wipe. A fake archive answers
 * the pane with futures that are already ready, so each export or wipe completes once the event
 * loop runs, and awaitAction drives that loop until the pane emits actionFinished. The fixture
 * gives each test temporary settings, an empty folder to write into and a pane bound to the fake.
 * Tests set the fake's fields before an action to choose between success and failure.
 */
#include "config/settings.h"
#include "config/settingskeys.h"
#include "settings/historyarchive.h"
#include "settings/notificationsdatapanemodel.h"
#include "support/qtprinters.h"
#include "support/tempsettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace
{

// Answers with whatever the test set; none plays a failed store.
class FakeHistoryArchive final : public HistoryArchive
{
public:
    // Records the requested start so a test can check how far back the export reaches, then
    // returns the current csv field; an empty optional is the pane's "could not read" case.
    QFuture<std::optional<QString>> historyCSV(const QDateTime &since) override
    {
        askedSince = since;
        return QtFuture::makeReadyFuture(csv);
    }
    // Counts calls so tests can show a wipe ran exactly once or not at all; an empty deletedDays
    // is the failed-wipe case.
    QFuture<std::optional<qint64>> deleteAllHistory() override
    {
        ++deletions;
        return QtFuture::makeReadyFuture(deletedDays);
    }

    // A header and one row, which the export test compares byte for byte with the written file.
    std::optional<QString> csv = QStringLiteral("started_at,type\n2026-03-01,Break\n");
    std::optional<qint64> deletedDays = 12;
    QDateTime askedSince;
    int deletions = 0;
};

// Starts an export or wipe and runs until the pane has its answer.
template<typename Action> void awaitAction(NotificationsDataPaneModel &pane, Action action)
{
    // The spy exists before the action runs, so a signal emitted synchronously inside the action
    // is also caught.
    QSignalSpy finished(&pane, &NotificationsDataPaneModel::actionFinished);
    action();
    // With ready futures a few passes normally suffice; the 50-pass cap stops a pane that never
    // answers from hanging, and the count check then fails.
    for (int i = 0; i < 50 && finished.isEmpty(); ++i)
        QCoreApplication::processEvents();
    ASSERT_EQ(finished.size(), 1);
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    // A marker instead of an empty array, so a missing file can never match expected content.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

class NotificationsDataPane : public ::testing::Test
{
protected:
    // Declared before the pane, so the pane is built after the temporary settings exist and
    // destroyed before them.
    TempSettings settings;
    QTemporaryDir folder;
    // Must precede the pane, which holds its address: members are built in order and destroyed in
    // reverse, so the archive outlives the pane.
    FakeHistoryArchive archive;
    NotificationsDataPaneModel pane {nullptr, &archive};
};

} // namespace

TEST(NotificationsDataTexts, PreviewsAndDeletionCounts)
{
    struct Lead {
        double seconds;
        const char *body;
    };
    // The lead is rounded up to whole seconds (10.2 gives 11), and negative and NaN leads read as
    // 0.
    for (const Lead row : {Lead {10, "Break in 10 seconds \u2014 look 20 feet away."},
             Lead {0, "Break in 0 seconds \u2014 look 20 feet away."},
             Lead {10.2, "Break in 11 seconds \u2014 look 20 feet away."},
             Lead {-3, "Break in 0 seconds \u2014 look 20 feet away."},
             Lead {std::nan(""), "Break in 0 seconds \u2014 look 20 feet away."}}) {
        EXPECT_EQ(NotificationsDataPaneModel::warningPreviewBody(row.seconds),
            QString::fromUtf8(row.body))
            << row.seconds;
    }
    // The break count is not made singular here, while deletedText uses "day" for exactly 1.
    EXPECT_EQ(NotificationsDataPaneModel::summaryPreviewBody(3, 1),
        "3 breaks, 1 skipped, honest screen time for the day.");
    EXPECT_EQ(NotificationsDataPaneModel::summaryPreviewBody(1, 0),
        "1 breaks, 0 skipped, honest screen time for the day.");
    EXPECT_EQ(NotificationsDataPaneModel::deletedText(12), "Deleted 12 days of history.");
    EXPECT_EQ(NotificationsDataPaneModel::deletedText(1), "Deleted 1 day of history.");
    EXPECT_EQ(NotificationsDataPaneModel::deletedText(0), "Deleted 0 days of history.");
}

TEST_F(NotificationsDataPane, DefaultsWriteNothingAndChoicesWriteTheirKeys)
{
    // Spying on every settings write from this point proves that building the pane and reading its
    // getters stores nothing.
    QSignalSpy writes(Settings::instance(), &Settings::valueChanged);
    NotificationsDataPaneModel fresh(nullptr, &archive);
    EXPECT_TRUE(fresh.warningHUD());
    EXPECT_TRUE(fresh.dailySummary());
    EXPECT_FALSE(fresh.soundOnBreak());
    EXPECT_EQ(fresh.retentionDays(), 365);
    EXPECT_TRUE(fresh.exportMessage().isEmpty());
    EXPECT_TRUE(fresh.deletionMessage().isEmpty());
    EXPECT_EQ(writes.size(), 0) << "opening the pane writes nothing";

    // Only offered choices are stored: 0, shown as Forever, is one and 7 is not, so the value
    // stays 0.
    fresh.chooseRetention(0);
    EXPECT_EQ(Settings::value(SettingsKeys::historyRetentionDays), 0) << "Forever";
    fresh.chooseRetention(7);
    EXPECT_EQ(Settings::value(SettingsKeys::historyRetentionDays), 0) << "7 is no choice";
    // A write that bypasses the pane shows that retentionDays reports the stored value even when
    // no choice matches it.
    Settings::setRawValue(SettingsKeys::historyRetentionDays, qint64(7));
    EXPECT_EQ(fresh.retentionDays(), 7) << "a hand-edited value shows, matching no pill";

    QSignalSpy changed(&fresh, &NotificationsDataPaneModel::valuesChanged);
    fresh.setSoundOnBreak(true);
    EXPECT_TRUE(Settings::value(SettingsKeys::soundOnBreakStart));
    EXPECT_GE(changed.size(), 1);
}

TEST_F(NotificationsDataPane, ExportWritesTheWholeHistoryAtomically)
{
    const QString path = folder.filePath(QStringLiteral("report.csv"));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an older export");
    old.close();

    // Passes a file URL string; the failure test passes plain paths, which are accepted too.
    awaitAction(pane, [&] { pane.exportTo(QUrl::fromLocalFile(path).toString()); });
    EXPECT_EQ(pane.exportMessage(), "Exported to report.csv.");
    EXPECT_FALSE(pane.exportFailed());
    EXPECT_EQ(contents(path), archive.csv->toUtf8());
    // The start given to the archive must lie before 1970, so the export covers all history rather
    // than a recent window.
    EXPECT_LT(archive.askedSince.date().year(), 1970) << "not only the last ten years";
    // Only the target file remains, so no temporary file is left beside it after the old export is
    // replaced.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList {"report.csv"})
        << "no temporary file left";
}

TEST_F(NotificationsDataPane, ExportFailuresSayWhichAndLeaveTheFileAlone)
{
    const QString path = folder.filePath(QStringLiteral("Farlook-history.csv"));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an older export");
    old.close();

    // A failed read must leave the earlier export exactly as it was.
    archive.csv = std::nullopt; // the store could not read the history
    awaitAction(pane, [&] { pane.exportTo(path); });
    EXPECT_TRUE(pane.exportFailed());
    EXPECT_EQ(pane.exportMessage(), "Couldn't read the history, so nothing was exported.");
    EXPECT_EQ(contents(path), "an older export");

    archive.csv = QStringLiteral("header\n");
    // A missing parent folder fails the write, and the message must carry a reason after the fixed
    // prefix.
    awaitAction(
        pane, [&] { pane.exportTo(folder.filePath(QStringLiteral("no-such-folder/out.csv"))); });
    EXPECT_TRUE(pane.exportFailed());
    EXPECT_TRUE(pane.exportMessage().startsWith("Couldn't write the file: "));
    EXPECT_GT(pane.exportMessage().size(), QStringLiteral("Couldn't write the file: ").size());

    // Only local files are written.
    awaitAction(pane, [&] { pane.exportTo(QStringLiteral("https://example.com/out.csv")); });
    EXPECT_TRUE(pane.exportFailed());
    EXPECT_EQ(pane.exportMessage(),
        "Couldn't write the file: https://example.com/out.csv is not a file on this computer.");
}

TEST_F(NotificationsDataPane, WipeNeedsItsConfirmationAndReportsFailure)
{
    // With no confirmation requested, confirmDelete must not reach the archive, even after events
    // run.
    pane.confirmDelete();
    QCoreApplication::processEvents();
    EXPECT_EQ(archive.deletions, 0) << "no confirmation showing";

    pane.requestDelete();
    EXPECT_TRUE(pane.confirmingDelete());
    pane.cancelDelete();
    EXPECT_FALSE(pane.confirmingDelete());
    EXPECT_EQ(archive.deletions, 0);

    pane.requestDelete();
    // The confirmation flag must drop as soon as the wipe is confirmed, before its result arrives.
    awaitAction(pane, [&] {
        pane.confirmDelete();
        EXPECT_FALSE(pane.confirmingDelete());
    });
    EXPECT_EQ(archive.deletions, 1);
    EXPECT_EQ(pane.deletionMessage(), "Deleted 12 days of history.");
    EXPECT_FALSE(pane.deletionFailed());

    // An empty day count makes the wipe fail, and the pane must report that the history is
    // unchanged.
    archive.deletedDays = std::nullopt;
    pane.requestDelete();
    awaitAction(pane, [&] { pane.confirmDelete(); });
    EXPECT_TRUE(pane.deletionFailed());
    EXPECT_EQ(pane.deletionMessage(), "Couldn't delete the history; it is unchanged.");
}

TEST(NotificationsDataPaneWithoutHistory, ActionsDoNothing)
{
    TempSettings settings;
    QTemporaryDir folder;
    // With a null archive there is no history: export and wipe are ignored, no confirmation opens,
    // and no file or message appears.
    NotificationsDataPaneModel pane(nullptr, nullptr);
    EXPECT_FALSE(pane.hasHistory());
    pane.exportTo(folder.filePath(QStringLiteral("out.csv")));
    pane.requestDelete();
    EXPECT_FALSE(pane.confirmingDelete());
    QCoreApplication::processEvents();
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("out.csv"))));
    EXPECT_TRUE(pane.exportMessage().isEmpty());
}
