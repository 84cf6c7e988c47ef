// The layout of a new database: every table and column, the keys and unique rules, the defaults,
// the view V_Class, and the stored forms outside programs rely on.
#include "database.h"
#include "schema.h"
#include "test_database.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace kelvork;
using kelvork::testdb::TestDatabase;

namespace {

// Every table with every column, as the program and outside tools name them.
const std::pair<const char*, const char*> kLayout[] = {
    {"Dept", "Deptid Deptname SupDeptid"},
    {"Userinfo",
     "Userid Name Sex Pwd Deptid Nation Brithday EmployDate Telephone Duty NativePlace IDCard Address "
     "Mobile Educated Polity Specialty IsAtt Isovertime Isrest Remark MgFlag Cardnum Groupid UserFlag"},
    {"OPinfo", "Opid Name Pwd Authority Deptpower"},
    {"OPLog", "Logid OPid Optime OPlog"},
    {"Checkinout", "Userid Checktime Checktype Sensorid Checked WorkType"},
    {"CheckLog", "Logid Userid Checktime Checktype Sensorid OPFlag Whys OPname DTime"},
    {"TimeTable",
     "Timeid Timename Intime Outtime BIntime EIntime BOuttime EOuttime Latetime Leavetime WorkDays "
     "Longtime MustIn MustOut IsFreetime IsOvertime"},
    {"Schedule", "Schid Schname Cycles Units AutoClass"},
    {"SchTime", "Schid BeginDay Timeid"},
    {"Usershift", "Userid Schid BeginDate EndDate"},
    {"UserTempshift", "Userid Timeid Workdate Isovertime"},
    {"Holiday", "Holidayid Name BDate Days"},
    {"UserLeave", "Lsh Userid BeginTime EndTime LeaveClassid Whys"},
    {"LeaveClass", "Classid Classname ViewColor Showas"},
    {"BasePara",
     "Company Twoday Noclockin Noclockout Isovertime Latetime Leavetime Overtime Workdaylong WOvertime "
     "HOvertime FOvertime OvertimeIn IsovertimeIn DeductIn DeductOut"},
    {"Statitems", "Itemname Units MinUnit SRControl Isaddup Istimes"},
    {"DefineField", "Fieldid Fieldname FieldValue"},
    {"AddTimeSet", "Userid [date] TimeID AddTime"},
    {"OutProg", "Progid ProgName ProgPath"},
};

} // namespace

// Each parameterized test gets its own TestDatabase for the engine named by GetParam(), and the
// test body reaches it through db().
class Schema : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        tdb_ = std::make_unique<TestDatabase>(GetParam());
        // An engine that cannot be reached on this machine skips the test. One that is reached but
        // failed to build its database fails the test through the ASSERT below.
        if (!tdb_->available())
            GTEST_SKIP() << tdb_->skipReason().toStdString();
        ASSERT_TRUE(tdb_->ok()) << tdb_->error().toStdString();
    }
    Database& db() { return tdb_->db(); }
    std::unique_ptr<TestDatabase> tdb_;
};

// Each table in kLayout is read twice. First its listed columns are selected by name, to check the
// names the engine reports back. Then select * is used, to check there is no extra column. Last,
// schemaTableNames() must list the tables in exactly kLayout's order.
TEST_P(Schema, HasEveryTableAndColumn)
{
    QStringList tables;
    for (const auto& [table, columns] : kLayout) {
        tables << table;
        // "Deptid Deptname SupDeptid" becomes "Deptid, Deptname, SupDeptid". AddTimeSet keeps
        // "[date]" in brackets so the name is quoted in the SQL.
        const QString list = QString(columns).split(' ').join(", ");
        Query q = db().query(QString("select %1 from %2").arg(list, table));
        EXPECT_TRUE(q.ok()) << table << ": " << q.error().toStdString();
        // Column names read back in the program's own spelling, and no column more.
        QStringList names;
        for (int i = 0; i < q.columnCount(); ++i)
            names << q.columnName(i);
        // Brackets are dropped before the comparison because the engine reports the bare name.
        // AddTimeSet is compared as "Userid date TimeID AddTime".
        EXPECT_EQ(names.join(' '), QString(columns).remove('[').remove(']')) << table;
        Query all = db().query(QString("select * from %1").arg(table));
        // The select by name cannot show a column that kLayout leaves out; select * can, so the
        // counts must match.
        EXPECT_EQ(all.columnCount(), QString(columns).split(' ').size()) << table;
    }
    // QStringList equality is ordered, so a table moved in schemaTableNames() fails here even if
    // the set of tables is the same.
    EXPECT_EQ(schemaTableNames(), tables);
}

