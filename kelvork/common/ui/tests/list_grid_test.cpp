// The list grid: header sorting with rows still named by their source row, the context menu's
// selection and column items, and the column layout kept per list.
#include "column_visibility.h"
#include "list_grid.h"
#include "named_widgets.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QSettings>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

using namespace kelvork::ui;

namespace {

// Each test points QSettings' native user scope at its own temporary folder and drops any stored
// "TestList" layout, so kept column layouts neither leak between tests nor touch the real user
// settings.
class ListGridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path());
        gridLayoutSettings().remove("TestList");
        model_.setHorizontalHeaderLabels({"姓名", "编号", "部门"});
        // Numbers are stored out of order (3, 1, 2) so sorting column 1 visibly reorders the rows.
        const char* rows[][3] = {{"王", "3", "A"}, {"李", "1", "B"}, {"张", "2", "C"}};
        for (const auto& r : rows)
            model_.appendRow({new QStandardItem(r[0]), new QStandardItem(r[1]), new QStandardItem(r[2])});
    }
    void TearDown() override { gridLayoutSettings().remove("TestList"); }

    // An empty listName leaves the grid unnamed, which the last test relies on to show that
    // nothing is kept.
    std::unique_ptr<ListGrid> grid(const QString& listName = {})
    {
        auto g = std::make_unique<ListGrid>();
        g->setObjectName("DB_Test");
        g->setSourceModel(&model_);
        if (!listName.isEmpty())
            g->setListName(listName);
        return g;
    }
    // Looked up by object name, so a missing menu item yields nullptr.
    static QAction* action(QMenu* menu, const char* name) { return menu->findChild<QAction*>(name); }

    QTemporaryDir dir_;
    QStandardItemModel model_;
};

TEST_F(ListGridTest, SortsByTheClickedHeaderAndKeepsNamingSourceRows)
{
    auto g = grid();
    EXPECT_EQ(g->model()->index(0, 1).data().toString(), "3") << "the model's own order at first";
    // Setting the indicator stands in for a header click and must itself sort the view.
    g->horizontalHeader()->setSortIndicator(1, Qt::AscendingOrder); // a header click
    EXPECT_EQ(g->model()->index(0, 1).data().toString(), "1");
    // Source row 0 holds 3, the largest number, so after the ascending sort it shows at view row
    // 2.
    g->setCurrentSourceRow(0); // 王, now shown last
    EXPECT_EQ(g->currentIndex().row(), 2);
    EXPECT_EQ(g->currentSourceRow(), 0);
    g->horizontalHeader()->setSortIndicator(1, Qt::DescendingOrder);
    // After resorting descending the same record moves to view row 0, yet currentSourceRow still
    // reports 0.
    EXPECT_EQ(g->currentSourceRow(), 0) << "the current row follows its record";
}

TEST_F(ListGridTest, MenuSelectsAllAndClearsTheSelection)
{
    auto g = grid();
    std::unique_ptr<QMenu> menu(g->createContextMenu());
    EXPECT_EQ(menu->objectName(), "GridMenu");
    ASSERT_NE(action(menu.get(), "GridExport"), nullptr);
    EXPECT_TRUE(action(menu.get(), "GridExport")->isEnabled());
    action(menu.get(), "GridSelectAll")->trigger();
    EXPECT_EQ(g->selectedSourceRows(), QList<int>({0, 1, 2}));
    action(menu.get(), "GridClearSelection")->trigger();
    EXPECT_TRUE(g->selectedSourceRows().isEmpty());

    // A list where one row is chosen at a time offers no selection items.
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    std::unique_ptr<QMenu> single(g->createContextMenu());
    // SingleSelection drops the select-all item from a freshly built menu.
    EXPECT_EQ(action(single.get(), "GridSelectAll"), nullptr);

    QStandardItemModel empty;
    g->setSourceModel(&empty);
    std::unique_ptr<QMenu> none(g->createContextMenu());
    // With an empty source model the export item still exists but is disabled.
    EXPECT_FALSE(action(none.get(), "GridExport")->isEnabled()) << "nothing to export";
}

TEST_F(ListGridTest, ColumnItemsHideAndShowColumns)
{
    auto g = grid();
    // Only column 0 is named by the property; the others fall back to the grid's object name plus
    // "Column" and a 1-based number, so column 2 (部门) becomes DB_TestColumn3.
    g->setProperty("columnNames", QStringList {"DB_TestName"}); // the rest by number
    std::unique_ptr<QMenu> menu(g->createContextMenu());
    QAction* name = action(menu.get(), "DB_TestName");
    QAction* dept = action(menu.get(), "DB_TestColumn3");
    ASSERT_TRUE(name && dept);
    EXPECT_EQ(name->text(), "姓名");
    EXPECT_TRUE(name->isChecked());
    name->trigger();
    dept->trigger();
    EXPECT_TRUE(g->isColumnHidden(0) && g->isColumnHidden(2));
    // A freshly built menu reads the current hidden state, so the name item now comes back
    // unchecked.
    std::unique_ptr<QMenu> again(g->createContextMenu());
    EXPECT_FALSE(action(again.get(), "DB_TestName")->isChecked());
    action(again.get(), "GridShowAllColumns")->trigger();
    EXPECT_FALSE(g->isColumnHidden(0) || g->isColumnHidden(1) || g->isColumnHidden(2));
}

TEST_F(ListGridTest, ANamedListKeepsWidthsOrderAndVisibility)
{
    {
        auto g = grid("TestList");
        g->setColumnWidth(0, 140);
        g->horizontalHeader()->moveSection(2, 0); // 部门 first
        std::unique_ptr<QMenu> menu(g->createContextMenu());
        action(menu.get(), "DB_TestColumn2")->trigger();
    }
    // Visibility is stored as the string "0" under <list>/Columns/<column name>/Visible, and
    // columnVisible reads the same entry through columnRegistryPath.
    EXPECT_EQ(gridLayoutSettings().value("TestList/Columns/DB_TestColumn2/Visible").toString(), "0");
    EXPECT_FALSE(columnVisible(columnRegistryPath("TestList", "DB_TestColumn2")));

    auto g = grid();
    // The width set before setListName is overridden by the stored 140, so naming the list applies
    // the kept layout over the designed one.
    g->setColumnWidth(0, 60); // the designed width, then the kept layout over it
    g->setListName("TestList");
    EXPECT_EQ(g->columnWidth(0), 140);
    EXPECT_TRUE(g->isColumnHidden(1));
    // Moving logical section 2 to visual 0 pushed column 0 to visual 1, and that order is
    // restored.
    EXPECT_EQ(g->horizontalHeader()->visualIndex(2), 0);
    EXPECT_EQ(g->horizontalHeader()->visualIndex(0), 1);

    // A list without a name keeps nothing.
    auto plain = grid();
    EXPECT_FALSE(plain->isColumnHidden(1));
    plain->setColumnWidth(0, 99);
    // Column 0 is stored as DB_TestColumn1; the unnamed grid's width of 99 leaves the stored 140
    // in place.
    EXPECT_EQ(gridLayoutSettings().value("TestList/Columns/DB_TestColumn1/Width").toInt(), 140);
}

} // namespace
