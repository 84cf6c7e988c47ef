// kelvork-report end to end: a demo database, the totals report as PDF, its text read back with
// pdftotext beside kelvork-calc's MemStat of the same run; and the command line's failures.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <cmath>
#include <map>
#include <vector>

#include "calc_process.h"

namespace {

using namespace kelvork::calc::testing;

// Runs a program to its end, waiting at most two minutes, and collects its exit code and both
// outputs read as UTF-8.
Result runProgram(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    EXPECT_TRUE(p.waitForFinished(120000)) << program.toStdString();
    Result r;
    // A program that crashed reports -1, which no test case expects.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// The report program is started from the path in KELVORK_REPORT_PROGRAM.
Result runReport(const QStringList& args) { return runProgram(QStringLiteral(KELVORK_REPORT_PROGRAM), args); }

// The PDF's text with the page's layout kept: one printed row per line.
QStringList pdfLines(const QString& path)
{
    // -layout keeps each printed row on one text line, and "-" sends the text to standard output,
    // which is then split into lines.
    const Result r = runProgram(QStringLiteral("pdftotext"),
                                {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                 path, QStringLiteral("-")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    return r.out.split(QLatin1Char('\n'));
}

// Cells are the line's words split on spaces with empty ones dropped, so runs of layout spaces
// count as one separator.
QStringList tokens(const QString& line) { return line.split(QLatin1Char(' '), Qt::SkipEmptyParts); }

// The figures of the totals report, in its column order.
const QStringList kFigures = {"Normal",   "Actual",   "Absenttime", "Latetime", "Earlytime",
                              "Overtime", "Awaytime", "Busyleave",  "Leave",    "Freeovertime",
                              "Noin",     "Noout",    "Worktime"};

// True when the printed `cells` are the numbers `expected` and the rate ends them with "%".
bool sameFigures(const QStringList& cells, const std::vector<double>& expected, double rate)
{
    // For three figures a row needs four cells: the three numbers, then the rate such as "95%".
    if (cells.size() != int(expected.size()) + 1 || !cells.back().endsWith(QLatin1Char('%')))
        return false;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        bool ok = false;
        // Each number must parse and lie within 1e-6 of its expected figure.
        if (std::fabs(cells[int(i)].toDouble(&ok) - expected[i]) > 1e-6 || !ok)
            return false;
    }
    // The rate with its "%" chopped must equal `rate` exactly, so "95%" matches 95 but not 94.6.
    return cells.back().chopped(1).toDouble() == rate;
}

class KelvorkReport : public ::testing::Test {
protected:
    // The demo database of 40 employees over 14 days is made once for the whole suite, in a
    // temporary folder that is deleted at teardown.
    static void SetUpTestSuite()
    {
        dir_ = new QTemporaryDir;
        db_ = dir_->filePath(QStringLiteral("demo.db"));
        const Result demo =
            runProgram(QStringLiteral(KELVORK_DEMO_PROGRAM),
                       {"--db", db_, "--employees", "40", "--days", "14", "--from", "2026-10-01"});
        ASSERT_EQ(demo.exitCode, 0) << demo.err.toStdString();
    }
    static void TearDownTestSuite() { delete dir_; }

    // Every run in these tests covers the demo's 14 days from 2026-10-01.
    QStringList span() const { return {"--db", db_, "--from", "2026-10-01", "--to", "2026-10-14"}; }

    static QTemporaryDir* dir_;
    static QString db_;
};

QTemporaryDir* KelvorkReport::dir_ = nullptr;
QString KelvorkReport::db_;

} // namespace

TEST_F(KelvorkReport, TotalsPdfHoldsEveryEmployeesFiguresAndTheDepartmentSums)
{
    // kelvork-calc's MemStat table for the same span gives the expected figures, one CSV row per
    // employee.
    const Result calc = runCalc(span() + QStringList {"--table", "MemStat"});
    ASSERT_EQ(calc.exitCode, 0) << calc.err.toStdString();
    const auto stats = csvRows(calc.out);
    // At least 30 rows are required, so the checks below do not pass on a near-empty table.
    ASSERT_GE(stats.size(), 30u);

    const QString pdf = dir_->filePath(QStringLiteral("totals.pdf"));
    const Result report =
        runReport(span() + QStringList {"--report", "totals", "--operator", "王芳", "--out", pdf});
    ASSERT_EQ(report.exitCode, 0) << report.err.toStdString();
    const QStringList lines = pdfLines(pdf);
    const QString text = lines.join(QLatin1Char('\n'));
    EXPECT_TRUE(text.contains(QStringLiteral("员工考勤统计总表")));
    EXPECT_TRUE(text.contains(QStringLiteral("2026-10-01 至 2026-10-14")));
    EXPECT_TRUE(text.contains(QStringLiteral("制表：王芳")));

    // Every employee's row: name, number and the figures as kelvork-calc gives them.
    bool anyFigure = false;
    for (const auto& row : stats) {
        std::vector<double> figures;
        for (const QString& f : kFigures) {
            figures.push_back(row.at(f).toDouble());
            anyFigure = anyFigure || figures.back() != 0;
        }
        const QStringList expectedStart = {row.at("Uname"), row.at("Ucode")};
        int found = 0;
        for (const QString& line : lines) {
            const QStringList cells = tokens(line);
            // A line matches when its first two cells are the name and number and the rest are the
            // figures and rate. found must be exactly 1, so a row that is missing or printed twice
            // fails.
            if (cells.mid(0, 2) == expectedStart &&
                sameFigures(cells.mid(2), figures, row.at("Attrate").toDouble()))
                ++found;
        }
        EXPECT_EQ(found, 1) << row.at("Ucode").toStdString() << " " << row.at("Uname").toStdString();
    }
    // Guards against a run whose figures are all zero, which would match too easily.
    EXPECT_TRUE(anyFigure) << "the demo run should give figures";

    // Per department, in table order: the head count, the sums and the average rate (half to even).
    struct Department {
        int rows = 0;
        std::vector<double> sums = std::vector<double>(kFigures.size());
        double rates = 0;
    };
    // A new department starts whenever Udept changes from the previous row, so departments follow
    // MemStat's row order.
    std::vector<std::pair<QString, Department>> departments;
    for (const auto& row : stats) {
        if (departments.empty() || departments.back().first != row.at("Udept"))
            departments.emplace_back(row.at("Udept"), Department {});
        Department& d = departments.back().second;
        ++d.rows;
        for (int f = 0; f < kFigures.size(); ++f)
            d.sums[std::size_t(f)] += row.at(kFigures[f]).toDouble();
        d.rates += row.at("Attrate").toDouble();
    }
    // Subtotal lines are found by their leading caption, and there must be one per department, in
    // the same order.
    std::vector<QStringList> subtotals;
    for (const QString& line : lines)
        if (line.trimmed().startsWith(QStringLiteral("小计")))
            subtotals.push_back(tokens(line));
    ASSERT_EQ(subtotals.size(), departments.size());
    for (std::size_t i = 0; i < departments.size(); ++i) {
        const Department& d = departments[i].second;
        // Cell 1 of a subtotal line, after the caption, is the department's head count.
        EXPECT_EQ(subtotals[i].value(1), QString::number(d.rows)) << departments[i].first.toStdString();
        // The expected rate is the mean rounded by nearbyint, which rounds half to even under the
        // default rounding mode. Rates 95 and 96 average 95.5 and give 96; rates 94 and 95 average
        // 94.5 and give 94.
        EXPECT_TRUE(sameFigures(subtotals[i].mid(2), d.sums, std::nearbyint(d.rates / d.rows)))
            << departments[i].first.toStdString() << ": " << subtotals[i].join(' ').toStdString();
    }
    // The grand total line carries the number of MemStat rows.
    EXPECT_TRUE(text.contains(QStringLiteral("合计 %1").arg(stats.size())));
}

TEST_F(KelvorkReport, WritesEachReportInTheChosenLanguage)
{
    struct Case {
        const char* report;
        const char* lang;
        const char* title;
    };
    // There is one case per report kind, spread over the three languages, and each is recognised
    // by its title in the PDF text.
    for (const Case c :
         {Case {"totals", "en", "Attendance Summary"}, Case {"abnormal", "chs", "员工考勤异常表"},
          Case {"punches", "cht", "員工考勤記錄表"}, Case {"daily", "chs", "员工每日考勤统计表"}}) {
        const QString pdf = dir_->filePath(QStringLiteral("%1-%2.pdf").arg(c.report, c.lang));
        const Result r =
            runReport(span() + QStringList {"--report", c.report, "--lang", c.lang, "--out", pdf});
        ASSERT_EQ(r.exitCode, 0) << c.report << ": " << r.err.toStdString();
        // An empty stderr also means the language file was found and no row was warned about.
        EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
        const QString text = pdfLines(pdf).join(QLatin1Char('\n'));
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.title))) << c.report << "\n"
                                                               << text.left(400).toStdString();
    }
}