// For each rule: the first insert must succeed, and the repeat must fail with a non-empty message.
// The allowed row differs only in the key columns and must still succeed, which shows the rule
// covers just those columns.
TEST_P(Schema, KeysAndUniqueRulesRefuseRepeats)
{
    struct Case {
        const char* what;
        const char* first;
        const char* repeat;
        const char* allowed;
    };
    // The department name is unique whatever SupDeptid is. A punch is keyed by Userid and
    // Checktime, not by Checktype. Userid is text, so '012' is not a repeat of '12'. A leave
    // repeats on the same user and times even with another LeaveClassid.
    const Case cases[] = {
        {"department name", "insert into Dept (Deptname, SupDeptid) values ('Sales', 0)",
         "insert into Dept (Deptname, SupDeptid) values ('Sales', 1)",
         "insert into Dept (Deptname, SupDeptid) values ('Sales 2', 1)"},
        {"punch",
         "insert into Checkinout (Userid, Checktime, Checktype) values ('12', '2004-01-31 08:00:00', 'I')",
         "insert into Checkinout (Userid, Checktime, Checktype) values ('12', '2004-01-31 08:00:00', 'O')",
         "insert into Checkinout (Userid, Checktime, Checktype) values ('13', '2004-01-31 08:00:00', 'I')"},
        {"employee", "insert into Userinfo (Userid, Name) values ('12', 'a')",
         "insert into Userinfo (Userid, Name) values ('12', 'b')",
         "insert into Userinfo (Userid, Name) values ('012', 'c')"},
        {"leave",
         "insert into UserLeave (Userid, BeginTime, EndTime, LeaveClassid) values ('12', '2004-01-05 "
         "08:00:00', '2004-01-05 17:00:00', 1)",
         "insert into UserLeave (Userid, BeginTime, EndTime, LeaveClassid) values ('12', '2004-01-05 "
         "08:00:00', '2004-01-05 17:00:00', 2)",
         "insert into UserLeave (Userid, BeginTime, EndTime, LeaveClassid) values ('12', '2004-01-06 "
         "08:00:00', '2004-01-06 17:00:00', 1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // ASSERT returns from the whole test, so a case whose first row cannot be inserted stops
        // the later cases too.
        ASSERT_TRUE(db().exec(c.first).ok());
        const DbStatus st = db().exec(c.repeat);
        EXPECT_FALSE(st.ok());
        EXPECT_FALSE(st.message().isEmpty());
        EXPECT_TRUE(db().exec(c.allowed).ok());
    }
}

// Each listed table numbers its rows itself. Two inserts of only default values must get
// consecutive ids starting at 1 or more, so every other column in these tables must accept being
// left out.
TEST_P(Schema, CountersNumberNewRows)
{
    for (const char* table : {"Dept", "OPinfo", "OPLog", "CheckLog", "TimeTable", "Schedule", "Holiday",
                              "UserLeave", "LeaveClass", "DefineField", "OutProg"}) {
        ASSERT_TRUE(db().exec(QString("insert into %1 default values").arg(table)).ok()) << table;
        const qint64 first = db().lastInsertId();
        ASSERT_TRUE(db().exec(QString("insert into %1 default values").arg(table)).ok()) << table;
        EXPECT_EQ(db().lastInsertId(), first + 1) << table;
        EXPECT_GE(first, 1) << table;
    }
}

// Columns the insert leaves out must read back with their defaults. For Statitems that is MinUnit
// 1.0 and SRControl 2; for BasePara it is WOvertime 1.0. OPLog.Optime and CheckLog.DTime must be
// stamped with the current moment in text form, and OPinfo.Deptpower must be an empty string
// rather than null.
TEST_P(Schema, DefaultsFillWhatTheWritersLeaveOut)
{
    ASSERT_TRUE(db().exec("insert into Statitems (Itemname) values ('Late')").ok());
    Query item = db().query("select * from Statitems");
    ASSERT_TRUE(item.next());
    EXPECT_DOUBLE_EQ(item.number("MinUnit"), 1.0);
    EXPECT_EQ(item.integer("Units"), 0);
    EXPECT_EQ(item.integer("SRControl"), 2);
    EXPECT_EQ(item.value("Isaddup"), QVariant(0));

    ASSERT_TRUE(db().exec("insert into BasePara (Company) values ('HQ')").ok());
    Query para = db().query("select * from BasePara");
    ASSERT_TRUE(para.next());
    EXPECT_DOUBLE_EQ(para.number("WOvertime"), 1.0);
    EXPECT_EQ(para.integer("OvertimeIn"), 0);
    EXPECT_EQ(para.value("DeductOut"), QVariant(0));

    // Both window ends are widened by two seconds so a slow insert or a clock tick still lands
    // inside.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-2);
    ASSERT_TRUE(db().exec("insert into OPLog (OPid, OPlog) values (1, 'x')").ok());
    ASSERT_TRUE(db().exec("insert into CheckLog (Userid, OPFlag) values ('1', 1)").ok());
    ASSERT_TRUE(db().exec("insert into OPinfo (Name) values ('Clerk')").ok());
    const QDateTime after = QDateTime::currentDateTime().addSecs(2);
    // The stored moment must be exactly "yyyy-MM-dd HH:mm:ss", for example "2004-01-31 08:01:02",
    // with no fraction and no zone.
    static const QRegularExpression form("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$");
    for (const char* sql : {"select Optime from OPLog", "select DTime from CheckLog"}) {
        const QString moment = db().scalar(sql).toString();
        EXPECT_TRUE(form.match(moment).hasMatch()) << moment.toStdString();
        const QDateTime t = QDateTime::fromString(moment, "yyyy-MM-dd HH:mm:ss");
        // The stored text has whole seconds, so before loses its milliseconds for the comparison.
        // With before at 08:00:00.700, a stamp of 08:00:00 still counts.
        EXPECT_TRUE(t >= before.addMSecs(-before.time().msec()) && t <= after) << moment.toStdString();
    }
    EXPECT_EQ(db().scalar("select Deptpower from OPinfo").toString(), "");
    // Both checks are needed, because toString() of a null value would also give "".
    EXPECT_FALSE(db().scalar("select Deptpower from OPinfo").isNull());
}

// A period is built, plus a one-cycle schedule. Days 0 to 2 point at the period, and day 3 points
// at Timeid 999, which no TimeTable row has. V_Class must show the schedule columns, then the
// SchTime ones, then the TimeTable ones, and only for days whose period exists.
TEST_P(Schema, ViewClassJoinsCyclesDaysAndPeriods)
{
    ASSERT_TRUE(db().exec("insert into TimeTable (Timename, Intime, Outtime, Latetime, MustIn, IsOvertime) "
                          "values ('Day', :In, :Out, 5, :M, :O)",
                          {{"In", QTime(8, 0)}, {"Out", QTime(17, 30)}, {"M", true}, {"O", false}})
                    .ok());
    // lastInsertId() is read before any other insert replaces it; it is the new row's Timeid.
    const qint64 timeid = db().lastInsertId();
    ASSERT_TRUE(
        db().exec("insert into Schedule (Schname, Cycles, Units, AutoClass) values ('Week', 1, 1, :A)",
                  {{"A", true}})
            .ok());
    const qint64 schid = db().lastInsertId();
    for (int day : {0, 1, 2})
        ASSERT_TRUE(db().exec("insert into SchTime (Schid, BeginDay, Timeid) values (:S, :D, :T)",
                              {{"S", schid}, {"D", day}, {"T", timeid}})
                        .ok());
    ASSERT_TRUE(
        db().exec("insert into SchTime (Schid, BeginDay, Timeid) values (:S, 3, 999)", {{"S", schid}}).ok());

    Query q = db().query("Select * from V_Class where Schid=:Schid order by BeginDay", {{"Schid", schid}});
    ASSERT_TRUE(q.ok()) << q.error().toStdString();
    QStringList columns;
    for (int i = 0; i < q.columnCount(); ++i)
        columns << q.columnName(i);
    // The view's column order is fixed, not only its set of columns.
    EXPECT_EQ(columns.join(' ').toStdString(),
              "Schid Schname Cycles Units AutoClass BeginDay Timeid Timename Intime Outtime BIntime EIntime "
              "BOuttime "
              "EOuttime Latetime Leavetime WorkDays Longtime MustIn MustOut IsFreetime IsOvertime");
    int rows = 0;
    while (q.next()) {
        // Rows are ordered by BeginDay, so the row counter doubles as the expected day: 0, 1, 2.
        EXPECT_EQ(q.integer("BeginDay"), rows);
        EXPECT_EQ(q.text("Schname"), "Week");
        EXPECT_EQ(q.text("Timename"), "Day");
        // A QTime bound as a parameter reads back as a moment on the date 1899-12-30. QTime(8, 0)
        // reads as "1899-12-30 08:00:00".
        EXPECT_EQ(q.text("Intime"), "1899-12-30 08:00:00");
        EXPECT_EQ(q.text("Outtime"), "1899-12-30 17:30:00");
        // Booleans bound as true read back as the integer 1, not as a bool variant.
        EXPECT_EQ(q.value("MustIn"), QVariant(1));
        EXPECT_EQ(q.value("AutoClass"), QVariant(1));
        EXPECT_EQ(q.integer("Latetime"), 5);
        ++rows;
    }
    EXPECT_EQ(rows, 3); // the day whose period does not exist is not joined
}

// engineName gives each instantiation a readable suffix naming the engine.
INSTANTIATE_TEST_SUITE_P(Engines, Schema, ::testing::ValuesIn(kelvork::testdb::allEngines()),
                         kelvork::testdb::engineName);

// SQLite only: typeof() shows the storage class of each column value as it sits in the file.
TEST(SchemaFile, StoredFormsAreThoseOutsideProgramsRead)
{
    TestDatabase tdb(Engine::SQLite);
    ASSERT_TRUE(tdb.ok());
    Database& db = tdb.db();
    ASSERT_TRUE(
        db.exec("insert into Checkinout (Userid, Checktime, Checktype, Checked) values ('1', :T, 'I', :C)",
                {{"T", QDateTime(QDate(2004, 1, 31), QTime(8, 1, 2))}, {"C", true}})
            .ok());
    // Checktime must be stored as text in "yyyy-MM-dd HH:mm:ss" form, and the bool Checked as the
    // integer 1.
    EXPECT_EQ(db.scalar("select typeof(Checktime) || ' ' || Checktime || ' ' || typeof(Checked) || ' ' || "
                        "Checked from Checkinout")
                  .toString(),
              "text 2004-01-31 08:01:02 integer 1");
    const QString ddl = db.scalar("select sql from sqlite_master where name='Dept'").toString();
    // The Dept table's own definition text must declare its id INTEGER PRIMARY KEY AUTOINCREMENT.
    EXPECT_TRUE(ddl.contains("INTEGER PRIMARY KEY AUTOINCREMENT")) << ddl.toStdString();
}

// writePristineDatabase must replace an existing file at the path with a complete, empty schema.
// That schema holds every table plus V_Class, and it must open through openFileAsIs. When the
// target folder does not exist, it must report failure.
TEST(SchemaFile, PristineCopyIsAFreshSchemaReplacingTheOldFile)
{
    TestDatabase scratch(Engine::SQLite);
    const QString path = scratch.folder() + "/Rud2003.bak";
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old contents");
    }
    ASSERT_TRUE(writePristineDatabase(path).ok());
    // No file matching *.new* may remain in the folder once the write has succeeded.
    EXPECT_TRUE(QDir(scratch.folder()).entryList({"*.new*"}, QDir::Files).isEmpty()); // no scratch file left
    Database db;
    ASSERT_TRUE(db.openFileAsIs(path).ok());
    for (const QString& table : schemaTableNames()) {
        EXPECT_TRUE(db.query("select * from " + table).ok()) << table.toStdString();
        EXPECT_EQ(db.scalar("select count(*) from " + table).toInt(), 0) << table.toStdString();
    }
    EXPECT_TRUE(db.query("select * from V_Class").ok());
    // The missing subfolder is never created here, so the write must fail.
    EXPECT_FALSE(writePristineDatabase(scratch.folder() + "/missing/Rud2003.bak").ok());
}

// A file that already exists at the path must be left as it is: the row inserted before the call
// is still there afterward.
TEST(SchemaFile, ANewFileNeverReplacesOneAnotherProgramMade)
{
    TestDatabase scratch(Engine::SQLite);
    ASSERT_TRUE(scratch.ok());
    ASSERT_TRUE(scratch.db().exec("insert into OutProg (ProgName) values ('theirs')").ok());
    // The scratch connection is closed before the same file is handed to
    // createDatabaseFileIfMissing and opened again.
    scratch.db().close();
    const QString path = scratch.folder() + "/Rud2003.db";
    ASSERT_TRUE(createDatabaseFileIfMissing(path).ok());
    Database db;
    ASSERT_TRUE(db.open("Provider=SQLite;Data Source=" + path).ok());
    EXPECT_EQ(db.scalar("select ProgName from OutProg").toString(), "theirs");
}
