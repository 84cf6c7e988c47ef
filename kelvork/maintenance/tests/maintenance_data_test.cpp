// Clearing expired data, backup names and copies, the initialisation's content exchange and the
// removal of the template folder.
#include "database_files.h"
#include "expired_data.h"
#include "schema.h"
#include "test_database.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace kelvork::maintenance {
namespace {

using testdb::TestDatabase;

// Reads the first column of the first row as an int. It serves both for counts and for single
// values such as Schid.
int count(Database& db, const char* sql) { return db.scalar(QString::fromLatin1(sql)).toInt(); }

// An ASSERT inside a void helper returns only from the helper. A failed statement is reported with
// its SQL, but the test goes on.
void exec(Database& db, const char* sql) { ASSERT_TRUE(db.exec(QString::fromLatin1(sql)).ok()) << sql; }

// Parameterised over every engine allEngines returns. Engines not reachable here are skipped.
class ClearExpiredData : public ::testing::TestWithParam<Engine> { };

TEST_P(ClearExpiredData, RemovesWhatLiesBeforeTheCutOffAndKeepsTheRest)
{
    TestDatabase tdb(GetParam());
    if (!tdb.available())
        GTEST_SKIP() << tdb.skipReason().toStdString();
    ASSERT_TRUE(tdb.ok()) << tdb.error().toStdString();
    Database& db = tdb.db();
    // The rows straddle the cut-off: one second before 2024-03-01 and exactly at its midnight.
    // This pins down that rows on the cut-off day itself are kept.
    exec(db, "insert into Checkinout (Userid, Checktime, Checktype) values ('1', '2024-02-29 23:59:59', 'I')");
    exec(db, "insert into Checkinout (Userid, Checktime, Checktype) values ('1', '2024-03-01 00:00:00', 'I')");
    exec(db, "insert into CheckLog (Userid, Checktime, Checktype, OPFlag) values ('1', '2024-02-29 23:59:59', 'I', 1)");
    exec(db, "insert into CheckLog (Userid, Checktime, Checktype, OPFlag) values ('1', '2024-03-01 00:00:00', 'I', 1)");
    // Usershift rows are judged by EndDate. The assignment ending 29 Feb goes and the one ending 1
    // Mar stays, even though both begin before the cut-off.
    exec(db, "insert into Usershift (Userid, Schid, BeginDate, EndDate) values ('1', 1, '2024-01-01', '2024-02-29')");
    exec(db, "insert into Usershift (Userid, Schid, BeginDate, EndDate) values ('1', 2, '2024-01-01', '2024-03-01')");
    exec(db, "insert into UserTempshift (Userid, Timeid, Workdate) values ('1', 1, '2024-02-29')");
    exec(db, "insert into UserTempshift (Userid, Timeid, Workdate) values ('1', 1, '2024-03-01')");
    exec(db, "insert into OPLog (OPid, Optime, OPlog) values (1, '2024-02-29 23:59:59', 'old')");
    exec(db, "insert into OPLog (OPid, Optime, OPlog) values (1, '2024-03-01 00:00:00', 'new')");
    // A leave long before the cut-off must still survive the clear.
    exec(db, "insert into UserLeave (Userid, BeginTime, EndTime, LeaveClassid) values "
             "('1', '2020-01-01 08:00:00', '2020-01-01 17:00:00', 1)");

    std::vector<ClearStep> steps;
    // The callback records the steps in the order they ran. Assignments is reported twice, between
    // the edit log and the operation log.
    ASSERT_TRUE(clearExpiredData(db, QDate(2024, 3, 1), [&](ClearStep s) { steps.push_back(s); }).ok());

    EXPECT_EQ(count(db, "select count(*) from Checkinout where Checktime='2024-03-01 00:00:00'"), 1);
    EXPECT_EQ(count(db, "select count(*) from Checkinout"), 1);
    EXPECT_EQ(count(db, "select count(*) from CheckLog"), 1);
    EXPECT_EQ(count(db, "select Schid from Usershift"), 2);
    EXPECT_EQ(count(db, "select count(*) from Usershift"), 1);
    EXPECT_EQ(count(db, "select count(*) from UserTempshift"), 1);
    EXPECT_EQ(db.scalar("select OPlog from OPLog").toString(), "new");
    EXPECT_EQ(count(db, "select count(*) from UserLeave"), 1); // leaves are never cleared
    EXPECT_EQ(steps, (std::vector<ClearStep>{ClearStep::Punches, ClearStep::EditLog, ClearStep::Assignments,
                                              ClearStep::Assignments, ClearStep::OperationLog}));
}

TEST_P(ClearExpiredData, AFailingStepLeavesEveryTableAsItWas)
{
    TestDatabase tdb(GetParam());
    if (!tdb.available())
        GTEST_SKIP() << tdb.skipReason().toStdString();
    ASSERT_TRUE(tdb.ok()) << tdb.error().toStdString();
    Database& db = tdb.db();
    exec(db, "insert into Checkinout (Userid, Checktime, Checktype) values ('1', '2004-01-01 08:00:00', 'I')");
    // Dropping OPLog makes the last step fail after the earlier deletes have run. The surviving
    // punch shows that those deletes were undone too.
    exec(db, "drop table OPLog"); // the last delete fails
    EXPECT_FALSE(clearExpiredData(db, QDate(2024, 3, 1)).ok());
    EXPECT_EQ(count(db, "select count(*) from Checkinout"), 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, ClearExpiredData, ::testing::ValuesIn(testdb::allEngines()),
                         testdb::engineName);

TEST(ClearExpiredData, TheCutOffMustLieThirtyDaysBack)
{
    const QDate today(2024, 3, 31);
    // 31 March minus 30 days is 1 March. A cut-off is accepted when it is on or before that date.
    EXPECT_EQ(latestCutOff(today), QDate(2024, 3, 1));
    EXPECT_TRUE(QDate(2024, 3, 1) <= latestCutOff(today));  // 30 days: accepted
    EXPECT_FALSE(QDate(2024, 3, 2) <= latestCutOff(today)); // 29 days: refused
}

TEST(BackUp, TheFileNameGetsTheDatabaseExtension)
{
    // The extension becomes .db whether it is missing, already .db or different.
    EXPECT_EQ(backupFileName("/tmp/Backup"), "/tmp/Backup.db");
    EXPECT_EQ(backupFileName("/tmp/Backup.db"), "/tmp/Backup.db");
    EXPECT_EQ(backupFileName("/tmp/Backup.mdb"), "/tmp/Backup.db");
}

TEST(BackUp, WritesAWholeCopyOverTheTargetAndNothingBesideIt)
{
    TestDatabase tdb(Engine::SQLite);
    ASSERT_TRUE(tdb.ok()) << tdb.error().toStdString();
    exec(tdb.db(), "insert into Checkinout (Userid, Checktime, Checktype) values ('7', '2004-01-01 08:00:00', 'I')");
    QDir folder(tdb.folder());
    folder.mkdir("out");
    const QString target = folder.filePath("out/Backup.db");
    {
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("an older backup");
    }
    ASSERT_TRUE(backUpTo(tdb.db(), target).ok());
    // Only Backup.db is listed, hidden files included, so no temporary or journal file is left
    // beside the copy. Its content has replaced the older bytes.
    EXPECT_EQ(QDir(folder.filePath("out")).entryList(QDir::Files | QDir::Hidden), QStringList{"Backup.db"});
    Database copy;
    ASSERT_TRUE(copy.open("Provider=SQLite;Data Source=" + target).ok());
    EXPECT_EQ(copy.scalar("select Userid from Checkinout").toString(), "7");
}

TEST(BackUp, AServerConnectionHasNoFileToCopy)
{
    // A PostgreSQL connection has no database file, so both backup and in-place compaction fail.
    TestDatabase tdb(Engine::PostgreSQL);
    if (!tdb.available())
        GTEST_SKIP() << tdb.skipReason().toStdString();
    ASSERT_TRUE(tdb.ok());
    EXPECT_FALSE(backUpTo(tdb.db(), tdb.folder() + "/Backup.db").ok());
    EXPECT_FALSE(compactInPlace(tdb.db()).ok());
}

TEST(Initialise, LeavesOnlyThePristineContentWithItsCounters)
{
    TestDatabase tdb(Engine::SQLite);
    ASSERT_TRUE(tdb.ok()) << tdb.error().toStdString();
    Database& db = tdb.db();
    const QString pristinePath = tdb.folder() + "/Rud2003.bak";
    ASSERT_TRUE(writePristineDatabase(pristinePath).ok());
    {
        Database pristine;
        ASSERT_TRUE(pristine.open("Provider=SQLite;Data Source=" + pristinePath).ok());
        // A marker row in the pristine file tells its content apart from the live database's.
        exec(pristine, "insert into Dept (Deptid, Deptname, SupDeptid) values (1, 'Pristine', 0)");
    }
    exec(db, "insert into Dept (Deptid, Deptname, SupDeptid) values (1, 'Ours', 0)");
    exec(db, "insert into Dept (Deptid, Deptname, SupDeptid) values (2, 'Sales', 1)");
    exec(db, "insert into Checkinout (Userid, Checktime, Checktype) values ('7', '2004-01-01 08:00:00', 'I')");
    exec(db, "insert into OPLog (OPid, Optime, OPlog) values (1, '2004-01-01 08:00:00', 'x')");

    ASSERT_TRUE(restorePristineContent(db, pristinePath).ok());
    EXPECT_EQ(count(db, "select count(*) from Dept"), 1);
    EXPECT_EQ(db.scalar("select Deptname from Dept").toString(), "Pristine");
    EXPECT_EQ(count(db, "select count(*) from Checkinout"), 0);
    exec(db, "insert into OPLog (OPid, Optime, OPlog) values (1, '2004-01-01 08:00:00', 'y')");
    // Logid 1 for the first new log row shows that the counter came from the pristine file and did
    // not continue after the old "x" row.
    EXPECT_EQ(count(db, "select Logid from OPLog"), 1); // the counter starts again
    EXPECT_EQ(db.scalar("PRAGMA integrity_check").toString(), "ok");
}

TEST(Initialise, AMissingPristineFileChangesNothing)
{
    TestDatabase tdb(Engine::SQLite);
    ASSERT_TRUE(tdb.ok());
    exec(tdb.db(), "insert into Checkinout (Userid, Checktime, Checktype) values ('7', '2004-01-01 08:00:00', 'I')");
    // The missing file must make the call fail before anything in the live database changes.
    EXPECT_FALSE(restorePristineContent(tdb.db(), tdb.folder() + "/missing.bak").ok());
    EXPECT_EQ(count(tdb.db(), "select count(*) from Checkinout"), 1);
}

TEST(TemplateFolder, IsRemovedWithoutFollowingALinkOutOfIt)
{
    QTemporaryDir root;
    QDir dir(root.path());
    dir.mkpath("Template/sub");
    dir.mkpath("elsewhere");
    QFile(dir.filePath("elsewhere/keep.qvf")).open(QIODevice::WriteOnly);
    QFile(dir.filePath("Template/1_0.qvf")).open(QIODevice::WriteOnly);
    QFile(dir.filePath("Template/sub/2_0.qvf")).open(QIODevice::WriteOnly);
    // One link to a folder and one to a file, both pointing outside Template.
    ASSERT_TRUE(QFile::link(dir.filePath("elsewhere"), dir.filePath("Template/link")));
    ASSERT_TRUE(QFile::link(dir.filePath("elsewhere/keep.qvf"), dir.filePath("Template/file-link.qvf")));

    // The links themselves are removed, not their targets, so elsewhere/keep.qvf remains.
    ASSERT_TRUE(removeFolder(dir.filePath("Template")));
    EXPECT_FALSE(dir.exists("Template"));
    EXPECT_TRUE(QFile::exists(dir.filePath("elsewhere/keep.qvf")));
    // A second removal of a folder that is already gone still reports success.
    EXPECT_TRUE(removeFolder(dir.filePath("Template"))); // already gone: no error
}

} // namespace
} // namespace kelvork::maintenance
