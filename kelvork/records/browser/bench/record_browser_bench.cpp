// The record browser over 1,000,000 punches of 10,000 employees (100 each, in 20 departments),
// searched at the root by an operator who may see every department:
// - BM_FirstScreen: S_Search until the grid has painted its first screen. Budget 0.3 s.
// - BM_ScrollToEnd: reading every further page as a scroll to the end asks for them, through the
//   grid's own sorting proxy; `max_page_ms` is the longest single page and `pages_over_50ms` counts
//   the pages that took longer than 50 ms (a pause the eye would see is one of about 0.1 s).
// - BM_SortByName: a click on the name column's header: every page read, then the whole list
//   sorted.
// - BM_ReportPreview: S_Report over the whole list until the preview is ready (no budget).
// - BM_RawExport: the punch-file export of the whole list from a fresh search. Budget 5 s.
//
// The database is made on first use (about half a minute) at KELVORK_BENCH_DB when set (and
// kept there for the next run), else in a temporary folder.
//
//   record-browser-bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include "frm_preview.h"
#include "frm_record.h"
#include "list_grid.h"
#include "message_box.h"
#include "punch_list_model.h"
#include "report_document.h"
#include "rights.h"
#include "texts.h"

#include <QApplication>
#include <QDateEdit>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimeEdit>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

using namespace kelvork;
using records::browser::PunchListModel;
using records::browser::TFrmRecord;
using Clock = std::chrono::steady_clock;

constexpr int kEmployees = 10000;
constexpr int kPunchesEach = 100;
constexpr int kDepartments = 20;

Database* g_db = nullptr;
QString g_folder;

DbStatus fill(Database& db)
{
    Transaction tx(db);
    DbStatus st = db.exec(
        QStringLiteral("insert into Dept (Deptid, DeptName, SupDeptid) values (1, 'Head office', 0)"));
    for (int d = 2; st.ok() && d <= kDepartments + 1; ++d)
        st = db.exec(
            QStringLiteral("insert into Dept (Deptid, DeptName, SupDeptid) values (:I, :N, 1)"),
            {{QStringLiteral("I"), d}, {QStringLiteral("N"), QStringLiteral("Department %1").arg(d)}});
    Statement user =
        db.statement(QStringLiteral("insert into Userinfo (Userid, Name, Deptid) values (:U, :N, :D)"));
    Statement punch = db.statement(QStringLiteral(
        "insert into Checkinout (Userid, Checktime, Checktype, Sensorid) values (:U, :T, :C, :S)"));
    const QDateTime start(QDate(2024, 3, 1), QTime(0, 0));
    for (int e = 1; st.ok() && e <= kEmployees; ++e) {
        const QString userid = QString::number(e);
        st = user.exec({{QStringLiteral("U"), userid},
                        {QStringLiteral("N"), QStringLiteral("Employee %1").arg(e)},
                        {QStringLiteral("D"), 2 + e % kDepartments}});
        // Two punches a day over 50 days: in at about eight, out at about five.
        for (int p = 0; st.ok() && p < kPunchesEach; ++p) {
            const QDateTime at =
                start.addDays(p / 2).addSecs(p % 2 ? 17 * 3600 + e % 600 : 8 * 3600 - e % 600);
            st = punch.exec({{QStringLiteral("U"), userid},
                             {QStringLiteral("T"), at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))},
                             {QStringLiteral("C"), p % 2 ? QStringLiteral("O") : QStringLiteral("I")},
                             {QStringLiteral("S"), QString::number(1 + e % 8)}});
        }
    }
    return st.ok() ? tx.commit() : st;
}

// A screen searched over the whole span.
struct SearchedScreen {
    TFrmRecord screen {*g_db, nullptr};
    SearchedScreen()
    {
        screen.resize(1600, 1000);
        screen.show();
        screen.S_Date->setDate(QDate(2024, 3, 1));
        screen.E_Date->setDate(QDate(2024, 4, 30));
    }
    void search()
    {
        screen.S_Search->click();
        QApplication::processEvents(); // the grid paints its first screen
    }
};

