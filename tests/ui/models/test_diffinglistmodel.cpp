/*
 * Drives DiffingListModel::replaceRows through Rows, a minimal list model keyed by id. Each
 * parameterised case loads the "before" rows, attaches QAbstractItemModelTester and takes
 * persistent indexes, then replaces the rows with "after". It checks the final rows, whether a
 * reset was announced, an upper bound on rowsMoved signals, and where each persistent index ended
 * up. A last test checks that editing one row's text announces only that row. Row specs are
 * space-separated words; "b:2" gives id b the shown text 2.
 */
#include "ui/models/diffinglistmodel.h"

#include <QAbstractItemModelTester>
#include <QPersistentModelIndex>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace
{

// A row as the view-models have them: an id and what is shown.
struct Row {
    QString id;
    QString shown;
    // Defaulted equality compares both id and shown, so list comparisons catch text that was left
    // unchanged by mistake.
    bool operator==(const Row &) const = default;
};

// Hands its own list and an id key to replaceRows; the checks on rows() show that the list ends
// equal to the new rows.
class Rows : public DiffingListModel
{
public:
    int rowCount(const QModelIndex &parent = {}) const override
    {
        // The model is flat: a valid parent has no children, as the model tester requires.
        return parent.isValid() ? 0 : int(m_rows.size());
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        // The display text joins the id and the shown text, so a changed shown text is visible
        // through data().
        if (!checkIndex(index, CheckIndexOption::IndexIsValid) || role != Qt::DisplayRole)
            return {};
        return m_rows.at(index.row()).id + u'=' + m_rows.at(index.row()).shown;
    }
    void setRows(const QList<Row> &rows)
    {
        // Rows are matched by id alone, so a row with the same id and new text counts as the same
        // row with changed data.
        replaceRows(m_rows, rows, [](const Row &row) { return row.id; });
    }
    const QList<Row> &rows() const { return m_rows; }

private:
    QList<Row> m_rows;
};

// "a b c" as rows; "b:2" shows "2" instead of the id's own text.
QList<Row> rowsOf(const QString &spec)
{
    // An empty or all-space spec gives no rows.
    QList<Row> rows;
    for (const QString &word : spec.split(u' ', Qt::SkipEmptyParts)) {
        const qsizetype colon = word.indexOf(u':');
        rows.append(colon < 0 ? Row {word, word} : Row {word.left(colon), word.mid(colon + 1)});
    }
    return rows;
}

struct DiffCase {
    const char *name;
    const char *before;
    const char *after;
    // True when the only acceptable announcement is a single modelReset.
    bool reset;
    // The most rows a good diff moves; more means rows were moved needlessly.
    int mostMoves;
};

class DiffingListModelTest : public testing::TestWithParam<DiffCase>
{
};

} // namespace

TEST_P(DiffingListModelTest, AnnouncesEachStepAndEndsWithTheNewRows)
{
    const DiffCase &c = GetParam();
    Rows model;
    model.setRows(rowsOf(QString::fromLatin1(c.before)));
    // Checks every announced step against the rows the model then answers with.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // A copy of the starting rows, because kept[i] stands for row i of this list.
    const QList<Row> before = model.rows();
    // Persistent indexes are updated by the model's announced inserts, removes and moves, so they
    // show where each original row went.
    QList<QPersistentModelIndex> kept;
    for (int i = 0; i < model.rowCount(); ++i)
        kept.append(model.index(i));
    // The spies start after the first setRows, so they count only the replacement.
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy moves(&model, &QAbstractItemModel::rowsMoved);

    const QList<Row> after = rowsOf(QString::fromLatin1(c.after));
    model.setRows(after);

    EXPECT_EQ(model.rows(), after);
    EXPECT_EQ(resets.size(), c.reset ? 1 : 0);
    EXPECT_LE(moves.size(), c.mostMoves);
    // A reset invalidates every persistent index, so there is nothing to follow.
    if (c.reset)
        return;
    // A view's item for a row that stays follows it to its new place; one
    // for a row that went is dropped.
    for (qsizetype i = 0; i < kept.size(); ++i) {
        const QString id = before.at(i).id;
        // Repeated ids are matched by occurrence: the k-th copy of an id before should become the
        // k-th copy after. If there is no such copy, the expected row is -1. For RepeatedIds ("a a
        // b a" to "b a a:2"), the second a goes to row 2 and the third a goes to -1.
        const qsizetype copiesBefore = std::count_if(
            before.cbegin(), before.cbegin() + i, [&id](const Row &row) { return row.id == id; });
        qsizetype copiesAfter = 0;
        qsizetype expected = -1;
        for (qsizetype j = 0; j < after.size() && expected < 0; ++j) {
            if (after.at(j).id == id && copiesAfter++ == copiesBefore)
                expected = j;
        }
        // An invalidated index counts as -1, meaning the row was dropped.
        EXPECT_EQ(kept.at(i).isValid() ? kept.at(i).row() : -1, expected)
            << "row " << i << " (" << id.toStdString() << ")";
    }
}

