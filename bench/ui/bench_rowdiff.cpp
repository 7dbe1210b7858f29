// Row-by-row changes of a list model of 2,000 rows (the usage sheet's sites
// over a month): one row moved, one inserted at the front, a quarter removed,
// the order reversed and shuffled, and the same rows with new values. The time
// covers working out the steps and announcing them to a model with no views.
#include "ui/models/diffinglistmodel.h"

#include <QString>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

namespace
{

struct Row {
    QString id;
    int value = 0;
    bool operator==(const Row &) const = default;
};

class Rows : public DiffingListModel
{
public:
    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_rows.size());
    }
    QVariant data(const QModelIndex &, int) const override { return {}; }
    void setRows(const QList<Row> &rows)
    {
        replaceRows(m_rows, rows, [](const Row &row) { return row.id; });
    }

private:
    QList<Row> m_rows;
};

QList<Row> sites(int count)
{
    QList<Row> rows;
    for (int i = 0; i < count; ++i)
        rows.append({QStringLiteral("site%1.example.org").arg(i), i});
    return rows;
}

enum Change { moveOne, insertFront, removeQuarter, reverse, shuffle, values };

QList<Row> changed(QList<Row> rows, Change change)
{
    switch (change) {
    case moveOne:
        rows.move(0, rows.size() - 1);
        break;
    case insertFront:
        rows.prepend({QStringLiteral("new.example.org"), -1});
        break;
    case removeQuarter:
        for (qsizetype i = rows.size() - 1; i >= 0; i -= 4)
            rows.remove(i);
        break;
    case reverse:
        std::reverse(rows.begin(), rows.end());
        break;
    case shuffle:
        std::shuffle(rows.begin(), rows.end(), std::mt19937(7));
        break;
    case values:
        for (Row &row : rows)
            ++row.value;
        break;
    }
    return rows;
}

void BM_ReplaceRows(benchmark::State &state)
{
    const QList<Row> before = sites(2000);
    const QList<Row> after = changed(before, Change(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        Rows model;
        model.setRows(before);
        state.ResumeTiming();
        model.setRows(after);
    }
}

} // namespace

BENCHMARK(BM_ReplaceRows)
    ->ArgName("change")
    ->DenseRange(moveOne, values)
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
