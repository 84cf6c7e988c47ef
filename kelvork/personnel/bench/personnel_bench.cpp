// The employee screen on a large company: 50,000 employees in 2,000 departments.
//   build/bin/personnel_bench [--benchmark_filter=...]
// - OpenEmployeeScreen: the screen shown with the root chosen (the tree built, every permitted
//   employee listed in number order);
// - SortEmployeeList: the list sorted again by another column;
// - BuildDepartmentTree: the permitted tree of 2,000 departments;
// - TransferEveryEmployee: all 50,000 moved to another department in one transaction.
#include "dept_store.h"
#include "dept_tree_widgets.h"
#include "employee_model.h"
#include "frm_user.h"
#include "list_grid.h"
#include "rights.h"
#include "texts.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

using namespace kelvork;

namespace {

constexpr int kDepartments = 2000;
constexpr int kEmployees = 50000;

// One database, made once: a root, 40 departments below it and the rest below those; every
// employee in one of them.
const QString& bigDatabase()
{
    // Static, so the folder and its file live until the program ends. The lambda below runs only
    // on the first call.
    static QTemporaryDir dir;
    static const QString connection = [] {
        const QString c = "Provider=SQLite;Data Source=" + dir.filePath("Rud2003.db");
        Database db;
        if (!db.open(c).ok())
            return QString();
        Transaction tx(db);
        QList<int> all;
        for (int id = 1; id <= kDepartments; ++id) {
            // Department 1 is the root, with parent 0. Departments 2 to 41 hang under 1, and each
            // later id goes under 2 + id % 40, one of 2 to 41. For example, 100 goes under 22.
            const int parent = id == 1 ? 0 : id <= 41 ? 1 : 2 + (id % 40);
            (void)db.exec("insert into Dept (Deptid, Deptname, SupDeptid) values (:I, :N, :S)",
                          {{"I", id}, {"N", QString("Department %1").arg(id)}, {"S", parent}});
            all << id;
        }
        // Employee n goes to department 1 + n % 2000, so 2000 lands in 1 and 2001 in 2. Every
        // department gets 25 employees.
        for (int n = 1; n <= kEmployees; ++n)
            (void)db.exec("insert into Userinfo (Userid, Name, Deptid, Duty, Telephone) values (:U, :N, :D, "
                          "'Clerk', :T)",
                          {{"U", QString::number(n)},
                           {"N", QString("Employee %1").arg(n)},
                           {"D", 1 + n % kDepartments},
                           {"T", QString("0571-%1").arg(n)}});
        (void)tx.commit();
        // The current operator gets rights to all 2,000 departments, so the permitted tree and the
        // employee list include everyone.
        operators::CZY().setDeptRights(operators::deptRightsOf(all));
        return c;
    }();
    return connection;
}

TDM& connected()
{
    static TDM dm;
    // Opens on the first call only, so every benchmark reuses the same connection.
    if (!dm.isConnected())
        (void)dm.open(bigDatabase());
    return dm;
}

void OpenEmployeeScreen(benchmark::State& state)
{
    TDM& dm = connected();
    for (auto _ : state) {
        personnel::TFrmUser screen(dm, "0", "Co");
        screen.show();
        QApplication::processEvents();
        // Every employee must be listed, otherwise the timing would measure a smaller list.
        if (screen.model().rowCount() != kEmployees)
            state.SkipWithError("not every employee listed");
        screen.hide();
    }
}
BENCHMARK(OpenEmployeeScreen)->Unit(benchmark::kMillisecond)->Iterations(5);

void SortEmployeeList(benchmark::State& state)
{
    TDM& dm = connected();
    personnel::TFrmUser screen(dm, "0", "Co");
    screen.show();
    int column = 0;
    const int columns[] = {personnel::EmployeeModel::ColName, personnel::EmployeeModel::ColUserid,
                           personnel::EmployeeModel::ColTelephone, personnel::EmployeeModel::ColDeptName};
    for (auto _ : state) {
        // The column cycles through four, so each iteration sorts by a different column than the
        // one before. Iteration k uses columns[k % 4].
        screen.DB_User->sortByColumn(columns[column++ % 4], Qt::AscendingOrder);
        // Reading the first cell keeps the sort's result from being optimised away.
        benchmark::DoNotOptimize(screen.DB_User->model()->index(0, 0).data());
    }
}
BENCHMARK(SortEmployeeList)->Unit(benchmark::kMillisecond);

void BuildDepartmentTree(benchmark::State& state)
{
    TDM& dm = connected();
    QTreeWidget tree;
    for (auto _ : state) {
        const DbStatus st = ui::buildDeptTree(
            &tree, dm.db(), {ui::DeptTreeKind::Permitted, operators::CZY().deptRights, "Co", false});
        // Exactly one top-level item is expected: the root department.
        if (!st.ok() || tree.topLevelItemCount() != 1)
            state.SkipWithError("tree not built");
    }
}
BENCHMARK(BuildDepartmentTree)->Unit(benchmark::kMillisecond);

void TransferEveryEmployee(benchmark::State& state)
{
    TDM& dm = connected();
    QStringList everyone;
    for (int n = 1; n <= kEmployees; ++n)
        everyone << QString::number(n);
    // The target rises each iteration, so every transfer moves everyone to a department other than
    // the previous target. The three iterations use 2, 3 and 4.
    int target = 2;
    for (auto _ : state) {
        if (!personnel::moveEmployees(dm.db(), everyone, target++).ok())
            state.SkipWithError("transfer failed");
    }
}
BENCHMARK(TransferEveryEmployee)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    // The offscreen platform lets screens be built and shown without a display. A platform the
    // caller has already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir textsDir;
    texts::configure(textsDir.path(), 1);
    // Initialize takes the benchmark flags out of argc and argv after QApplication has read the
    // arguments.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
