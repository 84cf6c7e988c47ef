// Importing a punch file of 1,000,000 lines into a database of 10,000 employees on SQLite, as
// kelvork-import-punches does it (budget: under 10 s), against the floor: merely inserting the rows
// it stores with one prepared statement in one transaction. The file holds 50 days of two punches
// per employee, in the order a terminal program writes them (day by day), with one line in a
// hundred repeating an earlier one (reported as a duplicate) and one in two hundred naming an
// unknown employee.
//
//   punch-import-bench --benchmark_repetitions=3
//
// BM_ImportCommand runs the command's code (the report goes to a discarding stream, the operation
// log is written); BM_ImportScreen the same file through FrmInRecord (budget: at most 1.3 x the
// command); BM_InsertFloor the floor. Every iteration starts from the same database without
// punches. The files are made once and kept in KELVORK_IMPORT_BENCH_DIR (default bench/import in the
// build folder).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QSqlQuery>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <ostream>
#include <streambuf>

#include "database.h"
#include "frm_inrecord.h"
#include "import_command.h"
#include "punch_file.h"
#include "punch_import.h"
#include "schema.h"

namespace {

using namespace kelvork;

constexpr int kEmployees = 10000;
constexpr int kDays = 50;

QString benchDir()
{
    const char* env = std::getenv("KELVORK_IMPORT_BENCH_DIR");
    return QString::fromUtf8(env && *env ? env : KELVORK_IMPORT_BENCH_DEFAULT_DIR);
}
QString templatePath() { return benchDir() + "/employees-10000.db"; }
QString workPath() { return benchDir() + "/work.db"; }
QString punchPath() { return benchDir() + "/punches-1000000.txt"; }

QString userid(int i) { return QString::number(100000 + i); }

bool makeTemplate()
{
    if (QFileInfo::exists(templatePath()))
        return true;
    DbStatus st = writePristineDatabase(templatePath());
    Database db;
    if (st.ok())
        st = db.open("Provider=SQLite;Data Source=" + templatePath());
    if (st.ok()) {
        Transaction tx(db);
        for (int i = 0; i < kEmployees && st.ok(); ++i)
            st = db.exec("insert into Userinfo (Userid, Name, Deptid) values (:U, :N, 1)",
                         {{"U", userid(i)}, {"N", "E" + userid(i)}});
        if (st.ok())
            st = tx.commit();
    }
    if (!st.ok()) {
        std::fprintf(stderr, "punch-import-bench: %s\n", qPrintable(st.message()));
        db.close();
        QFile::remove(templatePath());
        return false;
    }
    return true;
}

bool makePunchFile()
{
    if (QFileInfo::exists(punchPath()))
        return true;
    QFile file(punchPath());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray buffer;
    QByteArray previous;
    int lines = 0;
    const QDate first(2004, 3, 1);
    for (int d = 0; d < kDays; ++d) {
        const QString day = first.addDays(d).toString("yyyy-MM-dd");
        for (int half = 0; half < 2; ++half)
            for (int e = 0; e < kEmployees; ++e) {
                ++lines;
                QByteArray line;
                if (lines % 100 == 0 && !previous.isEmpty())
                    line = previous; // a repeat: reported as a duplicate
                else
                    line = QStringLiteral("%1\t%2 %3:%4:%5\t%6\t%7\r\n")
                               .arg(lines % 200 == 1 ? QStringLiteral("999") + userid(e) : userid(e), day)
                               .arg(half ? 17 : 8, 2, 10, QChar('0'))
                               .arg(e % 60, 2, 10, QChar('0'))
                               .arg(e / 60 % 60, 2, 10, QChar('0'))
                               .arg(e % 8 + 1)
                               .arg(half ? "O" : "I")
                               .toLatin1();
                buffer += line;
                previous = line;
            }
        file.write(buffer);
        buffer.clear();
    }
    return file.error() == QFileDevice::NoError;
}

bool freshWorkDatabase()
{
    for (const char* suffix : {"", "-wal", "-shm"})
        QFile::remove(workPath() + suffix);
    return QFile::copy(templatePath(), workPath());
}

class Discard : public std::streambuf {
protected:
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

void BM_ImportCommand(benchmark::State& state)
{
    Discard discard;
    std::ostream out(&discard);
    importpunches::ImportOptions options;
    options.db = workPath().toStdString();
    options.files = {punchPath().toStdString()};
    for (auto _ : state) {
        state.PauseTiming();
        if (!freshWorkDatabase()) {
            state.SkipWithError("cannot copy the template database");
            return;
        }
        state.ResumeTiming();
        if (importpunches::RunImportCommand(options, out, std::cerr) != importpunches::kExitOk) {
            state.SkipWithError("the import failed");
            return;
        }
    }
    state.counters["lines"] = 1000000;
}

void BM_InsertFloor(benchmark::State& state)
{
    // The rows the import stores, read and checked beforehand: only their insertion is timed.
    QFile file(punchPath());
    if (!file.open(QIODevice::ReadOnly)) {
        state.SkipWithError("no punch file");
        return;
    }
    const QByteArray bytes = file.readAll();
    std::vector<records::PunchLine> rows;
    {
        records::PunchFileReader reader(bytes);
        records::PunchLine line;
        QSet<QString> seen;
        while (reader.next(line))
            if (!line.userid.startsWith("999") && !seen.contains(line.userid + line.checktime)) {
                seen.insert(line.userid + line.checktime);
                rows.push_back(line);
            }
    }
    for (auto _ : state) {
        state.PauseTiming();
        if (!freshWorkDatabase()) {
            state.SkipWithError("cannot copy the template database");
            return;
        }
        state.ResumeTiming();
        Database db;
        DbStatus st = db.open("Provider=SQLite;Data Source=" + workPath());
        QSqlQuery insert = db.prepare("insert into Checkinout (Userid, Checktime, Checktype, Sensorid) "
                                      "values (:Userid, :Checktime, :Checktype, :Sensorid)",
                                      {{"Userid", QString()},
                                       {"Checktime", QString()},
                                       {"Checktype", QString()},
                                       {"Sensorid", QString()}},
                                      st.ok() ? &st : nullptr);
        if (st.ok())
            st = db.begin();
        for (const records::PunchLine& row : rows) {
            if (!st.ok())
                break;
            insert.bindValue(0, row.userid);
            insert.bindValue(1, row.checktime);
            insert.bindValue(2, row.checktype);
            insert.bindValue(3, row.sensorid);
            if (!insert.exec())
                st = DbStatus::failure("insert failed");
        }
        if (st.ok())
            st = db.commit();
        if (!st.ok()) {
            state.SkipWithError(qPrintable(st.message()));
            return;
        }
    }
    state.counters["rows"] = static_cast<double>(rows.size());
}

// The import alone (no command around it) with the batch size of the argument: each commit
// rewrites the pages of the table's key that its rows touch, so small batches write far more.
void BM_ImportBatch(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        if (!freshWorkDatabase()) {
            state.SkipWithError("cannot copy the template database");
            return;
        }
        state.ResumeTiming();
        Database db;
        DbStatus st = db.open("Provider=SQLite;Data Source=" + workPath());
        records::PunchImport import(db, static_cast<int>(state.range(0)));
        const auto r = import.run(punchPath());
        if (!st.ok() || !r.status.ok()) {
            state.SkipWithError("the import failed");
            return;
        }
    }
}
BENCHMARK(BM_ImportBatch)
    ->Arg(5000)
    ->Arg(20000)
    ->Arg(50000)
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);

