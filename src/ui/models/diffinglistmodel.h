#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QList>

#include <algorithm>
#include <type_traits>
#include <utility>

// A list model whose rows are replaced by a whole new list but announced to
// views row by row: removes, moves, inserts and dataChanged, worked out from
// the ids of the old and new rows, so a view keeps its delegates, the
// keyboard's place and its scroll position. A row is known by its id and by
// how many rows before it share that id, so repeated ids pair up in order.
// Only when no row stays is the model reset. Subclasses own the rows and hand
// them to replaceRows(). Main thread only.
class DiffingListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

protected:
    // Turns `rows` into `next`, announcing each step. `idOf(row)` gives a
    // row's id (hashable, comparable); rows compare with == for dataChanged.
    template<typename Row, typename IdOf>
    void replaceRows(QList<Row> &rows, const QList<Row> &next, IdOf idOf);

private:
    // Positions (into `ranks`) of a longest strictly increasing run of
    // `ranks`: the rows that stay put while the others move around them.
    static QList<qsizetype> longestIncreasing(const QList<qsizetype> &ranks);
};

template<typename Row, typename IdOf>
void DiffingListModel::replaceRows(QList<Row> &rows, const QList<Row> &next, IdOf idOf)
{
    using Id = std::decay_t<decltype(idOf(std::declval<const Row &>()))>;
    using Key = std::pair<Id, int>;
    const auto keysOf = [&idOf](const QList<Row> &list) {
        QList<Key> keys;
        keys.reserve(list.size());
        QHash<Id, int> seen;
        for (const Row &row : list) {
            const Id id = idOf(row);
            keys.append({id, seen[id]++});
        }
        return keys;
    };
    QList<Key> keys = keysOf(rows);
    const QList<Key> nextKeys = keysOf(next);
    QHash<Key, qsizetype> inNext;
    inNext.reserve(nextKeys.size());
    for (qsizetype i = 0; i < nextKeys.size(); ++i)
        inNext.insert(nextKeys.at(i), i);
    QHash<Key, qsizetype> inOld;
    inOld.reserve(keys.size());
    for (qsizetype i = 0; i < keys.size(); ++i)
        inOld.insert(keys.at(i), i);

    const bool anyStays = std::any_of(
        keys.cbegin(), keys.cend(), [&inNext](const Key &key) { return inNext.contains(key); });
    if (!anyStays && !rows.isEmpty() && !next.isEmpty()) {
        beginResetModel();
        rows = next;
        endResetModel();
        return;
    }

    // Removes, from the end so the places before stay valid, a run at a time.
    for (qsizetype last = keys.size() - 1; last >= 0;) {
        if (inNext.contains(keys.at(last))) {
            --last;
            continue;
        }
        qsizetype first = last;
        while (first > 0 && !inNext.contains(keys.at(first - 1)))
            --first;
        beginRemoveRows({}, int(first), int(last));
        rows.remove(first, last - first + 1);
        keys.remove(first, last - first + 1);
        endRemoveRows();
        last = first - 1;
    }

    // Moves: the rows left, in the order `next` has them.
    QList<Key> order;
    order.reserve(keys.size());
    for (const Key &key : nextKeys) {
        if (inOld.contains(key))
            order.append(key);
    }
    QHash<Key, qsizetype> rank;
    rank.reserve(order.size());
    for (qsizetype i = 0; i < order.size(); ++i)
        rank.insert(order.at(i), i);
    // ranks[i]: the place in `order` of the row now at i; placeOf is its
    // inverse, kept up to date through the moves, so no move searches.
    QList<qsizetype> ranks;
    ranks.reserve(keys.size());
    for (const Key &key : std::as_const(keys))
        ranks.append(rank.value(key));
    QList<qsizetype> placeOf(ranks.size());
    for (qsizetype i = 0; i < ranks.size(); ++i)
        placeOf[ranks.at(i)] = i;
    QList<bool> staysPut(order.size(), false);
    for (qsizetype position : longestIncreasing(ranks))
        staysPut[ranks.at(position)] = true;
    // In the new order, each row that moves goes right after the row before
    // it there, which is already in its place.
    for (qsizetype r = 0; r < order.size(); ++r) {
        if (staysPut.at(r))
            continue;
        const qsizetype from = placeOf.at(r);
        qsizetype to = 0;
        if (r > 0) {
            const qsizetype before = placeOf.at(r - 1);
            to = from > before ? before + 1 : before;
        }
        if (to == from)
            continue;
        beginMoveRows({}, int(from), int(from), {}, int(to > from ? to + 1 : to));
        rows.move(from, to);
        ranks.move(from, to);
        endMoveRows();
        // Only the rows between the two places shifted.
        for (qsizetype i = std::min(from, to); i <= std::max(from, to); ++i)
            placeOf[ranks.at(i)] = i;
    }

    // Inserts, front to back: the rows before each run already match `next`.
    for (qsizetype first = 0; first < nextKeys.size();) {
        if (inOld.contains(nextKeys.at(first))) {
            ++first;
            continue;
        }
        qsizetype end = first + 1;
        while (end < nextKeys.size() && !inOld.contains(nextKeys.at(end)))
            ++end;
        beginInsertRows({}, int(first), int(end - 1));
        for (qsizetype i = first; i < end; ++i)
            rows.insert(i, next.at(i));
        endInsertRows();
        first = end;
    }

    // Rows that stayed but show something else, a run at a time.
    for (qsizetype first = 0; first < rows.size();) {
        if (rows.at(first) == next.at(first)) {
            ++first;
            continue;
        }
        qsizetype end = first;
        while (end < rows.size() && !(rows.at(end) == next.at(end))) {
            rows[end] = next.at(end);
            ++end;
        }
        Q_EMIT dataChanged(index(int(first)), index(int(end - 1)));
        first = end;
    }
}
