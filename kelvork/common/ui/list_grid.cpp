/*
 * Wraps a QTableView around its own QSortFilterProxyModel, so a header click sorts only the view
 * while callers work in rows of the source model, mapped through the proxy. Each column's width,
 * visual place and visibility go to the grid-layout settings under keys built from the list name
 * and the column name, and restoreLayout reads them back whenever a list name or a source model is
 * set. The restoring_ flag keeps the header signals fired during that replay from writing
 * half-restored values back. The context menu is rebuilt from the grid's current state on each
 * right-click.
 */
#include "list_grid.h"

#include "apply_texts.h"
#include "column_visibility.h"
#include "list_export.h"
#include "texts.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QSettings>
#include <QSortFilterProxyModel>

#include <algorithm>

namespace kelvork::ui {

namespace {

// Builds the settings key of one value of a column: for list "UserInfo", column "DB_UserColumn7"
// and value "Width" the path reduces to "UserInfo/Columns/DB_UserColumn7/Width".
QString columnKey(const QString& listName, const QString& columnName, const char* value)
{
    return gridLayoutKey(columnRegistryPath(listName, columnName)) + QLatin1Char('/') + QLatin1String(value);
}

} // namespace

ListGrid::ListGrid(QWidget* parent)
    : QTableView(parent)
    , proxy_(new QSortFilterProxyModel(this))
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
    horizontalHeader()->setSectionsMovable(true);
    // Rows stay in the model's order until the operator clicks a header.
    horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    setSortingEnabled(true);
    QTableView::setModel(proxy_);

    // A width change, including the operator dragging a header edge, is stored at once for that
    // column; a move stores every column's place, because one move shifts the visual index of the
    // columns between the old and new spots.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int column) { keepColumn(column); });
    connect(horizontalHeader(), &QHeaderView::sectionMoved, this, [this] { keepLayout(); });
}

void ListGrid::setSourceModel(QAbstractItemModel* model)
{
    proxy_->setSourceModel(model);
    // Resetting the indicator makes a newly set model start in its own row order rather than under
    // an earlier sort, before the kept layout is applied.
    horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    restoreLayout();
}

QAbstractItemModel* ListGrid::sourceModel() const { return proxy_->sourceModel(); }

void ListGrid::setSortRole(int role) { proxy_->setSortRole(role); }

void ListGrid::setListName(const QString& name)
{
    listName_ = name;
    restoreLayout();
}

int ListGrid::currentSourceRow() const
{
    const QModelIndex source = proxy_->mapToSource(currentIndex());
    return source.isValid() ? source.row() : -1;
}

