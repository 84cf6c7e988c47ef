// The data module: its shared datasets with their look-ups and calculated fields, the reset of the
// shared department and employee queries, and a failed connection.
#include "data_module.h"
#include "test_database.h"

#include <QDate>

#include <gtest/gtest.h>

using namespace kelvork;
using kelvork::testdb::TestDatabase;

// Each test gets a fresh database for its engine, the TDM opened on it, and fixed rows. HQ and
// Sales get Deptid 1 and 2 in insertion order. Employee 12 is in Sales, A12 is in HQ, and 9 is in
// department 7, which does not exist.
class DataModule : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        tdb_ = std::make_unique<TestDatabase>(GetParam());
        // GTEST_SKIP in SetUp stops the test before its body runs, so the body never sees an
        // unopened module.
        if (!tdb_->available())
            GTEST_SKIP() << tdb_->skipReason().toStdString();
        ASSERT_TRUE(tdb_->ok()) << tdb_->error().toStdString();
        const DbStatus st = dm_.open(tdb_->connectionString());
        ASSERT_TRUE(st.ok()) << st.message().toStdString();
        for (const char* sql : {"insert into Dept (Deptname, SupDeptid) values ('HQ', 0)",
                                "insert into Dept (Deptname, SupDeptid) values ('Sales', 1)",
                                "insert into Userinfo (Userid, Name, Deptid) values ('12', 'Li', 2)",
                                "insert into Userinfo (Userid, Name, Deptid) values ('A12', 'Wu', 1)",
                                "insert into Userinfo (Userid, Name, Deptid) values ('9', 'Ma', 7)"})
            ASSERT_TRUE(db().exec(sql).ok()) << sql;
    }
    // The module's own connection, not tdb_'s, so rows inserted here are on the connection the
    // module's datasets read.
    Database& db() { return dm_.db(); }
    // Column `column` of every row of `m`, joined by '|'.
    static std::string column(DatasetModel* m, const char* column)
    {
        // Loads every row before counting, so rowCount covers the whole result and not only the
        // rows loaded so far.
        m->fetchAll();
        QStringList values;
        for (int r = 0; r < m->rowCount(); ++r)
            values << m->valueAt(r, column).toString();
        return values.join('|').toStdString();
    }
    // Declared before dm_, so dm_ is destroyed before tdb_ removes the database.
    std::unique_ptr<TestDatabase> tdb_;
    TDM dm_;
};

TEST_P(DataModule, EmployeeListLooksUpDepartmentsAndNumbers)
{
    // The reset leaves the department query open and the employee query closed until it is opened
    // with a statement.
    dm_.resetDeptAndUserQueries();
    EXPECT_TRUE(dm_.QryDept->isOpen());
    EXPECT_FALSE(dm_.QryUser->isOpen());
    dm_.QryUser->setStatement("select * from Userinfo order by Userid");
    ASSERT_TRUE(dm_.QryUser->open().ok());
    // Userid is text, so the rows sort as text: 12, then 9, then A12.
    EXPECT_EQ(column(dm_.QryUser, "Userid"), "12|9|A12");
    // Employee 9's department 7 does not exist, so its DeptName is empty; the row is still listed.
    EXPECT_EQ(column(dm_.QryUser, "DeptName"), "Sales||HQ");
    // Userid_int is the computed employee number, and A12 is not all digits, so it is null and
    // joins as empty text.
    EXPECT_EQ(column(dm_.QryUser, "Userid_int"), "12|9|");
    EXPECT_TRUE(dm_.QryUser->valueAt(2, "Userid_int").isNull());
    // The headers carry the program's names on both engines.
    EXPECT_EQ(dm_.QryUser->headerData(dm_.QryUser->columnIndex("employdate"), Qt::Horizontal).toString(),
              "EmployDate");
    // The computed field is the last column, and its header is its own name.
    EXPECT_EQ(dm_.QryUser->headerData(dm_.QryUser->columnCount() - 1, Qt::Horizontal).toString(),
              "Userid_int");
    // A caption given to a column replaces its name and outlives a refresh.
    const int nameColumn = dm_.QryUser->columnIndex("Name");
    const int last = dm_.QryUser->columnCount() - 1;
    ASSERT_TRUE(dm_.QryUser->setHeaderData(nameColumn, Qt::Horizontal, QString("姓名")));
    ASSERT_TRUE(dm_.QryUser->setHeaderData(last, Qt::Horizontal, QString("No.")));
    // Captions set on columns must survive a refresh, including the caption on the computed
    // column.
    ASSERT_TRUE(dm_.QryUser->refresh().ok());
    EXPECT_EQ(dm_.QryUser->headerData(nameColumn, Qt::Horizontal).toString(), "姓名");
    EXPECT_EQ(dm_.QryUser->headerData(last, Qt::Horizontal).toString(), "No.");

    // After a department is renamed, the reset makes the look-ups current.
    ASSERT_TRUE(db().exec("update Dept set Deptname='Field sales' where Deptid=2").ok());
    // The reset also puts back the plain statement, which drops the order by set earlier. The
    // reopened query reads the renamed department for row 0, employee 12, the first one inserted.
    dm_.resetDeptAndUserQueries();
    ASSERT_TRUE(dm_.QryUser->open().ok());
    EXPECT_EQ(dm_.QryUser->statement(), "select * from Userinfo");
    EXPECT_EQ(dm_.QryUser->valueAt(0, "DeptName").toString(), "Field sales");
}

