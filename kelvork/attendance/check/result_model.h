#pragma once
// A result grid's model: a view over one working table of the run, row for row, without copying
// it. Each column reads one field of the table's row; a filter chooses which rows are shown, in
// the table's order. The table must outlive the model; call reload() whenever it gained or lost
// rows (a run, a saved deletion) and refresh() when values of its rows changed.
//
//   ResultTableModel model(recordColumns(tables, texts), [&] { return tables.MemRecord2.rows.size(); });
//   model.setFilter([&](std::size_t i) { return filter.Accepts(tables.MemRecord2.rows[i]); });
//   std::size_t row = model.tableRow(grid->currentSourceRow());

#include <QAbstractTableModel>
#include <QColor>
#include <QStringList>

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

namespace kelvork::check {

// The value as kelvork-calc writes it (texts as they are, yes/no 1/0, numbers shortest).
inline constexpr int kFieldTextRole = Qt::UserRole + 1;
// The value a header click sorts by: numbers as numbers, texts as texts.
inline constexpr int kSortRole = Qt::UserRole + 2;

struct ResultColumn {
    QString name;    // the column's name in the language files ("DB_RecColumn1")
    QString field;   // the working table's field, as kelvork-calc names it
    QString caption; // the built-in caption
    int width = 80;
    // The field of table row `row`: a QString, a double, an int or a bool.
    std::function<QVariant(std::size_t row)> value;
    // For a text field, the same text as stored (UTF-8): sorting compares these, without copies.
    std::function<std::string_view(std::size_t row)> text;
    // The cell's background, or an invalid colour for none.
    std::function<QColor(std::size_t row)> background;
};

class ResultTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    ResultTableModel(std::vector<ResultColumn> columns, std::function<std::size_t()> tableSize,
                     QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;

    // Orders the shown rows by `column` (numbers as numbers, texts by their characters; rows
    // alike keep the table's order); the order stays through later reloads. -1: the table's order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // Shows only the table rows `accepts` is true for (all rows when empty), and reloads.
    void setFilter(std::function<bool(std::size_t row)> accepts);
    // The table gained or lost rows: the shown rows are chosen again.
    void reload();
    // Values of shown rows changed.
    void refresh();

    const std::vector<ResultColumn>& columns() const { return columns_; }
    QStringList columnNames() const;
    // The table row of model row `row`.
    std::size_t tableRow(int row) const { return shown_[static_cast<std::size_t>(row)]; }

    // A value as the grid shows it: yes/no as "True"/"False", numbers in their shortest form.
    static QString displayText(const QVariant& value);
    // A value as kelvork-calc writes it.
    static QString fieldText(const QVariant& value);

private:
    std::vector<ResultColumn> columns_;
    std::function<std::size_t()> tableSize_;
    std::function<bool(std::size_t)> accepts_;
    std::vector<std::size_t> shown_;
    int sortColumn_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    void orderShownRows();
    QStringList captions_;
};

} // namespace kelvork::check