void BM_FirstScreen(benchmark::State& state)
{
    SearchedScreen s;
    for (auto _ : state)
        s.search();
    state.counters["total"] = s.screen.model()->total();
    state.counters["rows_read"] = s.screen.model()->rowCount();
}
BENCHMARK(BM_FirstScreen)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_ScrollToEnd(benchmark::State& state)
{
    SearchedScreen s;
    double longest = 0;
    int pages = 0;
    int slowPages = 0;
    for (auto _ : state) {
        state.PauseTiming();
        s.search();
        state.ResumeTiming();
        QAbstractItemModel* shown = s.screen.DB_Record->model();
        while (shown->canFetchMore({})) {
            const auto start = Clock::now();
            shown->fetchMore({});
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            longest = std::max(longest, ms);
            ++pages;
            slowPages += ms > 50 ? 1 : 0;
        }
        s.screen.DB_Record->scrollToBottom();
        QApplication::processEvents();
    }
    state.counters["rows"] = s.screen.model()->rowCount();
    state.counters["max_page_ms"] = longest;
    state.counters["pages"] = pages;
    state.counters["pages_over_50ms"] = slowPages;
}
BENCHMARK(BM_ScrollToEnd)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_SortByName(benchmark::State& state)
{
    SearchedScreen s;
    for (auto _ : state) {
        state.PauseTiming();
        s.search();
        state.ResumeTiming();
        s.screen.DB_Record->sortByColumn(PunchListModel::UsernameColumn, Qt::DescendingOrder);
        QApplication::processEvents();
        state.PauseTiming();
        s.screen.DB_Record->sortByColumn(-1, Qt::AscendingOrder); // the search's own order again
        state.ResumeTiming();
    }
    state.counters["rows"] = s.screen.model()->rowCount();
}
BENCHMARK(BM_SortByName)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_ReportPreview(benchmark::State& state)
{
    SearchedScreen s;
    int pages = 0;
    report::ScopedPreviewHook preview([&](report::TFrmPreview& p) { pages = p.document().pageCount(); });
    for (auto _ : state) {
        state.PauseTiming();
        s.search();
        state.ResumeTiming();
        s.screen.S_Report->click();
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_ReportPreview)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_RawExport(benchmark::State& state)
{
    SearchedScreen s;
    ui::ScopedMessageBoxHook answer([](ui::MessageKind, const QString&, const QString&) { return true; });
    const QString path = g_folder + QStringLiteral("/punches.txt");
    for (auto _ : state) {
        state.PauseTiming();
        s.search();
        state.ResumeTiming();
        if (s.screen.exportTo(path, records::browser::RecordExportFormat::PunchFile).isEmpty())
            state.SkipWithError("the export failed");
    }
    state.counters["bytes"] = static_cast<double>(QFileInfo(path).size());
}
BENCHMARK(BM_RawExport)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir temp;
    g_folder = temp.path();
    texts::configure(temp.path(), 1);
    const char* given = std::getenv("KELVORK_BENCH_DB");
    const QString path = given ? QString::fromUtf8(given) : temp.filePath(QStringLiteral("browser-bench.db"));
    const bool made = !QFileInfo::exists(path);
    Database db;
    if (DbStatus st = db.open(QStringLiteral("Provider=SQLite;Data Source=") + path); !st.ok()) {
        std::fprintf(stderr, "record-browser-bench: %s\n", st.message().toUtf8().constData());
        return 1;
    }
    if (made) {
        std::fprintf(stderr, "record-browser-bench: making %d punches in %s\n", kEmployees * kPunchesEach,
                     path.toUtf8().constData());
        if (DbStatus st = fill(db); !st.ok()) {
            std::fprintf(stderr, "record-browser-bench: %s\n", st.message().toUtf8().constData());
            return 1;
        }
    }
    g_db = &db;
    // An operator who may see every department: the search goes through the department rule.
    operators::TCZY& czy = operators::CZY();
    czy.loggedIn = true;
    czy.name = QStringLiteral("Admin");
    QString rights;
    for (int d = 1; d <= kDepartments + 1; ++d)
        rights += QStringLiteral("A%1Z").arg(d);
    czy.setDeptRights(rights);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
