#pragma once
// The rows of the operator screen's list DB_OP: every operator, of whom the list shows the name.

#include "operator_store.h"

#include <QAbstractTableModel>
#include <QString>

#include <vector>

namespace kelvork::operators {

class OperatorModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        ColName,
        ColumnCount
    };

    explicit OperatorModel(QObject* parent = nullptr);

    // Replaces every row.
    void setOperators(std::vector<OperatorRow> rows);
    const OperatorRow& at(int row) const { return rows_.at(std::size_t(row)); }
    // The row of operator `opid`; -1 when he is not listed.
    int rowOf(int opid) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // The caption is set from the language file.
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;

private:
    std::vector<OperatorRow> rows_;
    QString nameCaption_ = QStringLiteral("姓名");
};

} // namespace kelvork::operators
