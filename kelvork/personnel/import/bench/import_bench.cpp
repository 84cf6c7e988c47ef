// How long an import of 20,000 employees takes, from reading the file to the last commit, into a
// SQLite database that holds their departments (each run adds all 20,000 anew).
//   build/bin/employee_import_bench --benchmark_min_time=1
#include "employee_import_store.h"
#include "import_file.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

using namespace kelvork;
using namespace kelvork::personnel;

namespace {

// Employee i is placed in department i % 5; employee 1, for example, goes to 销售部.
constexpr int kEmployees = 20000;
const QStringList kDepartments = {"研发部", "销售部", "生产一部", "生产二部", "财务部"};

// A single static folder holds both input files and the database for the whole process.
QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

QString employeeName(int i) { return QStringLiteral("员工%1").arg(i); }

// The 20,000 employees as a worksheet with all fourteen columns, as the employee list exports it.
const QString& xlsxFile()
{
    // The file is built once, on the first call; later calls return the same path.
    static const QString path = [] {
        const QString p = folder().filePath("employees.xlsx");
        lxw_workbook_options options {};
        // constant_memory makes libxlsxwriter flush rows as they are written, which keeps memory
        // low but requires rows to be written in order, as the loops do.
        options.constant_memory = LXW_TRUE;
        lxw_workbook* book = workbook_new_opt(p.toUtf8().constData(), &options);
        lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
        const char* heading[] = {"编号", "姓名", "部门", "职务", "聘用日期", "联系电话", "联系地址",
                                 "性别", "民族", "籍贯", "卡号", "手机",     "身份证号", "学历"};
        // Row 0 holds the fourteen headings, so employees start at row 1.
        for (int c = 0; c < 14; ++c)
            worksheet_write_string(sheet, 0, lxw_col_t(c), heading[c], nullptr);
        for (int i = 1; i <= kEmployees; ++i) {
            const auto r = lxw_row_t(i);
            const QStringList cells = {QString::number(100000 + i),
                                       employeeName(i),
                                       kDepartments[i % kDepartments.size()],
                                       "工程师",
                                       "2004-01-31",
                                       "010-12345678",
                                       "北京市东城区某某路100号",
                                       i % 2 ? "男" : "女",
                                       "汉",
                                       "山东",
                                       QString::number(5000000 + i),
                                       "13900000000",
                                       "110101199901011234",
                                       "本科"};
            // Column 0 is written as a numeric cell, so cells[0] is never used.
            worksheet_write_number(sheet, r, 0, 100000 + i, nullptr);
            for (int c = 1; c < 14; ++c)
                worksheet_write_string(sheet, r, lxw_col_t(c), cells[c].toUtf8().constData(), nullptr);
        }
        workbook_close(book);
        return p;
    }();
    return path;
}

// The same employees as a UTF-8 text file: number, name, department name.
const QString& textFile()
{
    static const QString path = [] {
        const QString p = folder().filePath("employees.txt");
        QFile f(p);
        // If the file cannot be opened, the path is still returned; the import then stores fewer
        // than kEmployees, and the benchmark skips with an error.
        if (f.open(QIODevice::WriteOnly)) {
            QByteArray all;
            for (int i = 1; i <= kEmployees; ++i)
                all += (QString::number(100000 + i) + '\t' + employeeName(i) + '\t' +
                        kDepartments[i % kDepartments.size()] + "\r\n")
                           .toUtf8();
            f.write(all);
        }
        return p;
    }();
    return path;
}

Database& database()
{
    // Kept open to the end of the process: Qt's SQL drivers are gone before static objects are.
    static Database* db = [] {
        auto* d = new Database;
        (void)d->open("Provider=SQLite;Data Source=" + folder().filePath("Rud2003.db"));
        // The five departments are inserted once, with SupDeptid 0, so the imported names find
        // existing departments.
        for (const QString& name : kDepartments)
            (void)d->exec("insert into Dept (Deptname, SupDeptid) values (:N, 0)", {{"N", name}});
        return d;
    }();
    return *db;
}

void importFile(benchmark::State& state, const QString& path, ImportFileType type)
{
    Database& db = database();
    for (auto _ : state) {
        // Clearing Userinfo is left out of the timing, so each iteration inserts all 20,000 into
        // an empty table.
        state.PauseTiming();
        (void)db.exec("delete from Userinfo");
        state.ResumeTiming();
        // The timed part runs from reading the file through storing every row.
        const ImportOutcome out = importRows(db, readImportFile(path, type), type);
        // A short count stops the run, so no time is reported for a partial import.
        if (out.stored != kEmployees) {
            state.SkipWithError("not every employee was stored");
            break;
        }
    }
    state.counters["employees"] = kEmployees;
}

void ImportXlsx20000(benchmark::State& state) { importFile(state, xlsxFile(), ImportFileType::Xlsx); }
void ImportText20000(benchmark::State& state) { importFile(state, textFile(), ImportFileType::Text); }

// The reading alone, to tell the reader's share from the store's.
void ReadXlsx20000(benchmark::State& state)
{
    // DoNotOptimize on the row count keeps the read from being dropped.
    for (auto _ : state)
        benchmark::DoNotOptimize(readImportFile(xlsxFile(), ImportFileType::Xlsx).rows.size());
}

BENCHMARK(ImportXlsx20000)->Unit(benchmark::kMillisecond);
BENCHMARK(ImportText20000)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadXlsx20000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
