#pragma once
// The list grid every list screen shows its rows in: a table view over a model, sorted by a click
// on a column header, rows chosen one or many at a time, and a context menu with "select all",
// "clear selection", the list export, one check item per column and "show all columns". A list
// with a name keeps its column layout (widths, order, visibility) per user in the grid-layout
// settings (column_visibility.h), under the list's name; a list without a name keeps nothing.
//
//   auto* grid = named<ListGrid>(this, "DB_User");
//   grid->setSourceModel(model);            // the grid sorts through its own proxy
//   grid->setColumnWidth(0, 84);            // the designed widths ...
//   grid->setListName("UserInfo");          // ... then the kept layout over them
//   int row = grid->currentSourceRow();     // rows of `model`, whatever the sort order
//
// Columns are named as the language files name them: the view's property "columnNames"
// (texts::kColumnNamesProperty), else the grid's name + "Column" + (column number from 1).

#include <QList>
#include <QString>
#include <QTableView>

class QMenu;
class QSortFilterProxyModel;

namespace kelvork::ui {

class ListGrid : public QTableView {
    Q_OBJECT
public:
    explicit ListGrid(QWidget* parent = nullptr);

    // Shows `model` (not owned; it must outlive the grid) through the grid's sorting proxy, in the
    // model's own row order until a header is clicked.
    void setSourceModel(QAbstractItemModel* model);
    QAbstractItemModel* sourceModel() const;
    // The model role a header click sorts by (Qt::DisplayRole unless set): a model can sort a
    // column by a value other than its text, numbers numerically say.
    void setSortRole(int role);

    // Names the list and applies the layout kept under that name; later changes of a column's
    // width, place or visibility are kept at once.
    void setListName(const QString& name);
    const QString& listName() const { return listName_; }

    // Rows of the source model: the current one (-1 when none), the chosen ones in ascending order.
    int currentSourceRow() const;
    QList<int> selectedSourceRows() const;
    // Makes source row `row` current and the only chosen one; nothing when it does not exist.
    void setCurrentSourceRow(int row);

    // The name of model column `column` (see above).
    QString columnName(int column) const;

    // Shows every column again (and keeps that).
    void showAllColumns();

    // The context menu "GridMenu" as it stands now, with the actions "GridSelectAll",
    // "GridClearSelection" (both only when several rows may be chosen), "GridExport", the submenu
    // "GridColumns" with one check action per column (named after the column) and
    // "GridShowAllColumns". The caller owns it; right-clicking the grid shows it.
    QMenu* createContextMenu();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void setColumnShown(int column, bool shown);
    void keepColumn(int column) const;
    void keepLayout() const;
    void restoreLayout();

    QSortFilterProxyModel* proxy_;
    QString listName_;
    bool restoring_ = false;
};

} // namespace kelvork::ui
