#pragma once

#include "dashboards/usagerows.h"
#include "ui/models/diffinglistmodel.h"

// The usage card's rows as a list for QML: roles rowId, name, timeText
// ("1 h 05 m") and fraction (0 to 1). Changed row by row by setRows. Owned
// by its UsageCardModel. Main thread only.
class UsageRowListModel : public DiffingListModel
{
    Q_OBJECT
public:
    enum Role { RowIdRole = Qt::UserRole + 1, NameRole, TimeTextRole, FractionRole };

    using DiffingListModel::DiffingListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QList<UsageRow> rows() const { return m_rows; }
    void setRows(const QList<UsageRow> &rows);

private:
    QList<UsageRow> m_rows;
};
