// The group punch screens' writes for 5,000 chosen employees on SQLite, each one transaction with
// its edit-log rows:
// - BM_GroupPunchForFiveThousand: FrmCinout's S_OK, a new punch for each (budget 2 s);
// - BM_GroupCorrectionForFiveThousand: FrmGroup's S_OK, two punches of the span set aside and one
//   corrected punch added for each;
// - BM_GroupPunchScreenForFiveThousand: the same group punch through the screen (offscreen), its
//   progress bar and the window messages it lets through included.
// Every iteration writes at a new moment, so no punch is passed over as already there.
//
//   group-punches-bench [--benchmark_filter=Punch]
#include <benchmark/benchmark.h>

#include "cinout_store.h"
#include "dept_tree_widgets.h"
#include "frm_cinout.h"
#include "group_store.h"
#include "list_grid.h"
#include "message_box.h"
#include "rights.h"
#include "schema.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDateTime>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace {

using namespace kelvork;
using namespace kelvork::group_punches;

// Every benchmark seeds this many employees and expects each iteration to write one punch, or one
// log row, per employee.
constexpr int kEmployees = 5000;

// A fresh SQLite file per benchmark with kEmployees employees in department 1; `ok` stays false
// when writing the pristine file, opening it or committing the seed fails.
struct BenchDatabase {
    QTemporaryDir dir;
    Database db;
    QStringList userids;
    bool ok = false;

    BenchDatabase()
    {
        // The file lives inside the temporary directory, so it goes away with the directory when
        // the struct is destroyed.
        const QString path = dir.filePath(QStringLiteral("bench.db"));
        if (!writePristineDatabase(path).ok() ||
            !db.open(QStringLiteral("Provider=SQLite;Data Source=") + path).ok())
            return;
        // One transaction covers all 5,000 inserts; their results are not checked one by one, only
        // the commit decides `ok`.
        Transaction tx(db);
        for (int i = 0; i < kEmployees; ++i) {
            // Numbers run from 100000 to 104999, all six digits, so their text order and numeric
            // order agree.
            userids << QString::number(100000 + i);
            db.exec(QStringLiteral("insert into Userinfo (Userid, Name, Deptid) values (:U, :N, 1)"),
                    {{QStringLiteral("U"), userids.back()},
                     {QStringLiteral("N"), QStringLiteral("员工%1").arg(i)}});
        }
        ok = tx.commit().ok();
    }
};

// For example start 2026-01-01, day 3 and "08:00:00" give "2026-01-04 08:00:00", the stored
// Checktime form.
QString moment(const QDateTime& start, int day, const char* time)
{
    return start.date().addDays(day).toString(QStringLiteral("yyyy-MM-dd ")) + QLatin1String(time);
}

void BM_GroupPunchForFiveThousand(benchmark::State& state)
{
    BenchDatabase bench;
    if (!bench.ok)
        state.SkipWithError("no database");
    const QDateTime start(QDate(2026, 1, 1), QTime());
    int day = 0;
    // Each round uses the next day, so no employee already has a punch at that moment and `added`
    // must equal kEmployees.
    for (auto _ : state) {
        const GroupPunchResult r =
            addGroupPunches(bench.db, bench.userids,
                            {moment(start, day++, "08:00:00"), QStringLiteral("I"),
                             QStringLiteral("集体签到/签退处理"), QStringLiteral("Admin")});
        if (!r.status.ok() || r.added != kEmployees)
            state.SkipWithError("the group punch failed");
    }
    state.counters["employees"] = kEmployees;
}
BENCHMARK(BM_GroupPunchForFiveThousand)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GroupCorrectionForFiveThousand(benchmark::State& state)
{
    BenchDatabase bench;
    const QDateTime start(QDate(2026, 1, 1), QTime());
    // Two punches of each employee inside the span of every day benchmarked.
    {
        Transaction tx(bench.db);
        Statement add = bench.db.statement(
            QStringLiteral("insert into Checkinout (Userid, Checktime, Checktype) values (:U, :T, 'I')"));
        // 60 days times 5,000 employees times 2 punches gives 600,000 rows, prepared once before
        // timing starts.
        for (int day = 0; day < 60; ++day)
            for (const QString& u : bench.userids)
                for (const char* t : {"08:20:00", "09:45:00"})
                    add.exec({{QStringLiteral("U"), u}, {QStringLiteral("T"), moment(start, day, t)}});
        // `ok` is checked after the seeding, together with the commit of the prepared punches.
        if (!bench.ok || !tx.commit().ok())
            state.SkipWithError("no database");
    }
    int day = 0;
    for (auto _ : state) {
        if (day == 60)
            state.SkipWithError("more iterations than prepared days");
        // The 08:00 to 10:00 span holds both prepared punches (08:20 and 09:45), so each employee
        // should have 2 set aside and one 07:50 punch added: 10,000 and 5,000 in all.
        GroupCorrection c {GroupHandling::LateArrival,          moment(start, day, "08:00:00"),
                           moment(start, day, "10:00:00"),      moment(start, day, "07:50:00"),
                           QStringLiteral("集体迟到/早退处理"), QStringLiteral("Admin")};
        // Incremented after `c` is built, so the first iteration uses day 0.
        ++day;
        const GroupCorrectionResult r = applyGroupCorrection(bench.db, bench.userids, c);
        if (!r.status.ok() || r.added != kEmployees || r.setAside != 2 * kEmployees)
            state.SkipWithError("the correction failed");
    }
    state.counters["employees"] = kEmployees;
}
// Ten iterations stay within the 60 prepared days.
BENCHMARK(BM_GroupCorrectionForFiveThousand)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void BM_GroupPunchScreenForFiveThousand(benchmark::State& state)
{
    BenchDatabase bench;
    if (!bench.ok)
        state.SkipWithError("no database");
    // The operator is set up before the screen is built, because its constructor builds the
    // department tree from the operator's rights.
    operators::CZY().loggedIn = true;
    operators::CZY().name = QStringLiteral("Admin");
    operators::CZY().setDeptRights(QStringLiteral("A1Z"));
    // Every message box counts as answered yes, so S_OK's confirmation passes without a user.
    ui::ScopedMessageBoxHook answer([](ui::MessageKind, const QString&, const QString&) { return true; });
    group_punches::TFrmCinout screen(bench.db);
    // Choosing the node emits currentItemChanged, which loads that node's employees into the grid.
    screen.DeptList->setCurrentItem(screen.DeptList->topLevelItem(0)); // every employee
    screen.C_Selall->setChecked(true);
    screen.show();
    const QDate start(2027, 1, 1);
    int day = 0;
    for (auto _ : state) {
        // A new date per iteration keeps every punch new, as in the first benchmark.
        screen.U_date->setDate(start.addDays(day++));
        // The click runs S_OKClick to its end, with the whole write and its progress updates,
        // before returning.
        screen.S_OK->click();
    }
    // Each added punch writes one CheckLog row, so after `day` iterations there must be kEmployees
    // times `day` rows.
    if (bench.db.scalar(QStringLiteral("select count(*) from CheckLog")).toInt() != kEmployees * day)
        state.SkipWithError("the screen did not add every punch");
    state.counters["employees"] = kEmployees;
}
BENCHMARK(BM_GroupPunchScreenForFiveThousand)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // Set before QApplication is created so that the screen benchmark runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
