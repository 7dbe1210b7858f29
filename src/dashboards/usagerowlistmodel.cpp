/*
 * Serves the usage rows to QML as a flat list model and swaps new rows in through the diffing base
 * class.
 */
#include "dashboards/usagerowlistmodel.h"

#include "engine/formatters.h"

int UsageRowListModel::rowCount(const QModelIndex &parent) const
{
    // Rows have no children, so any valid parent has none.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant UsageRowListModel::data(const QModelIndex &index, int role) const
{
    // An invalid index, or one from another model, yields an empty value.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const UsageRow &row = m_rows.at(index.row());
    switch (role) {
    case RowIdRole:
        return row.id;
    case NameRole:
    // Qt::DisplayRole also gives the name, so plain views show it too.
    case Qt::DisplayRole:
        return row.name;
    case TimeTextRole:
        return Formatters::activeTime(row.seconds);
    case FractionRole:
        return row.fraction;
    }
    return {};
}

QHash<int, QByteArray> UsageRowListModel::roleNames() const
{
    return {{RowIdRole, "rowId"}, {NameRole, "name"}, {TimeTextRole, "timeText"},
        {FractionRole, "fraction"}};
}

void UsageRowListModel::setRows(const QList<UsageRow> &rows)
{
    // Old and new rows are matched by their id.
    replaceRows(m_rows, rows, [](const UsageRow &row) { return row.id; });
}
