/*
 * Tests the punch-import command in two ways: the option parser is called directly, and the built
 * program is started as a child process, the way a scheduled job runs it. The fixture sets up a
 * SQLite test database with one employee, Userid '1', and writes punch files into a temporary
 * folder. It runs the program there with KELVORK_HOME pointing at that folder. Checks cover the
 * exit code, the exact text on standard output and standard error, and afterwards the OPLog and
 * Checkinout rows.
 */
#include "import_command.h"

#include "test_database.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kelvork;
using namespace kelvork::importpunches;

namespace {

TEST(ImportOptions, ReadsTheDatabaseAndFilesAndRefusesTheRest)
{
    std::string error;
    auto o = ParseImportOptions({"--db", "a.db", "x.txt", "y.txt"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->db, "a.db");
    EXPECT_EQ(o->files, std::vector<std::string>({"x.txt", "y.txt"}));
    // Files may come before --db, and the '=' form carries a connection string that holds '='
    // characters of its own.
    o = ParseImportOptions({"x.txt", "--db=Provider=PostgreSQL;Host=h"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->db, "Provider=PostgreSQL;Host=h");

    // In order: nothing; no --db; no files; --db without a value; --db twice; an unknown option;
    // an empty --db= value.
    const std::vector<std::vector<std::string>> bad = {{},
                                                       {"x.txt"},
                                                       {"--db", "a.db"},
                                                       {"--db"},
                                                       {"--db", "a.db", "--db", "b.db", "x.txt"},
                                                       {"--db", "a.db", "--verbose", "x.txt"},
                                                       {"--db=", "x.txt"}};
    for (const auto& args : bad) {
        error.clear();
        EXPECT_FALSE(ParseImportOptions(args, error)) << args.size();
        EXPECT_FALSE(error.empty());
    }
}

// The program as a scheduled job runs it, on a SQLite file.
class ImportProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tdb_.ok()) << tdb_.error().toStdString();
        // Only Userid '1' exists, so a punch for '7' is refused as unknown.
        ASSERT_TRUE(tdb_.db().exec("insert into Userinfo (Userid, Name, Deptid) values ('1', 'A', 1)").ok());
        dbFile_ = tdb_.db().filePath();
    }
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir_.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    struct Run {
        int exitCode;
        QString out, err;
    };
    Run run(const QStringList& args)
    {
        QProcess p;
        p.setWorkingDirectory(dir_.path());
        p.setProcessEnvironment([&] {
            auto env = QProcessEnvironment::systemEnvironment();
            env.insert("KELVORK_HOME", dir_.path()); // built-in texts: no language file there
            return env;
        }());
        p.start(KELVORK_IMPORT_PROGRAM, args);
        // Waits at most 60 seconds for the program to finish.
        EXPECT_TRUE(p.waitForFinished(60000));
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }

    testdb::TestDatabase tdb_ {Engine::SQLite};
    QTemporaryDir dir_;
    QString dbFile_;
};

TEST_F(ImportProgram, ReportsRefusedLinesAndCountsPerFileAndLogsEachFile)
{
    write("a.txt",
          "1\t2004-01-31 08:01:00\t1\tI\r\n7\t2004-01-31 08:02:00\t1\tI\r\n1\tsoon\t1\tI\r\n"
          "1\t2004-01-31 08:03:00\t1\tIN\r\n");
    write("b.txt", "1\t2004-01-31 08:01:00\t1\tI\r\n1\t2004-01-31 09:00:00\t1\t\xE7\xAD\xBE\r\n");
    const Run r = run({"--db", dbFile_, "a.txt", "b.txt"});
    EXPECT_EQ(r.exitCode, kExitOk) << r.err.toStdString();
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out,
              QString::fromUtf8("a.txt:2: unknown employee: 7\t2004-01-31 08:02:00\t1\tI\n"
                                "a.txt:3: unreadable time: 1\tsoon\t1\tI\n"
                                "a.txt:4: field too long: 1\t2004-01-31 08:03:00\t1\tIN\n"
                                "a.txt: 4 lines, 1 imported\n"
                                "b.txt:1: duplicate: 1\t2004-01-31 08:01:00\t1\tI\n"
                                "b.txt: 2 lines, 1 imported\n"));

    Database db;
    ASSERT_TRUE(db.open(tdb_.connectionString()).ok());
    Query q = db.query("select OPid, OPlog from OPLog order by Logid");
    QStringList entries;
    while (q.next()) {
        EXPECT_EQ(q.integer("OPid"), 0);
        entries << q.text("OPlog");
    }
    // One entry per file, in import order, with the absolute path and operator 0.
    EXPECT_EQ(entries,
              QStringList({QString::fromUtf8("由文件“ %1 ”导入考勤记录").arg(dir_.filePath("a.txt")),
                           QString::fromUtf8("由文件“ %1 ”导入考勤记录").arg(dir_.filePath("b.txt"))}));
    EXPECT_EQ(db.scalar("select count(*) from Checkinout").toInt(), 2);
}

TEST_F(ImportProgram, ExitStatusesForFilesDatabasesAndArguments)
{
    write("a.txt", "1\t2004-01-31 08:01:00\t1\tI\r\n");
    // A missing file fails the run, and the other files are still imported.
    Run r = run({"--db", dbFile_, "missing.txt", "a.txt"});
    EXPECT_EQ(r.exitCode, kExitFailed);
    EXPECT_EQ(r.out, "a.txt: 1 lines, 1 imported\n");
    EXPECT_EQ(r.err.count('\n'), 1);
    EXPECT_TRUE(r.err.contains("missing.txt")) << r.err.toStdString();

    // A missing database is not made anew.
    r = run({"--db", dir_.filePath("none.db"), "a.txt"});
    EXPECT_EQ(r.exitCode, kExitFailed);
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(QFile::exists(dir_.filePath("none.db")));
    // The file exists and passes the isFile check, but it is not a database; this must still end
    // with exactly one error line.
    write("junk.db", "not a database at all, just some text that fills a page");
    r = run({"--db", dir_.filePath("junk.db"), "a.txt"});
    EXPECT_EQ(r.exitCode, kExitFailed);
    EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();

    // Without --db the parser refuses the arguments, and the exit status is 2.
    r = run({"a.txt"});
    EXPECT_EQ(r.exitCode, kExitArguments);
    EXPECT_EQ(r.err.count('\n'), 1);
}

} // namespace