// Reading the file alone: the reader's share of the import.
void BM_ReadPunchFile(benchmark::State& state)
{
    QFile file(punchPath());
    if (!file.open(QIODevice::ReadOnly)) {
        state.SkipWithError("no punch file");
        return;
    }
    const uchar* bytes = file.map(0, file.size());
    for (auto _ : state) {
        records::PunchFileReader reader(QByteArrayView(bytes, file.size()));
        records::PunchLine line;
        int lines = 0;
        while (reader.next(line))
            ++lines;
        benchmark::DoNotOptimize(lines);
    }
}

BENCHMARK(BM_ReadPunchFile)->Unit(benchmark::kMillisecond)->UseRealTime();
// The same import from the screen FrmInRecord, with its progress and its list of problems.
void BM_ImportScreen(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        if (!freshWorkDatabase()) {
            state.SkipWithError("cannot copy the template database");
            return;
        }
        state.ResumeTiming();
        Database db;
        if (!db.open("Provider=SQLite;Data Source=" + workPath()).ok()) {
            state.SkipWithError("cannot open the database");
            return;
        }
        records::TFrmInRecord screen(db);
        screen.Flname->setText(punchPath());
        screen.S_OK->click();
        if (!screen.Infoview->toPlainText().contains(QStringLiteral("1000000"))) {
            state.SkipWithError("the import did not finish");
            return;
        }
    }
}

BENCHMARK(BM_ImportScreen)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_ImportCommand)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_InsertFloor)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    // The screen runs headless unless a display is asked for.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QDir().mkpath(benchDir());
    std::fprintf(stderr, "punch-import-bench: files in %s\n", qPrintable(benchDir()));
    if (!makeTemplate() || !makePunchFile()) {
        std::fprintf(stderr, "punch-import-bench: cannot make the database or the punch file\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