// The move bounds are small: Reverse of four rows allows 3 moves and Mixed allows 2. NothingStays
// expects a reset because no id survives, while BothEmpty expects none.
INSTANTIATE_TEST_SUITE_P(Steps, DiffingListModelTest,
    testing::Values(DiffCase {"InsertAtFront", "b c d", "a b c d", false, 0},
        DiffCase {"InsertInTheMiddle", "a b e", "a b c d e", false, 0},
        DiffCase {"InsertAtEnd", "a b", "a b c d", false, 0},
        DiffCase {"IntoEmpty", "", "a b c", false, 0},
        DiffCase {"RemoveFirst", "a b c", "b c", false, 0},
        DiffCase {"RemoveInTheMiddle", "a b c d e", "a e", false, 0},
        DiffCase {"RemoveLast", "a b c", "a b", false, 0},
        DiffCase {"RemoveEverything", "a b c", "", false, 0},
        DiffCase {"MoveFirstToEnd", "a b c d e", "b c d e a", false, 1},
        DiffCase {"MoveLastToFront", "a b c d e", "e a b c d", false, 1},
        DiffCase {"SwapTwo", "a b c d", "a c b d", false, 1},
        DiffCase {"Reverse", "a b c d", "d c b a", false, 3},
        DiffCase {"ChangeOne", "a b c", "a b:2 c", false, 0},
        DiffCase {"ChangeAll", "a b c", "a:1 b:2 c:3", false, 0},
        DiffCase {"MovedAndChanged", "a b c", "c:3 a b", false, 1},
        DiffCase {"Mixed", "a b c d e f", "x c a:1 f y e", false, 2},
        DiffCase {"RepeatedIds", "a a b a", "b a a:2", false, 1},
        DiffCase {"RepeatedIdGrows", "a b", "a a b a", false, 0},
        DiffCase {"Same", "a b c", "a b c", false, 0},
        DiffCase {"NothingStays", "a b c", "x y", true, 0},
        DiffCase {"BothEmpty", "", "", false, 0}),
    [](const testing::TestParamInfo<DiffCase> &info) { return info.param.name; });

TEST(DiffingListModel, LeavesUntouchedRowsUnannounced)
{
    Rows model;
    model.setRows(rowsOf(QStringLiteral("a b c d")));
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);

    model.setRows(rowsOf(QStringLiteral("a b:2 c d")));

    // Exactly one dataChanged, whose top-left and bottom-right (arguments 0 and 1) are both row 1.
    // No row is inserted or removed.
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed.at(0).at(0).value<QModelIndex>().row(), 1);
    EXPECT_EQ(changed.at(0).at(1).value<QModelIndex>().row(), 1);
    EXPECT_EQ(inserted.size(), 0);
    EXPECT_EQ(removed.size(), 0);
}
