#pragma once
// The rows a report prints, read by column name. Two sources: a model (what a grid shows) and a
// function over the caller's own rows (the calculation's working tables are plain structs in
// vectors and are printed without copying them).
//
//   ModelRowSource rows(*grid->model(), grid->property("columnNames").toStringList());
//   FunctionRowSource rows({"Uname", "Ucode"}, int(stats.size()), [&](int r, int c) -> QVariant {
//       return c == 0 ? QVariant(stats[r].name) : QVariant(stats[r].code);
//   });
//
// A report reads its rows while it is laid out and again whenever a page is painted: the source
// and what it reads must outlive the ReportDocument and keep the same rows meanwhile.

#include <QAbstractItemModel>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace kelvork::report {

class RowSource {
public:
    virtual ~RowSource() = default;
    virtual int rowCount() const = 0;
    // The column called `name` (compared without regard to case), or -1.
    virtual int columnIndex(const QString& name) const = 0;
    virtual QVariant value(int row, int column) const = 0;
};

// The rows of a table model, each column named by `columnNames` (one per model column, in model
// order) or, when that list is empty, by the model's horizontal header texts. Values are read in
// `role` (the text the grid shows, by default). A model that fetches lazily is fetched completely.
class ModelRowSource : public RowSource {
public:
    explicit ModelRowSource(QAbstractItemModel& model, QStringList columnNames = {},
                            int role = Qt::DisplayRole);
    int rowCount() const override;
    int columnIndex(const QString& name) const override;
    QVariant value(int row, int column) const override;

private:
    const QAbstractItemModel& model_;
    QStringList columnNames_;
    int role_;
};

// Rows answered by a function of (row, column) over `columnNames`.
class FunctionRowSource : public RowSource {
public:
    using Reader = std::function<QVariant(int row, int column)>;
    FunctionRowSource(QStringList columnNames, int rowCount, Reader reader);
    int rowCount() const override { return rowCount_; }
    int columnIndex(const QString& name) const override;
    QVariant value(int row, int column) const override { return reader_(row, column); }

private:
    QStringList columnNames_;
    int rowCount_;
    Reader reader_;
};

} // namespace kelvork::report
