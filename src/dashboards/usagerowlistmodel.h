#pragma once

#include "dashboards/usagerows.h"

#include <QAbstractListModel>

// The usage card's rows as a list for QML: roles rowId, name, timeText
// ("1 h 05 m") and fraction (0 to 1). Replaced whole by setRows. Owned by
// its UsageCardModel. Main thread only.
class UsageRowListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role { RowIdRole = Qt::UserRole + 1, NameRole, TimeTextRole, FractionRole };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QList<UsageRow> rows() const { return m_rows; }
    // Resets the model only when the rows differ.
    void setRows(const QList<UsageRow> &rows);

private:
    QList<UsageRow> m_rows;
};