QList<int> ListGrid::selectedSourceRows() const
{
    QList<int> rows;
    if (!selectionModel())
        return rows;
    // selectedRows gives one proxy index per fully selected row; once mapped, the rows follow the
    // view's sort order, so they are sorted ascending for callers.
    for (const QModelIndex& index : selectionModel()->selectedRows())
        rows << proxy_->mapToSource(index).row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

void ListGrid::setCurrentSourceRow(int row)
{
    QAbstractItemModel* model = sourceModel();
    if (!model || row < 0 || row >= model->rowCount())
        return;
    // The current cell goes into the first shown column; the loop stops at the last column even if
    // it is hidden, so with columns 0 and 1 of 3 hidden it picks 2.
    int column = 0;
    while (column < model->columnCount() - 1 && isColumnHidden(column))
        ++column;
    const QModelIndex index = proxy_->mapFromSource(model->index(row, column));
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

QString ListGrid::columnName(int column) const
{
    // An empty or missing entry in the property falls back to the object name: for a grid named
    // DB_User, column 0 is DB_UserColumn1.
    const QStringList names = property(texts::kColumnNamesProperty).toStringList();
    if (column >= 0 && column < names.size() && !names[column].isEmpty())
        return names[column];
    return objectName() + QStringLiteral("Column") + QString::number(column + 1);
}

void ListGrid::setColumnShown(int column, bool shown)
{
    setColumnHidden(column, !shown);
    if (!listName_.isEmpty())
        setColumnVisible(columnRegistryPath(listName_, columnName(column)), shown);
}

void ListGrid::showAllColumns()
{
    for (int column = 0; column < proxy_->columnCount(); ++column)
        setColumnShown(column, true);
}

void ListGrid::keepColumn(int column) const
{
    if (listName_.isEmpty() || restoring_ || isColumnHidden(column))
        return; // a hidden column reports width 0: its own width stays kept
    gridLayoutSettings().setValue(columnKey(listName_, columnName(column), "Width"), columnWidth(column));
}

void ListGrid::keepLayout() const
{
    if (listName_.isEmpty() || restoring_)
        return;
    for (int column = 0; column < proxy_->columnCount(); ++column)
        gridLayoutSettings().setValue(columnKey(listName_, columnName(column), "Position"),
                                      horizontalHeader()->visualIndex(column));
}

void ListGrid::restoreLayout()
{
    if (listName_.isEmpty() || !sourceModel())
        return;
    // setColumnWidth, setColumnHidden and moveSection below fire the header signals, and without
    // this flag keepColumn and keepLayout would store the partly restored layout over the kept
    // one.
    restoring_ = true;
    QSettings& settings = gridLayoutSettings();
    QList<std::pair<int, int>> places; // kept position, column
    for (int column = 0; column < proxy_->columnCount(); ++column) {
        const QString name = columnName(column);
        setColumnHidden(column, !columnVisible(columnRegistryPath(listName_, name)));
        bool ok = false;
        const int width = settings.value(columnKey(listName_, name, "Width")).toInt(&ok);
        if (ok && width > 0)
            setColumnWidth(column, width);
        const int place = settings.value(columnKey(listName_, name, "Position")).toInt(&ok);
        if (ok)
            places.append({place, column});
    }
    // Placing the columns in the order of their kept positions puts each where it was.
    std::sort(places.begin(), places.end());
    for (const auto& [place, column] : places) {
        // Positions are clamped to the current columns so a place kept for a wider model still
        // lands in the view. Example: kept places 2, 0, 1 for columns 0, 1, 2 sort to (0,1),
        // (1,2), (2,0); column 1 moves to 0, then column 2 to 1, which leaves column 0 at 2.
        const int target = std::clamp(place, 0, proxy_->columnCount() - 1);
        horizontalHeader()->moveSection(horizontalHeader()->visualIndex(column), target);
    }
    restoring_ = false;
}

QMenu* ListGrid::createContextMenu()
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("GridMenu"));
    auto add = [menu](QMenu* into, const char* name, const QString& text) {
        QAction* action = into->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        action->setParent(menu);
        return action;
    };
    const bool rows = sourceModel() && sourceModel()->rowCount() > 0;
    // Select all and clear selection appear only when several rows can be chosen; in
    // SingleSelection mode, as RecordEditor sets it, they are left out.
    if (selectionMode() == QAbstractItemView::ExtendedSelection ||
        selectionMode() == QAbstractItemView::MultiSelection) {
        QAction* all = add(menu, "GridSelectAll",
                           texts::resource(QStringLiteral("GridSelectAll"), QStringLiteral("全选")));
        all->setEnabled(rows);
        connect(all, &QAction::triggered, this, &QTableView::selectAll);
        QAction* none =
            add(menu, "GridClearSelection",
                texts::resource(QStringLiteral("GridClearSelection"), QStringLiteral("取消选择")));
        none->setEnabled(rows);
        connect(none, &QAction::triggered, this, &QTableView::clearSelection);
        menu->addSeparator();
    }
    QAction* exporting =
        add(menu, "GridExport", texts::resource(QStringLiteral("GridExport"), QStringLiteral("导出...")));
    exporting->setEnabled(rows);
    connect(exporting, &QAction::triggered, this, [this] { exportList(this, this); });
    menu->addSeparator();

    QMenu* columns = menu->addMenu(texts::resource(QStringLiteral("GridColumns"), QStringLiteral("显示列")));
    columns->setObjectName(QStringLiteral("GridColumns"));
    for (int column = 0; column < proxy_->columnCount(); ++column) {
        const QString caption = proxy_->headerData(column, Qt::Horizontal).toString();
        QAction* item = columns->addAction(caption.isEmpty() ? columnName(column) : caption);
        item->setObjectName(columnName(column));
        item->setCheckable(true);
        item->setChecked(!isColumnHidden(column));
        connect(item, &QAction::toggled, this, [this, column](bool shown) { setColumnShown(column, shown); });
    }
    QAction* all = add(menu, "GridShowAllColumns",
                       texts::resource(QStringLiteral("GridShowAllColumns"), QStringLiteral("显示所有列")));
    connect(all, &QAction::triggered, this, &ListGrid::showAllColumns);
    return menu;
}

void ListGrid::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createContextMenu();
    // The menu is made anew for each right-click and deletes itself once closed, so popup can
    // return at once.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

} // namespace kelvork::ui
