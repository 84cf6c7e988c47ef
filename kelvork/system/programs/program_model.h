#pragma once
// The rows of the external-program list DB_Prog: name and executable of every registered program.

#include "program_store.h"

#include <QAbstractTableModel>

#include <vector>

namespace kelvork::programs {

class ProgramModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        ColName,
        ColPath,
        ColumnCount
    };

    explicit ProgramModel(QObject* parent = nullptr);

    void setPrograms(std::vector<OutProgRow> rows);
    const OutProgRow& at(int row) const { return rows_.at(std::size_t(row)); }
    // The row of program `progid`; -1 when it is not listed.
    int rowOf(int progid) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;

private:
    std::vector<OutProgRow> rows_;
    QString captions_[ColumnCount] = {QStringLiteral("名称"), QStringLiteral("可执行程序")};
};

} // namespace kelvork::programs
