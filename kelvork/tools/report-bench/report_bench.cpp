// The report layer's speed budgets, on a totals report of the calculation's shape (16 figures per
// employee, grouped by department with sums, averages and counts, landscape, Chinese names):
// - BM_PdfOfAThousandPages: a 1,000-page report laid out and written to a PDF file (budget 10 s);
// - BM_FirstPageOfTenThousandRows: a report of 10,000 employees laid out and the print preview
//   showing its first page (budget 1 s).
// Both report `pages`; the PDF also its size in bytes.
//
//   QT_QPA_PLATFORM=offscreen report-bench
#include <benchmark/benchmark.h>

#include "frm_preview.h"
#include "report_document.h"

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <cmath>
#include <vector>

namespace {

using namespace kelvork::report;

// Number of figure columns F0..F13. columnNames and rowsOf rely on it, and place Attrate right
// after them at column 3 + kFigures.
constexpr int kFigures = 14;

// One generated employee row: department, name, number, the figures and the attendance rate.
struct Employee {
    QString dept;
    QString name;
    QString code;
    double figures[kFigures];
    double rate;
};

// Builds the same data on every call, with every value derived from the employee's index.
std::vector<Employee> makeEmployees(int count)
{
    static const QString surnames = QStringLiteral("王李张刘陈杨黄赵吴周徐孙马朱胡郭何高林罗");
    static const QString given = QStringLiteral("伟芳娜敏静丽强磊军洋勇艳杰娟涛明超秀霞平刚桂");
    std::vector<Employee> out;
    out.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        Employee e;
        // Employees 0..199 fall in department 01, 200..399 in 02, and so on, with the number
        // zero-padded to two digits.
        e.dept = QStringLiteral("第%1生产部").arg(i / 200 + 1, 2, 10, QLatin1Char('0'));
        // The surname cycles with i and the two given characters with i/7 and i/3, so neighbouring
        // rows get different names. For example, i = 10 takes surname 10, given 1 and given 3.
        e.name = QString(surnames[i % surnames.size()]) + given[(i / 7) % given.size()] +
            given[(i / 3) % given.size()];
        e.code = QString::number(100000 + i);
        for (int f = 0; f < kFigures; ++f)
            e.figures[f] = ((i * 37 + f * 11) % 400) / 8.0;
        // Rates cycle through 80..100.
        e.rate = 80 + (i % 21);
        out.push_back(e);
    }
    return out;
}

QStringList columnNames()
{
    QStringList names {QStringLiteral("Udept"), QStringLiteral("Uname"), QStringLiteral("Ucode")};
    for (int f = 0; f < kFigures; ++f)
        names << QStringLiteral("F%1").arg(f);
    names << QStringLiteral("Attrate");
    return names;
}

FunctionRowSource rowsOf(const std::vector<Employee>& employees)
{
    // The lambda keeps a reference to `employees`, so the vector must outlive the returned source.
    return FunctionRowSource(columnNames(), int(employees.size()), [&employees](int r, int c) -> QVariant {
        const Employee& e = employees[size_t(r)];
        if (c == 0)
            return e.dept;
        if (c == 1)
            return e.name;
        if (c == 2)
            return e.code;
        // The column layout follows columnNames: 0 dept, 1 name, 2 code, 3..3+kFigures-1 the
        // figures, then the rate.
        if (c == 3 + kFigures)
            return e.rate;
        return e.figures[c - 3];
    });
}

