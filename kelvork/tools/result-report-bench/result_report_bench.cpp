// The totals report of a run over 10,000 employees and 31 days (the calculation benchmark's
// database, 2004-03-01 to 2004-03-31), against its budgets:
// - BM_TotalsFirstPageInThePreview: the report laid out over MemStat and the print preview showing
//   its first page (budget 1 s);
// - BM_TotalsWholePdf: the report laid out and every page written to a PDF file (budget 5 s).
// The run itself is made once, before either is measured. Both report `pages`; the PDF its bytes.
//
//   KELVORK_BENCH_DB=FILE result-report-bench
//
// KELVORK_BENCH_DB names the database (default bench/demo-10000x31.db in the build folder, made by
// calc-bench); the run opens it for reading.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "calc_run.h"
#include "frm_preview.h"
#include "result_reports.h"
#include "unit_texts.h"

namespace {

using namespace kelvork;

const char* const kFirstDay = "2004-03-01";
const char* const kLastDay = "2004-03-31";

struct Run {
    engine::WorkingTables tables;
    reports::ReportContext context;
    bool ok = false;
};

const Run& theRun()
{
    static const Run run = [] {
        Run r;
        const char* env = std::getenv("KELVORK_BENCH_DB");
        calc::CalcOptions options;
        options.db = env && *env ? env : KELVORK_BENCH_DEFAULT_DB;
        options.from = *engine::ParseDateText(kFirstDay);
        options.to = *engine::ParseDateText(kLastDay);
        if (!QFileInfo(QString::fromStdString(options.db)).isFile()) {
            std::fprintf(stderr,
                         "result-report-bench: no database %s (make it with calc-bench or kelvork-demo)\n",
                         options.db.c_str());
            return r;
        }
        engine::AttendanceParameters parameters;
        std::ostringstream warnings;
        r.ok = calc::RunOnDatabase(options, engine::CalcTexts {}, "result-report-bench", r.tables, parameters,
                                   warnings) == calc::kExitOk;
        if (!r.ok)
            std::fprintf(stderr, "%s", warnings.str().c_str());
        r.context =
            reports::contextOfRun(parameters, params::readUnitTexts(), QDate(2004, 3, 1), QDate(2004, 3, 31));
        r.context.operatorName = QStringLiteral("Admin");
        return r;
    }();
    return run;
}

void BM_TotalsFirstPageInThePreview(benchmark::State& state)
{
    const Run& run = theRun();
    if (!run.ok) {
        state.SkipWithError("the run could not be made");
        return;
    }
    int pages = 0;
    for (auto _ : state) {
        // What the operator waits for: the report laid out and the preview showing its first page.
        const reports::ResultReportDocument report(reports::ResultReport::Totals, run.tables, run.context);
        report::TFrmPreview preview(report.document());
        preview.resize(1200, 800);
        preview.show();
        const QImage shown = preview.grab().toImage();
        benchmark::DoNotOptimize(shown.constBits());
        pages = report.document().pageCount();
    }
    state.counters["pages"] = pages;
    state.counters["employees"] = double(run.tables.MemStat.table.rows.size());
}
BENCHMARK(BM_TotalsFirstPageInThePreview)->Unit(benchmark::kMillisecond);

void BM_TotalsWholePdf(benchmark::State& state)
{
    const Run& run = theRun();
    if (!run.ok) {
        state.SkipWithError("the run could not be made");
        return;
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("totals.pdf"));
    int pages = 0;
    for (auto _ : state) {
        const reports::ResultReportDocument report(reports::ResultReport::Totals, run.tables, run.context);
        if (!report.document().writePdf(path)) {
            state.SkipWithError("the PDF could not be written");
            return;
        }
        pages = report.document().pageCount();
    }
    state.counters["pages"] = pages;
    state.counters["bytes"] = double(QFileInfo(path).size());
}
BENCHMARK(BM_TotalsWholePdf)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
