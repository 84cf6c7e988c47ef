// The scheduling screen's writes of many rows, on SQLite, each one transaction:
// - BM_AssignCycleToFiveThousand: FrmSelClass's S_OK for 5,000 chosen employees, each losing his
//   assignments and receiving the template's two (budget 2 s);
// - BM_TemporaryPlanForFiveThousand: a temporary plan of 7 dates saved for 5,000 employees.
//
//   uclass-bench [--benchmark_filter=Assign]
#include <benchmark/benchmark.h>

#include "schema.h"
#include "uclass_store.h"

#include <QCoreApplication>
#include <QTemporaryDir>

namespace {

using namespace kelvork;

constexpr int kEmployees = 5000;

// One temporary SQLite database, removed with its folder when the object is destroyed. It is built
// before the timing loop, so its setup is not measured.
struct BenchDatabase {
    QTemporaryDir dir;
    Database db;
    QStringList userids;

    BenchDatabase()
    {
        const QString path = dir.filePath(QStringLiteral("bench.db"));
        if (!writePristineDatabase(path).ok() ||
            !db.open(QStringLiteral("Provider=SQLite;Data Source=") + path).ok())
            return;
        // All 10,000 setup inserts share one transaction, so the setup pays for one commit rather
        // than one per row.
        Transaction tx(db);
        for (int i = 0; i < kEmployees; ++i) {
            // Numbers run from 100000 to 104999 and all have six digits, so text order and numeric
            // order agree.
            userids << QString::number(100000 + i);
            db.exec(QStringLiteral("insert into Userinfo (Userid, Name, Deptid) values (:U, :N, 1)"),
                    {{QStringLiteral("U"), userids.back()}, {QStringLiteral("N"), QStringLiteral("员工%1").arg(i)}});
            // An assignment each, to be replaced.
            db.exec(QStringLiteral("insert into Usershift (Userid, Schid, BeginDate, EndDate) "
                                   "values (:U, 1, '2025-01-01', '2025-12-31')"),
                    {{QStringLiteral("U"), userids.back()}});
        }
        (void)tx.commit();
    }
};

void BM_AssignCycleToFiveThousand(benchmark::State& state)
{
    BenchDatabase bench;
    const std::vector<uclass::Assignment> rows {{1, QStringLiteral("2026-01-01"), QStringLiteral("2026-06-30"), {}},
                                                {2, QStringLiteral("2026-07-01"), QStringLiteral("2026-12-31"), {}}};
    // Every iteration works on the same database, so each one after the first starts from the rows
    // the previous iteration left.
    for (auto _ : state) {
        if (!uclass::copyAssignments(bench.db, rows, bench.userids).ok())
            state.SkipWithError("the assignment failed");
    }
    state.counters["employees"] = kEmployees;
}
// Wall-clock time is reported, which includes time spent waiting on the disk that CPU time would
// leave out.
BENCHMARK(BM_AssignCycleToFiveThousand)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TemporaryPlanForFiveThousand(benchmark::State& state)
{
    BenchDatabase bench;
    // Seven identical days starting 2026-10-05, saved for every employee.
    const std::vector<uclass::PlanDay> days(7, uclass::PlanDay {1, 2, 0, 0});
    for (auto _ : state) {
        if (!uclass::saveTempPlan(bench.db, bench.userids, QDate(2026, 10, 5), days).ok())
            state.SkipWithError("the plan failed");
    }
    state.counters["employees"] = kEmployees;
}
BENCHMARK(BM_TemporaryPlanForFiveThousand)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