ReportDefinition totalsDefinition()
{
    ReportDefinition def;
    def.title = QStringLiteral("[Cell100]");
    def.subtitles = {QStringLiteral("[Cell2]")};
    def.orientation = QPageLayout::Landscape;
    // Rows are grouped by Udept, and each group ends in a footer with its count. The [CellN]
    // placeholders name entries of variables().
    def.grouping = Grouping {.keyColumn = QStringLiteral("Udept"),
                             .headerColumns = {QStringLiteral("Udept")},
                             .footerCaption = QStringLiteral("小计 [Count]")};
    def.fields.push_back({.column = QStringLiteral("Uname"), .caption = QStringLiteral("姓名"), .width = 14});
    def.fields.push_back({.column = QStringLiteral("Ucode"), .caption = QStringLiteral("工号"), .width = 12});
    const char* captions[kFigures] = {"应到", "实到", "旷工", "迟到",   "早退",   "加班",     "自由加班",
                                      "外出", "公出", "请假", "未签到", "未签退", "工作时间", "次数"};
    // Each figure column is summed per group and overall, and printed right-aligned with two
    // decimals.
    for (int f = 0; f < kFigures; ++f)
        def.fields.push_back({.column = QStringLiteral("F%1").arg(f),
                              .caption = QString::fromUtf8(captions[f]),
                              .width = 9,
                              .alignment = Qt::AlignRight,
                              .decimals = 2,
                              .summary = Summary::Sum});
    // The rate is averaged rather than summed, and printed with no decimals and a "%" suffix.
    def.fields.push_back({.column = QStringLiteral("Attrate"),
                          .caption = QStringLiteral("出勤率"),
                          .width = 9,
                          .alignment = Qt::AlignRight,
                          .decimals = 0,
                          .suffix = QStringLiteral("%"),
                          .summary = Summary::Average});
    def.totalCaption = QStringLiteral("合计 [Count]");
    def.pageFooter = standardPageFooter(QStringLiteral("[Cell1]"));
    return def;
}

VariableTable variables()
{
    VariableTable vars;
    vars.set(QStringLiteral("Cell1"), QStringLiteral("制表：Admin"));
    vars.set(QStringLiteral("Cell2"), QStringLiteral("2024-01-01 至 2024-01-31"));
    vars.set(QStringLiteral("Cell100"), QStringLiteral("示例公司 员工考勤统计总表"));
    return vars;
}

// The employees of a report of at least `pages` pages: rows added a page's worth at a time.
std::vector<Employee> employeesForPages(int pages)
{
    // Starts at 3000 employees and estimates the extra rows from the rows per page so far. For
    // example, 3000 rows on 100 pages is 30 per page, so 1000 pages asks for 3000 + 30 × 900 =
    // 30000. The loop repeats until the layout reaches the page count.
    int count = 3000;
    for (;;) {
        auto employees = makeEmployees(count);
        const FunctionRowSource rows = rowsOf(employees);
        const ReportDocument doc(totalsDefinition(), rows, variables().lookup());
        if (doc.pageCount() >= pages)
            return employees;
        const double perPage = double(count) / doc.pageCount();
        count = int(std::ceil(count + perPage * (pages - doc.pageCount())));
    }
}

void BM_PdfOfAThousandPages(benchmark::State& state)
{
    // The data and the page-count search stay outside the timed loop; each iteration lays the
    // document out again and writes the PDF.
    const auto employees = employeesForPages(1000);
    const FunctionRowSource rows = rowsOf(employees);
    const VariableTable vars = variables();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("totals.pdf"));
    int pages = 0;
    for (auto _ : state) {
        const ReportDocument doc(totalsDefinition(), rows, vars.lookup());
        if (!doc.writePdf(path)) {
            state.SkipWithError("the PDF could not be written");
            return;
        }
        pages = doc.pageCount();
    }
    // The counters come from the last iteration and the file it wrote.
    state.counters["pages"] = pages;
    state.counters["rows"] = double(employees.size());
    state.counters["bytes"] = double(QFileInfo(path).size());
}
// Two iterations, each a full 1,000-page layout and write.
BENCHMARK(BM_PdfOfAThousandPages)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_FirstPageOfTenThousandRows(benchmark::State& state)
{
    const auto employees = makeEmployees(10000);
    const FunctionRowSource rows = rowsOf(employees);
    const VariableTable vars = variables();
    int pages = 0;
    for (auto _ : state) {
        // What the operator waits for: the report laid out and the preview showing its first page.
        const ReportDocument doc(totalsDefinition(), rows, vars.lookup());
        // The preview is shown and grabbed at 1200×800, so the timed work includes painting the
        // first page.
        TFrmPreview preview(doc);
        preview.resize(1200, 800);
        preview.show();
        const QImage shown = preview.grab().toImage();
        benchmark::DoNotOptimize(shown.constBits());
        pages = doc.pageCount();
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_FirstPageOfTenThousandRows)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // offscreen is used only when QT_QPA_PLATFORM is unset, and it must be set before QApplication
    // reads it.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
