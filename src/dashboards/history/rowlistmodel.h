#pragma once

#include <QAbstractListModel>
#include <QByteArrayList>
#include <QList>

// A list of plain rows for QML, replaced whole by setRows. `Row` names its
// roles in `static QByteArrayList roleNames()`, answers `QVariant value(int
// role) const` by the role's position in that list and carries a `rowId`.
// When the new rows have the same ids in the same order only the rows that
// differ are announced as changed, so views keep their place; otherwise the
// model is reset. Owned by its view-model. Main thread only.
template<typename Row> class RowListModel : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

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
        if (!sameIds(rows)) {
            beginResetModel();
            m_rows = rows;
            endResetModel();
            return;
        }
        for (qsizetype i = 0; i < rows.size(); ++i) {
            if (m_rows.at(i) == rows.at(i))
                continue;
            m_rows[i] = rows.at(i);
            Q_EMIT dataChanged(index(int(i)), index(int(i)));
        }
    }

private:
    bool sameIds(const QList<Row> &rows) const
    {
        if (rows.size() != m_rows.size())
            return false;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            if (rows.at(i).rowId != m_rows.at(i).rowId)
                return false;
        }
        return true;
    }

    QList<Row> m_rows;
};
