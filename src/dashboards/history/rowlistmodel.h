#pragma once

#include "ui/models/diffinglistmodel.h"

#include <QByteArrayList>
#include <QList>

// A list of plain rows for QML, replaced by setRows and announced row by row
// (see DiffingListModel). `Row` names its roles in `static QByteArrayList
// roleNames()`, answers `QVariant value(int role) const` by the role's
// position in that list and carries a `rowId`. Owned by its view-model. Main
// thread only.
template<typename Row> class RowListModel : public DiffingListModel
{
public:
    using DiffingListModel::DiffingListModel;

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_rows.size());
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_rows.size() || role <= Qt::UserRole)
            return {};
        return m_rows.at(index.row()).value(role - Qt::UserRole - 1);
    }

    QHash<int, QByteArray> roleNames() const override
    {
        QHash<int, QByteArray> names;
        const QByteArrayList roles = Row::roleNames();
        for (qsizetype i = 0; i < roles.size(); ++i)
            names.insert(Qt::UserRole + 1 + int(i), roles.at(i));
        return names;
    }

    const QList<Row> &rows() const { return m_rows; }

    void setRows(const QList<Row> &rows)
    {
        replaceRows(m_rows, rows, [](const Row &row) { return row.rowId; });
    }

private:
    QList<Row> m_rows;
};