TEST_F(KelvorkReport, FailuresGiveTheirStatusAndOneLine)
{
    const QString out = dir_->filePath(QStringLiteral("x.pdf"));
    struct Case {
        QStringList args;
        int status;
        const char* says;
    };
    // Command-line errors give status 2 and a database that is not there gives 1. An unwritable
    // output folder also gives 2, because a failed write returns kExitArguments. --table is valid
    // for kelvork-calc but unknown here.
    const std::vector<Case> cases = {
        {{"--db", db_, "--from", "2026-10-01", "--to", "2026-10-02", "--out", out}, 2, "--report"},
        {span() + QStringList {"--report", "weekly", "--out", out}, 2, "weekly"},
        {span() + QStringList {"--report", "totals", "--lang", "fr", "--out", out}, 2, "--lang"},
        {span() + QStringList {"--report", "totals", "--table", "MemStat", "--out", out}, 2, "--table"},
        {span() + QStringList {"--report", "totals"}, 2, "--out"},
        {{"--db", db_, "--from", "2026-10-09", "--to", "2026-10-02", "--report", "totals", "--out", out},
         2,
         "after"},
        {span() + QStringList {"--report", "totals", "--dept", "2", "--user", "1", "--out", out}, 2,
         "exclude"},
        {{"--db", dir_->filePath("none.db"), "--from", "2026-10-01", "--to", "2026-10-02", "--report",
          "totals", "--out", out},
         1,
         "none.db"},
        {span() + QStringList {"--report", "totals", "--out", dir_->filePath("no/such/folder/x.pdf")}, 2,
         "x.pdf"},
    };
    for (const Case& c : cases) {
        const Result r = runReport(c.args);
        EXPECT_EQ(r.exitCode, c.status) << c.args.join(' ').toStdString();
        // Each failure must print exactly one line, starting with the program name and naming what
        // was wrong.
        EXPECT_TRUE(r.err.startsWith(QStringLiteral("kelvork-report: ")) && r.err.count('\n') == 1 &&
                    r.err.contains(QString::fromUtf8(c.says)))
            << r.err.toStdString();
    }
    // No case may leave x.pdf behind, including those that failed only after parsing.
    EXPECT_FALSE(QFile::exists(out));
}
