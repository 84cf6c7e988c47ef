// The report layer without a window: templates and variables, values and sums, groups, page breaks
// and fitting texts into their columns.
#include "fitted_text.h"
#include "page_content.h"
#include "report_document.h"
#include "report_fonts.h"
#include "report_values.h"
#include "sample_report.h"

#include <QFontMetricsF>
#include <QStandardItemModel>
#include <gtest/gtest.h>

using namespace kelvork::report;
using namespace kelvork::report::testing;

TEST(ReportVariables, NamesAreFilledInWithoutRegardToCaseAndUnknownOnesGiveNothing)
{
    // Names set in different cases go into one table keyed by lower case, so any spelling finds
    // them.
    VariableTable vars;
    vars.set(QStringLiteral("Cell1"), QStringLiteral("制表：Admin"));
    vars.set(QStringLiteral("CELL100"), QStringLiteral("Acme [Cell1]"));
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"[Cell1]", "制表：Admin"},
        {"[cell1]/[CELL1]", "制表：Admin/制表：Admin"},
        {"<[Cell7]>", "<>"},           // nobody knows Cell7
        {"[Cell100]", "Acme [Cell1]"}, // a value is not expanded again
        {"[not a name] a[b ]", "[not a name] a[b ]"},
        {"[Cell1", "[Cell1"},
        {"[]", "[]"},
    };
    // Each case gets its own lookup from the same table. "[Cell100]" shows that a value containing
    // a placeholder prints unchanged, and "[not a name]" stops at the blank, so it stays as
    // written.
    for (const auto& c : cases)
        EXPECT_EQ(expandTemplate(QString::fromUtf8(c.text), vars.lookup()), QString::fromUtf8(c.expected))
            << c.text;
    // An empty lookup still removes the placeholder and leaves only the surrounding text.
    EXPECT_EQ(expandTemplate(QStringLiteral("a[Cell1]b"), {}), QStringLiteral("ab"));
}

TEST(ReportValues, NumbersDatesAndSuffixes)
{
    const Field plain {};
    const Field twoDecimals {.decimals = 2};
    const Field percent {.decimals = 0, .suffix = QStringLiteral("%")};
    // A field without decimals prints the shortest form: 5.5 stays 5.5, and 16.0 becomes "16".
    EXPECT_EQ(fieldText(plain, 5.5), QStringLiteral("5.5"));
    EXPECT_EQ(fieldText(plain, 16.0), QStringLiteral("16"));
    // Two decimals round 8.125 to "8.13", and zero decimals round 62.5 to 63 before the '%' is
    // added.
    EXPECT_EQ(fieldText(twoDecimals, 8.125), QStringLiteral("8.13"));
    EXPECT_EQ(fieldText(percent, 62.5), QStringLiteral("63%"));
    EXPECT_EQ(fieldText(percent, QVariant()), QString());
    // An empty text counts as empty, so no suffix follows it.
    EXPECT_EQ(fieldText(percent, QString()), QString()); // no suffix after nothing
    // A date-time prints its date and time joined by a blank.
    EXPECT_EQ(fieldText(plain, QDateTime(QDate(2024, 1, 31), QTime(8, 1, 2))),
              QStringLiteral("2024-01-31 08:01:02"));
    EXPECT_EQ(fieldText(plain, QStringLiteral("00123")), QStringLiteral("00123")); // texts stay texts

    const Field sum {.summary = Summary::Sum};
    // 0.1 + 0.2 is not exactly 0.3 as a double, yet the summary still prints "0.3".
    EXPECT_EQ(summaryText(sum, 0.1 + 0.2, 2), QStringLiteral("0.3"));
    const Field average {.decimals = 0, .suffix = QStringLiteral("%"), .summary = Summary::Average};
    // An average over zero rows prints nothing instead of dividing by zero.
    EXPECT_EQ(summaryText(average, 0, 0), QString()); // no rows: no average
    // Surrounding blanks are ignored, and a text that is not a number adds 0.
    EXPECT_EQ(numericValue(QStringLiteral(" 7.5 ")), 7.5);
    EXPECT_EQ(numericValue(QStringLiteral("n/a")), 0.0);
}

