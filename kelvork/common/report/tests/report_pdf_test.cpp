// Reports written to PDF without a window: the file's text, read back with pdftotext, holds the
// fields, sums and variables as drawn, Chinese characters as themselves and every digit.
#include "pdf_text.h"
#include "report_document.h"
#include "sample_report.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kelvork::report;
using namespace kelvork::report::testing;

namespace {

// The characters of the radical blocks that look like common Chinese characters (⼯ for 工, ⻔ for 门).
bool hasRadicals(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() >= 0x2E80 && c.unicode() <= 0x2FDF)
            return true;
    return false;
}

} // namespace

TEST(ReportPdf, TextReadsBackAsDrawnWithFieldsSumsVariablesAndPageNumbers)
{
    QTemporaryDir dir;
    auto employees = sampleEmployees();
    // Enough rows for a second page.
    for (int i = 0; i < 60; ++i)
        employees.push_back({QStringLiteral("人事部"),
                             QStringLiteral("员工%1").arg(i),
                             QString::number(4000 + i),
                             7.5,
                             0,
                             100,
                             {}});
    const FunctionRowSource rows = sampleRows(employees);
    const ReportDocument doc(sampleDefinition(), rows, sampleVariables().lookup(),
                             QDateTime(QDate(2024, 2, 1), QTime(9, 30, 5)));
    ASSERT_EQ(doc.pageCount(), 2);

    const QString path = dir.filePath(QStringLiteral("统计 report.pdf"));
    QString error;
    ASSERT_TRUE(doc.writePdf(path, &error)) << error.toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
              QStringList {"统计 report.pdf"}); // no scratch file left

    // pdftotext leaves out the blanks between Chinese characters and digits ("第1页/共2页"):
    // blanks are compared apart from the characters.
    const QString text = withoutBlanks(pdfText(path));
    for (const char* expected : {"Acme 员工考勤统计总表",
                                 "2024-01-01 至 2024-01-31",
                                 "姓名",
                                 "工号",
                                 "应到(小时)",
                                 "迟到(次)",
                                 "出勤率",
                                 "部门：",
                                 "研发部",
                                 "人事部",
                                 "Sales",
                                 "张三",
                                 "王五",
                                 "Alexandra Johnson-Smith",
                                 "20240131",
                                 "1001",
                                 "176.50",
                                 "8.25",
                                 "99%",
                                 "344.75",
                                 "小计 3",
                                 "120.50",
                                 "63%",
                                 "合计",
                                 "工号日期人员门",
                                 "员工59",
                                 "4059",
                                 "制表：Admin",
                                 "第 1 页 / 共 2 页",
                                 "第 2 页 / 共 2 页",
                                 "打印时间：2024-02-01 09:30:05"})
        EXPECT_TRUE(text.contains(withoutBlanks(QString::fromUtf8(expected)))) << expected;
    EXPECT_TRUE(pdfText(path).contains(QStringLiteral("Alexandra Johnson-Smith")));
    EXPECT_FALSE(hasRadicals(text)) << text.toStdString();
    // Every digit drawn comes back: the codes 4000 to 4059 in full.
    for (int i = 0; i < 60; ++i)
        EXPECT_TRUE(text.contains(QString::number(4000 + i))) << i;
}

TEST(ReportPdf, AnEmptyReportStillHasItsPageAndTitle)
{
    QTemporaryDir dir;
    const std::vector<SampleEmployee> none;
    const FunctionRowSource rows = sampleRows(none);
    const ReportDocument doc(sampleDefinition(), rows, sampleVariables().lookup());
    ASSERT_EQ(doc.pageCount(), 1);
    const QString path = dir.filePath(QStringLiteral("empty.pdf"));
    ASSERT_TRUE(doc.writePdf(path));
    const QString text = pdfText(path);
    EXPECT_TRUE(text.contains(QStringLiteral("Acme 员工考勤统计总表")));
    EXPECT_TRUE(text.contains(QStringLiteral("合计")));
}

TEST(ReportPdf, AFailedWriteReportsItAndLeavesThePreviousFileAlone)
{
    QTemporaryDir dir;
    const auto employees = sampleEmployees();
    const FunctionRowSource rows = sampleRows(employees);
    const ReportDocument doc(sampleDefinition(), rows, {});

    QString error;
    EXPECT_FALSE(doc.writePdf(dir.filePath(QStringLiteral("missing/folder/out.pdf")), &error));
    EXPECT_FALSE(error.isEmpty());

    // A target that cannot be replaced (a folder of that name) keeps what it was.
    const QString target = dir.filePath(QStringLiteral("taken.pdf"));
    ASSERT_TRUE(QDir().mkdir(target));
    EXPECT_FALSE(doc.writePdf(target, &error));
    EXPECT_TRUE(QFileInfo(target).isDir());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList {}); // no scratch file left behind
}
