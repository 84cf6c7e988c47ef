// The result screen over 10,000 employees and 31 days (KELVORK_BENCH_DB, a calc-bench database):
// S_Count until the four grids are filled, against the same run as kelvork-calc makes it (the
// load and the run, without writing a table). Budget: the screen at most 1.2 x kelvork-calc.
// BM_ScreenAgainstKelvorkCalc measures both in every iteration and reports `ratio_wall`. The grid
// figures work on the punch list of one run (about 550,000 rows): a header click's sort, a
// category filter switched off and on again, and the punch list shown afresh. Budget: 0.3 s each.
//
//   check-bench --benchmark_filter=Against --benchmark_repetitions=3
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QFileInfo>
#include <QHeaderView>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "check_store.h"
#include "date_time.h"
#include "frm_check.h"
#include "list_grid.h"
#include "texts.h"

namespace {

using namespace kelvork;
using Clock = std::chrono::steady_clock;

Database* g_db = nullptr;
check::TFrmCheck* g_screen = nullptr;

engine::RunRequest monthRequest()
{
    engine::RunRequest r;
    r.firstDate = *engine::ParseDateText("2004-03-01");
    r.lastDate = *engine::ParseDateText("2004-03-31");
    return r;
}

double kelvorkCalcRun()
{
    const auto start = Clock::now();
    engine::WorkingTables tables;
    engine::RunSummary summary;
    std::vector<engine::RunProblem> problems;
    const DbStatus st = check::runCalculation(*g_db, monthRequest(), engine::CalcTexts {}, {}, tables, summary, problems);
    if (!st.ok())
        std::fprintf(stderr, "check-bench: the run failed\n");
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double screenRun()
{
    const auto start = Clock::now();
    g_screen->S_Count->trigger();
    QApplication::processEvents(); // the grids repaint with their rows
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_KelvorkCalcRun(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(kelvorkCalcRun());
}
BENCHMARK(BM_KelvorkCalcRun)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_ScreenRunToGridsFilled(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(screenRun());
    state.counters["punch_rows"] = g_screen->recordModel()->rowCount();
}
BENCHMARK(BM_ScreenRunToGridsFilled)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_ScreenAgainstKelvorkCalc(benchmark::State& state)
{
    double calc = 0, screen = 0;
    for (auto _ : state) {
        calc += kelvorkCalcRun();
        screen += screenRun();
    }
    state.counters["calc_s"] = calc / static_cast<double>(state.iterations());
    state.counters["screen_s"] = screen / static_cast<double>(state.iterations());
    state.counters["ratio_wall"] = screen / calc;
}
BENCHMARK(BM_ScreenAgainstKelvorkCalc)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// The grids below work on the tables of the last run.
void ensureRun()
{
    if (g_screen->recordModel()->rowCount() == 0)
        screenRun();
}

// What a header click does: the indicator turns, the grid's model sorts.
void clickHeader(ui::ListGrid* grid, int column, Qt::SortOrder order)
{
    grid->horizontalHeader()->setSortIndicator(column, order);
    Q_EMIT grid->horizontalHeader()->sectionClicked(column);
}

// A header click on column `range(0)` of the punch list, each time in the other direction.
void BM_PunchListSort(benchmark::State& state)
{
    ensureRun();
    ui::ListGrid* grid = g_screen->DB_Rec;
    const int column = static_cast<int>(state.range(0));
    Qt::SortOrder order = Qt::AscendingOrder;
    for (auto _ : state) {
        clickHeader(grid, column, order);
        order = order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
        grid->viewport()->repaint();
    }
    clickHeader(grid, -1, Qt::AscendingOrder);
}
BENCHMARK(BM_PunchListSort)->Arg(1)->Arg(3)->Arg(6)->Unit(benchmark::kMillisecond)->UseRealTime();

// The period list sorted by a column.
void BM_PeriodListSort(benchmark::State& state)
{
    ensureRun();
    ui::ListGrid* grid = g_screen->DB_Class;
    Qt::SortOrder order = Qt::AscendingOrder;
    for (auto _ : state) {
        clickHeader(grid, 9, order); // lateness
        order = order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
        grid->viewport()->repaint();
    }
    clickHeader(grid, -1, Qt::AscendingOrder);
}
BENCHMARK(BM_PeriodListSort)->Unit(benchmark::kMillisecond)->UseRealTime();

// One category item of a grid's filter menu unchecked (one step), then checked again (another).
void filterToggle(benchmark::State& state, const char* item, ui::ListGrid* grid)
{
    ensureRun();
    QAction* a = g_screen->findChild<QAction*>(QLatin1String(item));
    for (auto _ : state) {
        a->setChecked(!a->isChecked());
        grid->viewport()->repaint();
    }
    a->setChecked(true);
}
void BM_PunchListFilter(benchmark::State& state) { filterToggle(state, "N14", g_screen->DB_Rec); }
BENCHMARK(BM_PunchListFilter)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_PeriodListFilter(benchmark::State& state) { filterToggle(state, "N94", g_screen->DB_Class); }
BENCHMARK(BM_PeriodListFilter)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every tab's grid shown afresh with the run's rows (what the end of a run does).
void BM_GridsShown(benchmark::State& state)
{
    ensureRun();
    for (auto _ : state) {
        for (check::ResultTableModel* m : {g_screen->recordModel(), g_screen->periodModel(),
                                           g_screen->abnorModel(), g_screen->statModel()})
            m->reload();
        g_screen->DB_Rec->viewport()->repaint();
    }
}
BENCHMARK(BM_GridsShown)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("KELVORK_NO_PAUSE", "1");
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const char* path = std::getenv("KELVORK_BENCH_DB");
    if (!path || !QFileInfo::exists(QString::fromUtf8(path))) {
        std::fprintf(stderr, "check-bench: KELVORK_BENCH_DB must name a calc-bench database\n");
        return 2;
    }
    QTemporaryDir textsDir;
    texts::configure(textsDir.path(), 1);
    Database db;
    if (DbStatus st = db.open(QStringLiteral("Provider=SQLite;Data Source=") + QString::fromUtf8(path)); !st.ok()) {
        std::fprintf(stderr, "check-bench: %s\n", st.message().toUtf8().constData());
        return 1;
    }
    g_db = &db;
    check::TFrmCheck screen(db);
    screen.show();
    screen.S_Date->setDate(QDate(2004, 3, 1));
    screen.E_Date->setDate(QDate(2004, 3, 31));
    g_screen = &screen;

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