TEST(ReportLayout, GroupsCarryTheirSumsAveragesAndCountsAndTheTotalLineAllRows)
{
    const auto employees = sampleEmployees();
    const FunctionRowSource rows = sampleRows(employees);
    const VariableTable vars = sampleVariables();
    const ReportDocument doc(sampleDefinition(), rows, vars.lookup());
    const ReportLayout& layout = doc.layout();

    // The title comes out of its template with the variables filled in.
    EXPECT_EQ(layout.title(), QStringLiteral("Acme 员工考勤统计总表"));
    EXPECT_EQ(layout.captions(), (QStringList {"姓名", "工号", "应到(小时)", "迟到(次)", "出勤率", "备注"}));
    EXPECT_TRUE(layout.unknownColumns().isEmpty());

    EXPECT_EQ(layout.groupHeader(0), QStringLiteral("部门：  研发部"));
    EXPECT_EQ(layout.groupHeader(1), QStringLiteral("部门：  Sales"));
    EXPECT_EQ(layout.groupHeader(2), QStringLiteral("部门：  人事部"));
    const struct {
        int group;
        const char* caption;
        QStringList cells;
    } footers[] = {
        {0, "小计 3", {"", "", "344.75", "3", "97%", ""}}, // (98.6 + 91.2 + 100) / 3 = 96.6
        {1, "小计 2", {"", "", "120.50", "8", "63%", ""}},
        {2, "小计 1", {"", "", "40.00", "0", "100%", ""}},
    };
    // Each footer has one cell per field, with empty cells for fields without a summary, and its
    // caption carries the group's row count.
    for (const auto& f : footers) {
        EXPECT_EQ(layout.groupFooter(f.group).caption, QString::fromUtf8(f.caption));
        EXPECT_EQ(layout.groupFooter(f.group).cells, f.cells) << f.group;
    }
    EXPECT_EQ(layout.total().caption, QStringLiteral("合计"));
    // The total covers every row: 344.75 + 120.50 + 40.00 = 505.25, and 3 + 8 + 0 = 11.
    EXPECT_EQ(layout.total().cells, (QStringList {"", "", "505.25", "11", "86%", ""}));

    // One page: title, subtitle, captions, then header, rows and footer of each group, the total.
    ASSERT_EQ(doc.pageCount(), 1);
    // Band kinds as digits: 0 title, 1 subtitle, 2 captions, 3 group header, 4 detail, 5 group
    // footer, 6 total. For example "3445" is a group with two rows.
    QString kinds;
    for (const Band& b : layout.bands(0))
        kinds += QString::number(int(b.kind));
    EXPECT_EQ(kinds,
              QStringLiteral("012") +
                  "3444"
                  "5"
                  "3445"
                  "345"
                  "6");

    // The page shows the variables, the page number and the time the report was made.
    const QDateTime madeAt(QDate(2024, 2, 1), QTime(9, 30, 5));
    // Passing the creation time fixes the printed timestamp, so the exact "打印时间" text can be
    // matched.
    const ReportDocument stamped(sampleDefinition(), rows, vars.lookup(), madeAt);
    const QString text = stamped.pageText(0);
    for (const char* expected : {"2024-01-01 至 2024-01-31", "制表：Admin", "第 1 页 / 共 1 页",
                                 "打印时间：2024-02-01 09:30:05", "Alexandra Johnson-Smith", "505.25"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
}

TEST(ReportLayout, AColumnTheRowsLackIsReportedAndPrintsEmpty)
{
    const auto employees = sampleEmployees();
    const FunctionRowSource rows = sampleRows(employees);
    ReportDefinition def = sampleDefinition();
    // One field now asks for a column the rows do not have.
    def.fields[1].column = QStringLiteral("Userid");
    // No variables are given. The missing column is listed once, and its cells print empty, so
    // 1001 appears nowhere on the page.
    const ReportDocument doc(def, rows, {});
    EXPECT_EQ(doc.layout().unknownColumns(), QStringList {"Userid"});
    EXPECT_FALSE(doc.pageText(0).contains(QStringLiteral("1001")));
}

namespace {

// The sample employees repeated: `perDept` rows in each of three departments.
std::vector<SampleEmployee> manyEmployees(int perDept)
{
    std::vector<SampleEmployee> out;
    // This makes three departments of perDept rows each. Rows with i = 0, 7, 14 … carry a remark
    // long enough to wrap.
    for (const char* dept : {"研发部", "Sales", "人事部"})
        for (int i = 0; i < perDept; ++i)
            out.push_back({QString::fromUtf8(dept), QStringLiteral("员工%1").arg(i),
                           QString::number(1000 + i), 8, 1, 90,
                           i % 7 == 0 ? QStringLiteral("一段很长的备注文字，需要在列中折行显示而不被截断")
                                      : QString()});
    return out;
}

} // namespace

TEST(ReportLayout, PagesBreakBetweenRowsAndEveryPageStartsWithTheCaptionsAndItsGroup)
{
    // Both orientations must keep the same paging rules.
    for (const auto orientation : {QPageLayout::Portrait, QPageLayout::Landscape}) {
        // 70 rows per department, 210 rows in all, which is enough for at least four pages.
        const auto employees = manyEmployees(70);
        const FunctionRowSource rows = sampleRows(employees);
        ReportDefinition def = sampleDefinition();
        def.orientation = orientation;
        const ReportDocument doc(def, rows, sampleVariables().lookup());
        const ReportLayout& layout = doc.layout();
        ASSERT_GE(doc.pageCount(), 4);
        // A middle page already shows the final page count exactly once, so the count is known
        // before any page is painted.
        EXPECT_EQ(doc.pageText(1).count(QStringLiteral("/ 共 %1 页").arg(doc.pageCount())), 1);

        int nextRow = 0;
        int footers = 0;
        for (int p = 0; p < doc.pageCount(); ++p) {
            const std::vector<Band>& bands = layout.bands(p);
            ASSERT_FALSE(bands.empty());
            size_t first = 0;
            if (p == 0) {
                EXPECT_EQ(bands[0].kind, Band::Title);
                // The first page starts with the title and one subtitle, so its captions come at
                // index 2.
                first = 2; // title and one subtitle
            }
            EXPECT_EQ(bands[first].kind, Band::Captions) << p;
            // If a detail band follows the captions directly, the page has resumed a group without
            // repeating its header.
            if (p > 0 && bands[first + 1].kind == Band::Detail)
                ADD_FAILURE() << "page " << p << " continues a group without its header";
            EXPECT_NE(bands.back().kind, Band::GroupHeader)
                << "page " << p << " ends with a lone group header";
            for (const Band& b : bands) {
                // The 0.01 allows for floating-point rounding of the band positions.
                EXPECT_LE(b.top + b.height, layout.geometry().contentBottom + 0.01);
                if (b.kind == Band::Detail) {
                    // A detail band's index is its row number, so counting them in page order
                    // checks that each row appears once and in order.
                    EXPECT_EQ(b.index, nextRow++);
                }
                footers += b.kind == Band::GroupFooter;
            }
        }
        EXPECT_EQ(nextRow, int(employees.size())); // every row once, in order
        EXPECT_EQ(footers, 3);
        // Group 1 has 70 rows of 8 each, giving 560.00. The 210 rows give 1 each, totalling 210.
        EXPECT_EQ(layout.groupFooter(1).cells[2], QStringLiteral("560.00"));
        EXPECT_EQ(layout.total().cells[3], QStringLiteral("210"));
    }
}

TEST(ReportLayout, ChineseAndEnglishTextsFitTheirColumnsWithoutClipping)
{
    const auto employees = manyEmployees(10);
    const FunctionRowSource rows = sampleRows(employees);
    ReportDefinition def = sampleDefinition();
    def.fields[0].caption = QStringLiteral("Name of the employee as registered");
    def.fields[3].caption = QStringLiteral("Lateness (times)");
    // A width of 8 is narrower than the word "Lateness", so wrapping alone cannot fit the caption.
    def.fields[3].width = 8; // too narrow for "Lateness" at full size
    def.fields[5].caption = QStringLiteral("员工的备注与说明");
    // A title and a group header too long for one line wrap onto more.
    def.title = QStringLiteral("Monthly attendance totals of every employee, with overtime and leave, ") +
        QStringLiteral("员工考勤统计总表（含加班、请假、公出）");
    def.grouping->headerCaption =
        QStringLiteral("Department, as registered in the personnel records of the company: ").repeated(3);
    const ReportDocument doc(def, rows, {});
    // Wrapped captions make the caption row taller than one line of the bold table font.
    EXPECT_GT(doc.layout().captionsHeight(), rowHeightFor(doc.layout().geometry().tableBold, 1));

    int wrapped = 0;
    int shrunk = 0;
    for (int p = 0; p < doc.pageCount(); ++p) {
        const PageContent content = buildPageContent(doc.layout(), doc.definition(), rows, p);
        for (const PageTextItem& item : content.texts) {
            // A one-line text must fit its width within 0.5 px, and every text, wrapped or not,
            // must fit its height.
            if (item.fit.lines == 1) {
                EXPECT_LE(QFontMetricsF(item.fit.font).horizontalAdvance(item.text), item.rect.width() + 0.5)
                    << item.text.toStdString();
            } else {
                ++wrapped;
            }
            EXPECT_LE(linesHeight(item.fit.font, item.fit.lines), item.rect.height() + 0.5)
                << item.text.toStdString();
            // Counts each appearance of the narrow caption drawn at a pixel size below the bold
            // table font.
            shrunk += item.fit.font.pixelSize() < doc.layout().geometry().tableBold.pixelSize() &&
                item.text == QStringLiteral("Lateness (times)");
        }
    }
    EXPECT_GT(wrapped, 0); // the long remark and the long captions wrap
    EXPECT_GE(shrunk, 1);  // "Lateness" alone is wider than its column: the caption shrinks
}

TEST(ReportLayout, CaptionsBreakBetweenWordsAndBeforeABracketBeforeAnywhereElse)
{
    const QFont font = reportFont(90, true);
    const QFontMetricsF metrics(font);
    const QChar br(QChar::LineSeparator);
    const struct {
        QString caption;
        QString widest; // the column is as wide as this piece
        QString broken;
    } cases[] = {
        {QStringLiteral("应到(小时)"), QStringLiteral("(小时)"),
         QStringLiteral("应到") + br + QStringLiteral("(小时)")},
        {QStringLiteral("Late (times)"), QStringLiteral("(times)"),
         QStringLiteral("Late") + br + QStringLiteral("(times)")},
        {QStringLiteral("Days of leave"), QStringLiteral("Days of"),
         QStringLiteral("Days of") + br + QStringLiteral("leave")},
    };
    for (const auto& c : cases) {
        // The column is one unit wider than the widest piece, so two lines fit at full size. The
        // caption must break at the blank or before '(', never inside a word, and must not shrink.
        const FittedText fit = fitCaptionText(c.caption, font, metrics.horizontalAdvance(c.widest) + 1);
        EXPECT_EQ(fit.lines, 2) << c.caption.toStdString();
        EXPECT_EQ(fit.broken, c.broken) << c.caption.toStdString();
        EXPECT_EQ(fit.font.pixelSize(), 90) << c.caption.toStdString(); // wrapped, not shrunk
    }
}

TEST(ReportLayout, AModelIsPrintedByItsHeaderNamesOrByTheNamesGiven)
{
    QStandardItemModel model(0, 2);
    model.setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Hours")});
    for (const auto& [name, hours] : {std::pair {"张三", "7.5"}, {"李四", "8"}})
        model.appendRow(
            {new QStandardItem(QString::fromUtf8(name)), new QStandardItem(QString::fromUtf8(hours))});

    ReportDefinition def;
    def.fields = {{.column = QStringLiteral("name")},
                  {.column = QStringLiteral("HOURS"), .summary = Summary::Sum}};
    // With no names given, the header texts name the columns, and "name" and "HOURS" still match
    // them regardless of case.
    const ModelRowSource byHeader(model);
    const ReportDocument doc(def, byHeader, {});
    EXPECT_TRUE(doc.layout().unknownColumns().isEmpty());
    // The display texts "7.5" and "8" are read as numbers and summed to 15.5.
    EXPECT_EQ(doc.layout().total().cells, (QStringList {"", "15.5"})); // the grid's texts summed
    EXPECT_TRUE(doc.pageText(0).contains(QStringLiteral("李四")));

    def.fields[0].column = QStringLiteral("Uname");
    def.fields[1].column = QStringLiteral("Worktime");
    // Given names replace the header texts, one per model column in model order.
    const ModelRowSource byName(model, {QStringLiteral("Uname"), QStringLiteral("Worktime")});
    const ReportDocument named(def, byName, {});
    EXPECT_TRUE(named.layout().unknownColumns().isEmpty());
    EXPECT_EQ(named.layout().total().cells, (QStringList {"", "15.5"}));
}
