#include "shell/savebacklognotice.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

// The line the views show while writes wait for the history: its words for
// each cause and count of waiting breaks, and when it comes and goes.

namespace
{

using Cause = SaveBacklog::Cause;

struct LineCase {
    const char *name;
    SaveBacklog backlog;
    QString expected;
};

const LineCase lineCases[] = {
    {"NothingWaits", {Cause::None, 0, 0}, {}},
    {"NothingWaitsAfterACause", {Cause::DiskFull, 0, 0}, {}},
    {"DiskFullNoBreaks", {Cause::DiskFull, 3, 0},
        "History can't be saved right now: the disk is full. Recent activity is waiting and "
        "will be saved."},
    {"DiskFullOneBreak", {Cause::DiskFull, 1, 1},
        "History can't be saved right now: the disk is full. 1 break is waiting and will be "
        "saved."},
    {"DiskFullManyBreaks", {Cause::DiskFull, 4000, 3039},
        "History can't be saved right now: the disk is full. 3039 breaks are waiting and will "
        "be saved."},
    {"LockedOneBreak", {Cause::Locked, 2, 1},
        "History can't be saved right now: another program is holding it. 1 break is waiting "
        "and will be saved."},
    {"LockedTwoBreaks", {Cause::Locked, 2, 2},
        "History can't be saved right now: another program is holding it. 2 breaks are "
        "waiting and will be saved."},
    {"FolderMissingNoBreaks", {Cause::FolderMissing, 1, 0},
        "History can't be saved right now: its folder is missing. Recent activity is waiting "
        "and will be saved."},
    {"FolderMissingManyBreaks", {Cause::FolderMissing, 12, 11},
        "History can't be saved right now: its folder is missing. 11 breaks are waiting and "
        "will be saved."},
    {"ReadOnlyOneBreak", {Cause::ReadOnly, 5, 1},
        "History can't be saved right now: it is read-only. 1 break is waiting and will be "
        "saved."},
    // A cause the store cannot name is left out rather than guessed.
    {"OtherCause", {Cause::Other, 2, 2},
        "History can't be saved right now. 2 breaks are waiting and will be saved."},
    {"NoCauseYet", {Cause::None, 1, 0},
        "History can't be saved right now. Recent activity is waiting and will be saved."},
};

class SaveBacklogLineTest : public ::testing::TestWithParam<LineCase>
{
};

TEST_P(SaveBacklogLineTest, SaysWhyAndHowManyBreaksWait)
{
    const LineCase &row = GetParam();
    EXPECT_EQ(SaveBacklogNotice::line(row.backlog).toStdString(), row.expected.toStdString());
}

INSTANTIATE_TEST_SUITE_P(Causes, SaveBacklogLineTest, ::testing::ValuesIn(lineCases),
    [](const ::testing::TestParamInfo<LineCase> &info) { return std::string(info.param.name); });

} // namespace

// The line comes with the first waiting write, follows the count and the
// cause, and goes with the last; a report that changes nothing it shows is
// not announced.
TEST(SaveBacklogNoticeTest, ComesAndGoesWithTheWaitingWrites)
{
    SaveBacklogNotice notice(nullptr);
    QSignalSpy changed(&notice, &SaveBacklogNotice::changed);
    EXPECT_FALSE(notice.shown());
    EXPECT_TRUE(notice.text().isEmpty());

    const struct Step {
        SaveBacklog backlog;
        bool shown;
        int announcements;
    } steps[] = {
        {{Cause::None, 0, 0}, false, 0},
        {{Cause::Locked, 1, 0}, true, 1},
        {{Cause::Locked, 1, 0}, true, 1},
        // More screen time waiting reads the same: nothing to announce.
        {{Cause::Locked, 7, 0}, true, 1},
        {{Cause::Locked, 8, 1}, true, 2},
        {{Cause::DiskFull, 8, 1}, true, 3},
        {{Cause::DiskFull, 0, 0}, false, 4},
        {{Cause::None, 0, 0}, false, 4},
    };
    for (const Step &step : steps) {
        notice.show(step.backlog);
        EXPECT_EQ(notice.shown(), step.shown) << step.backlog.waitingWrites;
        EXPECT_EQ(notice.text(), SaveBacklogNotice::line(step.backlog));
        EXPECT_EQ(changed.count(), step.announcements) << step.backlog.waitingWrites;
    }
}
