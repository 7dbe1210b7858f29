/*
 * Finds the rows replaceRows() leaves in place, by patience sorting; lower_bound makes equal ranks
 * replace a tail rather than extend it, so the run is strictly increasing.
 */
#include "ui/models/diffinglistmodel.h"

#include <algorithm>

QList<qsizetype> DiffingListModel::longestIncreasing(const QList<qsizetype> &ranks)
{
    // Patience sorting: tails[k] is the position ending the best run of length k + 1.
    QList<qsizetype> tails;
    QList<qsizetype> previous(ranks.size(), -1);
    for (qsizetype i = 0; i < ranks.size(); ++i) {
        const auto at = std::lower_bound(tails.begin(), tails.end(), ranks.at(i),
            [&ranks](qsizetype position, qsizetype rank) { return ranks.at(position) < rank; });
        const qsizetype length = at - tails.begin();
        if (length > 0)
            previous[i] = tails.at(length - 1);
        if (at == tails.end())
            tails.append(i);
        else
            *at = i;
    }
    QList<qsizetype> run(tails.size());
    // For ranks [2, 0, 1], tails ends as [1, 2] and previous[2] is 1, so run reads back [1, 2].
    for (qsizetype k = tails.size() - 1, i = tails.isEmpty() ? -1 : tails.last(); k >= 0;
         --k, i = previous.at(i))
        run[k] = i;
    return run;
}