TEST_P(DataModule, RecordAndEditLogListsNameThePunchTypes)
{
    // The seconds digit follows the type (I 1, o 2, X 3), so ordering by Checktime returns the
    // punches as I, o, X.
    for (const char* type : {"I", "o", "X"})
        ASSERT_TRUE(db().exec("insert into Checkinout (Userid, Checktime, Checktype) values ('12', :T, :C)",
                              {{"T",
                                QString("2004-01-31 08:00:0%1")
                                    .arg(type == QString("I")       ? 1
                                             : type == QString("o") ? 2
                                                                    : 3)},
                               {"C", type}})
                        .ok());
    dm_.Qryrecord->setStatement("select * from Checkinout order by Checktime");
    ASSERT_TRUE(dm_.Qryrecord->open().ok());
    // X has no text of its own, so the record list shows the code itself.
    EXPECT_EQ(column(dm_.Qryrecord, "Typename"), QString::fromUtf8("上班签到|加班退|X").toStdString());
    EXPECT_EQ(column(dm_.Qryrecord, "Username"), "Li|Li|Li");
    EXPECT_EQ(column(dm_.Qryrecord, "Deptname"), "Sales|Sales|Sales");
    EXPECT_EQ(column(dm_.Qryrecord, "Checktime"),
              "2004-01-31 08:00:01|2004-01-31 08:00:02|2004-01-31 08:00:03");

    // OPFlag 1 and 3 are edit kinds with names, and 5 has no name. Only the flag 1 row has type I;
    // the X rows give an empty type name in the edit log, unlike in the record list.
    for (int flag : {1, 3, 5})
        ASSERT_TRUE(db().exec("insert into CheckLog (Userid, Checktime, Checktype, OPFlag) values ('A12', "
                              "'2004-01-31 08:00:00', :C, :F)",
                              {{"C", flag == 1 ? "I" : "X"}, {"F", flag}})
                        .ok());
    dm_.QryRlog->setStatement("select * from CheckLog order by Logid");
    ASSERT_TRUE(dm_.QryRlog->open().ok());
    EXPECT_EQ(column(dm_.QryRlog, "Typename"), QString::fromUtf8("上班签到||").toStdString());
    EXPECT_EQ(column(dm_.QryRlog, "Edittype"), QString::fromUtf8("增加|删除|").toStdString());
    EXPECT_EQ(column(dm_.QryRlog, "Username"), "Wu|Wu|Wu");
    // A12 is in HQ, so every edit-log row is looked up through its employee.
    EXPECT_EQ(column(dm_.QryRlog, "Deptname"), "HQ|HQ|HQ");
}

TEST_P(DataModule, LeavesCyclesPeriodsAndOperatorLog)
{
    ASSERT_TRUE(db().exec("insert into LeaveClass (Classname) values ('Sick')").ok());
    const qint64 sick = db().lastInsertId();
    int day = 0;
    // Leave class 0, the class just inserted, and 99, with the begin day going 1, 2, 3 so the rows
    // come back in that order. Class 0 shows a fixed text, while 99 matches no class and shows
    // empty.
    for (qint64 cls : {qint64(0), sick, qint64(99)})
        ASSERT_TRUE(db().exec("insert into UserLeave (Userid, BeginTime, EndTime, LeaveClassid) values "
                              "('12', :B, :E, :C)",
                              {{"B", QString("2004-01-0%1 08:00:00").arg(++day)},
                               {"E", "2004-01-20 17:00:00"},
                               {"C", cls}})
                        .ok());
    dm_.TabFree->setStatement("select * from UserLeave order by Lsh");
    ASSERT_TRUE(dm_.TabFree->open().ok());
    EXPECT_EQ(column(dm_.TabFree, "LeaveType"), QString::fromUtf8("公出|Sick|").toStdString());
    EXPECT_EQ(column(dm_.TabFree, "Username"), "Li|Li|Li");
    // QryFree opens with the module's own statement, which selects none of these rows.
    ASSERT_TRUE(dm_.QryFree->open().ok());
    EXPECT_EQ(dm_.QryFree->rowCount(), 0);

    // Units 0 to 2 have names, and 3 gives an empty name, as unitsName does.
    for (int units : {0, 1, 2, 3})
        ASSERT_TRUE(db().exec("insert into Schedule (Schname, Cycles, Units) values (:N, 1, :U)",
                              {{"N", QString("C%1").arg(units)}, {"U", units}})
                        .ok());
    ASSERT_TRUE(dm_.TabClass->open().ok());
    EXPECT_EQ(column(dm_.TabClass, "Unitsname"), QString::fromUtf8("天|周|月|").toStdString());

    ASSERT_TRUE(db().exec("insert into TimeTable (Timename) values ('Night')").ok());
    ASSERT_TRUE(db().exec("insert into SchTime (Schid, BeginDay, Timeid) values (1, 1, 1)").ok());
    // Inserted after the row with BeginDay 1, so the expected 0|1 shows QryClasstime sorts by
    // BeginDay.
    ASSERT_TRUE(db().exec("insert into SchTime (Schid, BeginDay, Timeid) values (1, 0, 1)").ok());
    // Keeps the module's statement and only binds Schid to 1.
    dm_.QryClasstime->setStatement(dm_.QryClasstime->statement(), {{"Schid", 1}});
    ASSERT_TRUE(dm_.QryClasstime->open().ok());
    EXPECT_EQ(column(dm_.QryClasstime, "BeginDay"), "0|1");
    EXPECT_EQ(column(dm_.QryClasstime, "Timename"), "Night|Night");

    // Schedule rows C0 to C3 got ids 1 to 4, so Schid 2 is C1, the name QryBClass must return.
    ASSERT_TRUE(db().exec("insert into Usershift (Userid, Schid, BeginDate, EndDate) values ('12', 2, "
                          "'2004-01-01', '2004-12-31')")
                    .ok());
    ASSERT_TRUE(dm_.QryBClass->open().ok());
    EXPECT_EQ(column(dm_.QryBClass, "Classname"), "C1");

    ASSERT_TRUE(db().exec("insert into OPinfo (Name) values ('Admin')").ok());
    ASSERT_TRUE(db().exec("insert into OPLog (OPid, OPlog) values (1, 'x')").ok());
    dm_.QryOlog->setStatement("select * from OPLog");
    ASSERT_TRUE(dm_.QryOlog->open().ok());
    // OPLog row OPid 1 is looked up in OPinfo and gives Admin.
    EXPECT_EQ(column(dm_.QryOlog, "OPname"), "Admin");
}

