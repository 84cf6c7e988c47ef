// List printouts: a grid's visible columns in their screen order become the report's fields, the
// paper follows the width rule, and the rows are the grid's as sorted there.
#include "grid_printout.h"
#include "report_document.h"
#include "texts.h"

#include <QHeaderView>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kelvork;
using namespace kelvork::report;

// The cases trace the rule width mod 725 ≤ 290. 1000 leaves 275 and 725 leaves 0: landscape. 1015
// leaves exactly 290: landscape. 1016 leaves 291: portrait. 291 is portrait and 290 landscape. 700
// leaves 700: portrait.
TEST(GridPrintout, LandscapeWhenTheVisibleWidthIsAtMost290PastAMultipleOf725)
{
    struct Case {
        int width;
        QPageLayout::Orientation expected;
    };
    for (const Case c : {Case {1000, QPageLayout::Landscape}, Case {700, QPageLayout::Portrait},
                         Case {290, QPageLayout::Landscape}, Case {291, QPageLayout::Portrait},
                         Case {725, QPageLayout::Landscape}, Case {1015, QPageLayout::Landscape},
                         Case {1016, QPageLayout::Portrait}})
        EXPECT_EQ(listPrintoutOrientation(c.width), c.expected) << c.width;
}

TEST(GridPrintout, PrintsTheVisibleColumnsInScreenOrderOverTheRowsAsShown)
{
    QTemporaryDir dir;
    texts::configure(dir.path() + QLatin1Char('/'), 1); // built-in texts
    QStandardItemModel model(0, 4);
    model.setHorizontalHeaderLabels({"部门", "编号", "姓名", "迟到"});
    for (const auto& [dept, code, name, late] : std::vector<std::tuple<QString, QString, QString, int>> {
             {"Sales", "2", "Bob", 5}, {"Works", "1", "Ann", 12}}) {
        auto* lateItem = new QStandardItem(QString::number(late));
        // The item's right alignment carries into the field. The check below expects AlignRight
        // alone, so the vertical flag is not kept.
        lateItem->setData(int(Qt::AlignRight | Qt::AlignVCenter), Qt::TextAlignmentRole);
        model.appendRow(
            {new QStandardItem(dept), new QStandardItem(code), new QStandardItem(name), lateItem});
    }
    QSortFilterProxyModel sorted;
    sorted.setSourceModel(&model);
    // Sorting the proxy on column 1 puts code "1" (Ann) before "2" (Bob). The printout has to read
    // through the proxy to show that order.
    sorted.sort(1); // by number: Ann first
    QTableView grid;
    grid.setModel(&sorted);
    grid.setColumnWidth(0, 300);
    grid.setColumnWidth(1, 200);
    grid.setColumnWidth(2, 400);
    grid.setColumnWidth(3, 100);
    // After hiding 编号 and moving 迟到 to the front, the visible order is 迟到 100, 部门 300, 姓名 400.
    // That gives the 800 width checked below.
    grid.setColumnHidden(1, true);
    grid.horizontalHeader()->moveSection(3, 0); // 迟到 shown first

    const GridPrintout printout(grid, listPrintoutTitle(QStringLiteral("[Acme]"), ListPrintout::Totals));
    const ReportDefinition& def = printout.definition();
    ASSERT_EQ(def.fields.size(), 3u);
    EXPECT_EQ(def.fields[0].caption, QStringLiteral("迟到"));
    EXPECT_EQ(def.fields[1].caption, QStringLiteral("部门"));
    EXPECT_EQ(def.fields[2].caption, QStringLiteral("姓名"));
    EXPECT_EQ(def.fields[0].width, 100);
    EXPECT_EQ(def.fields[0].alignment, Qt::AlignRight);
    EXPECT_EQ(printout.visibleWidth(), 800);
    EXPECT_EQ(def.orientation, QPageLayout::Landscape); // 800 mod 725 = 75

    const ReportDocument doc(def, printout.rows(), printout.variables());
    // The bracketed text passed to listPrintoutTitle survives into the laid-out title unchanged.
    EXPECT_EQ(doc.layout().title(), QStringLiteral("[Acme] 考勤统计"));
    const QString text = doc.pageText(0);
    EXPECT_LT(text.indexOf(QStringLiteral("Ann")), text.indexOf(QStringLiteral("Bob")));
    EXPECT_FALSE(text.contains(QStringLiteral("编号")));

    // Showing 编号 again makes the width 1000, which leaves 275 after 725: landscape. Hiding 姓名 then
    // leaves 300 + 200 + 100 = 600, which is over 290: portrait.
    grid.setColumnHidden(1, false); // 1000 wide: still landscape; hiding 姓名 leaves 600: portrait
    grid.setColumnHidden(2, true);
    EXPECT_EQ(GridPrintout(grid, QString()).definition().orientation, QPageLayout::Portrait);
}
