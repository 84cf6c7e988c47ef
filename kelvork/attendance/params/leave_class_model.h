#pragma once
// The rows of the parameter screen's list DB_Leave: every leave class, its name and a cell painted
// in its colour.

#include "parameters.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <vector>

namespace kelvork::params {

class LeaveClassModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        ColName,
        ColColor,
        ColumnCount
    };

    explicit LeaveClassModel(QObject* parent = nullptr);

    // Replaces every row.
    void setClasses(std::vector<engine::TLeaveClass> classes);
    const std::vector<engine::TLeaveClass>& classes() const { return classes_; }
    const engine::TLeaveClass& at(int row) const { return classes_.at(std::size_t(row)); }
    // The row of class `classid`; -1 when it is not listed.
    int rowOf(int classid) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // The colour cell is not highlighted with its row, so the colour always shows.
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Column captions are set from the language file.
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;

private:
    std::vector<engine::TLeaveClass> classes_;
    QStringList headers_ {QStringLiteral("名称"), QStringLiteral("颜色")};
};

} // namespace kelvork::params