TEST_P(DataModule, UserClassNamesTodaysCycleUnlessSuppressed)
{
    // Schedules 1 to 3 are Early, Late and Old, in insertion order.
    for (const char* name : {"Early", "Late", "Old"})
        ASSERT_TRUE(db().exec("insert into Schedule (Schname) values (:N)", {{"N", name}}).ok());
    const QString today = QDate::currentDate().toString("yyyy-MM-dd");
    const QString past = QDate::currentDate().addDays(-30).toString("yyyy-MM-dd");
    const QString soon = QDate::currentDate().addDays(30).toString("yyyy-MM-dd");
    const QString yesterday = QDate::currentDate().addDays(-1).toString("yyyy-MM-dd");
    struct Row {
        const char* userid;
        int schid;
        QString from, to;
    };
    // Both of 12's assignments cover today: Early over about 60 days, Late for today only. 9's Old
    // ended yesterday, and A12 has none.
    const Row rows[] = {{"12", 1, past, soon}, {"12", 2, today, today}, {"9", 3, past, yesterday}};
    for (const Row& r : rows)
        ASSERT_TRUE(
            db().exec("insert into Usershift (Userid, Schid, BeginDate, EndDate) values (:U, :S, :B, :E)",
                      {{"U", r.userid}, {"S", r.schid}, {"B", r.from}, {"E", r.to}})
                .ok());
    dm_.QryUserClass->setStatement("select * from Userinfo order by Userid");
    ASSERT_TRUE(dm_.QryUserClass->open().ok());
    // Rows in Userid order 12, 9, A12: only 12 has a current cycle, and 9's expired one counts as
    // none.
    EXPECT_EQ(column(dm_.QryUserClass, "UserClass"), "Late||"); // the latest-starting assignment wins
    EXPECT_EQ(column(dm_.QryUserClass, "Deptname"), "Sales||HQ");

    // Suppression empties the computed field; the refresh recomputes every row with it in force.
    dm_.setUserClassSuppressed(true);
    ASSERT_TRUE(dm_.QryUserClass->refresh().ok());
    EXPECT_EQ(column(dm_.QryUserClass, "UserClass"), "||");
    dm_.setUserClassSuppressed(false);
    // With suppression lifted, userClass answers directly for a user and a date without reopening
    // a dataset.
    EXPECT_EQ(dm_.userClass("12", today), "Late");
}

INSTANTIATE_TEST_SUITE_P(Engines, DataModule, ::testing::ValuesIn(kelvork::testdb::allEngines()),
                         kelvork::testdb::engineName);

TEST(DataModuleConnection, AFailedOpenLeavesTheModuleUnconnected)
{
    TDM dm;
    // The folder does not exist, so the file cannot be created and the open fails.
    const DbStatus st = dm.open("Provider=SQLite;Data Source=/no/such/folder/Rud2003.db");
    EXPECT_FALSE(st.ok());
    EXPECT_FALSE(dm.isConnected());
    // Datasets of an unconnected module fail to open and stay empty, and look-ups return empty
    // text.
    EXPECT_FALSE(dm.QryUser->open().ok());
    EXPECT_EQ(dm.QryUser->rowCount(), 0);
    EXPECT_EQ(dm.userClass("12", "2004-01-01"), "");
}
