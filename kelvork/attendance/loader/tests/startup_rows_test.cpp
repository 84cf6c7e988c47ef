// The rows a new database gets: parameters row, root department, items, Admin.
#include "startup_rows.h"

#include <gtest/gtest.h>

#include "test_database.h"

namespace kelvork::loader {
namespace {

// Runs once for each engine in testdb::allEngines(), and each run is named by testdb::engineName.
class StartupRowsTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        tdb_ = std::make_unique<testdb::TestDatabase>(GetParam());
        // When the test database reports that the engine is not available, the test is skipped
        // with its reason instead of failing.
        if (!tdb_->available())
            GTEST_SKIP() << tdb_->skipReason().toStdString();
        ASSERT_TRUE(tdb_->ok()) << tdb_->error().toStdString();
    }
    // Gathers the first column of every returned row as text; a failed query is recorded as a
    // failure but still returns the rows read so far.
    QStringList column(const QString& sql)
    {
        QStringList values;
        Query q = tdb_->db().query(sql);
        while (q.next())
            values << q.value(0).toString();
        EXPECT_TRUE(q.ok()) << q.error().toStdString();
        return values;
    }
    std::unique_ptr<testdb::TestDatabase> tdb_;
};

TEST_P(StartupRowsTest, NewDatabaseGetsEachRowOnce)
{
    Database& db = tdb_->db();
    ASSERT_TRUE(EnsureStartupRows(db).ok());
    // The second call must add nothing, so each expected list below holds exactly one row.
    ASSERT_TRUE(EnsureStartupRows(db).ok());
    EXPECT_EQ(column("select Company from BasePara"), QStringList {"总公司"});
    EXPECT_EQ(column("select Deptname || '/' || SupDeptid from Dept"), QStringList {"总公司/0"});
    EXPECT_EQ(
        column("select Itemname from Statitems order by Itemname"),
        (QStringList {"Absent", "BLeave", "Early", "FreeOT", "Late", "Leave", "Normal", "Out", "Overtime"}));
    EXPECT_EQ(column("select MinUnit from Statitems where Itemname = 'Late'"), QStringList {"1"});
    // The root department's id is read back rather than assumed, because Admin's Deptpower is
    // expected as "A", that id, then "Z".
    const QString root = column("select Deptid from Dept").value(0);
    EXPECT_EQ(column("select Name || '|' || Pwd || '|' || Authority || '|' || Deptpower from OPinfo"),
              QStringList {"Admin||" + QString(32, 'Y') + "|A" + root + "Z"});
}

TEST_P(StartupRowsTest, ExistingRowsStayAndAdminGetsEveryRightAgain)
{
    Database& db = tdb_->db();
    ASSERT_TRUE(db.exec("insert into BasePara (Company) values ('ACME')").ok());
    ASSERT_TRUE(db.exec("insert into Dept (Deptid, Deptname, SupDeptid) values (7, 'Other', 3)").ok());
    ASSERT_TRUE(
        db.exec("insert into OPinfo (Name, Pwd, Authority, Deptpower) values ('clerk', '', 'NNN', '')").ok());
    // The lowercase 'admin' row is expected to gain every right, and no further OPinfo row is
    // expected, since only two rows are listed.
    ASSERT_TRUE(
        db.exec("insert into OPinfo (Name, Pwd, Authority, Deptpower) values ('admin', 'AB', 'NNN', '')")
            .ok());
    ASSERT_TRUE(EnsureStartupRows(db).ok());
    EXPECT_EQ(column("select Company from BasePara"), QStringList {"ACME"});
    EXPECT_EQ(column("select Deptname from Dept"), QStringList {"Other"}); // BasePara was there: no root
    EXPECT_EQ(column("select Authority || Deptpower from OPinfo order by Opid"),
              (QStringList {"NNN", QString(32, 'Y') + "A7Z"}));
}

INSTANTIATE_TEST_SUITE_P(Engines, StartupRowsTest, ::testing::ValuesIn(testdb::allEngines()),
                         testdb::engineName);

} // namespace
} // namespace kelvork::loader
