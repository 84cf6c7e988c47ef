/*
 * Tests the employee store's search, save and delete functions directly against the database. Each
 * test runs once per engine that testdb::allEngines() returns. The fixture's helpers add
 * employees, run statements and count rows. The local helpers wrap the search and put or count one
 * row per employee in the five tables that refer to an employee. Save cases run in order on one
 * database, so a later case sees what earlier ones stored.
 */
#include "employee_store.h"
#include "personnel_fixture.h"

#include <QDir>
#include <QFile>

using namespace kelvork;
using namespace kelvork::personnel;

namespace {

// engine() returns the test parameter, so each TEST_P below opens its database on the engine of
// that instance.
class EmployeeStore : public test::PersonnelFixture, public ::testing::WithParamInterface<Engine> {
protected:
    Engine engine() const override { return GetParam(); }

    // Runs searchEmployees and returns the numbers in the order it returns them. A failed search
    // is recorded as a test failure. The default permitted list takes in departments 1 to 4.
    QStringList found(const QString& text, const QList<int>& permitted = {1, 2, 3, 4})
    {
        std::vector<EmployeeRow> rows;
        EXPECT_TRUE(searchEmployees(db(), text, permitted, rows).ok());
        QStringList ids;
        for (const EmployeeRow& r : rows)
            ids << r.Userid;
        return ids;
    }
    // Puts one row for the employee into each of the five tables that refer to an employee, so a
    // deletion has something to remove from each. A failing insert stops this helper and reports
    // its SQL.
    void addDependents(const QString& userid)
    {
        const Params who {{"U", userid}};
        for (
            const char* sql :
            {"insert into Checkinout (Userid, Checktime, Checktype) values (:U, '2004-01-05 08:00:00', 'I')",
             "insert into CheckLog (Userid, Checktime, Checktype) values (:U, '2004-01-05 08:00:00', 'I')",
             "insert into Usershift (Userid, Schid, BeginDate, EndDate) values (:U, 1, '2004-01-01', '2004-12-31')",
             "insert into UserTempshift (Userid, Timeid, Workdate) values (:U, 1, '2004-01-05')",
             "insert into UserLeave (Userid, BeginTime, EndTime) values (:U, '2004-01-06 08:00:00', '2004-01-06 17:00:00')"})
            ASSERT_TRUE(db().exec(sql, who).ok()) << sql;
    }
    // Counts the employee's rows over the same five tables; 0 means none are left.
    int dependents(const QString& userid)
    {
        int n = 0;
        for (const char* table : {"Checkinout", "CheckLog", "Usershift", "UserTempshift", "UserLeave"})
            n += count(QString("select count(*) from %1 where Userid=:U").arg(table), {{"U", userid}});
        return n;
    }
};

// The names hold a quote, a percent sign and an underscore, so the expectations show that the
// typed text is matched as written. "O'Brien" finds "Pat O'Brien" but not "OBrien", "50%" does not
// find "500", and "a_b" does not find "axb".
TEST_P(EmployeeStore, SearchFindsTypedTextsExactlyWithinThePermittedDepartments)
{
    addEmployee("1", "O'Brien", 2);
    addEmployee("2", "OBrien", 2);
    addEmployee("3", "50%", 2);
    addEmployee("4", "500", 2);
    addEmployee("5", "a_b", 3);
    addEmployee("6", "axb", 3);
    addEmployee("7", "Pat O'Brien", 4);
    EXPECT_EQ(found("O'Brien"), QStringList({"1", "7"}));
    EXPECT_EQ(found("50%"), QStringList({"3"}));
    EXPECT_EQ(found("a_b"), QStringList({"5"}));
    EXPECT_EQ(found("6"), QStringList({"6"})); // the number exactly, not as a part
    // Limited to department 2: nobody else's data.
    EXPECT_EQ(found("O'Brien", {2}), QStringList({"1"}));
    // An empty text lists every employee of the permitted departments. The list {-1} names no
    // department, so it yields nothing.
    EXPECT_EQ(found("", {3}), QStringList({"5", "6"}));
    EXPECT_EQ(found("", {-1}), QStringList());
}

// A refusal is reported through `refusal` while the call still returns ok. Only a database failure
// makes ok() false.
TEST_P(EmployeeStore, SaveChecksTheNumberAndTheCardNumber)
{
    addEmployee("100", "甲", 2, "C1");
    struct Case {
        QString userid, cardnum;
        bool adding;
        SaveRefusal refusal;
        QString storedAs;
    } cases[] = {
        {"0123", "", true, SaveRefusal::LeadingZero, ""},
        {"   ", "", true, SaveRefusal::EmptyNumber, ""},
        {" 123 ", "", true, SaveRefusal::None, "123"},
        {"124", "", true, SaveRefusal::None, "124"}, // a second empty card number
        {"125", " C1 ", true, SaveRefusal::CardTaken, ""},
        {"100", "C1", false, SaveRefusal::None, "100"}, // his own card number
        {"124", "C1", false, SaveRefusal::CardTaken, ""},
        {"123", "", true, SaveRefusal::NumberTaken, ""},
        {"999", "", false, SaveRefusal::Gone, ""},
    };
    for (const Case& c : cases) {
        EmployeeRow row;
        row.Userid = c.userid;
        row.Cardnum = c.cardnum;
        row.Name = " 名 ";
        row.Deptid = 3;
        row.EmployDate = "2004-02-01";
        SaveRefusal refusal = SaveRefusal::None;
        ASSERT_TRUE(saveEmployee(db(), row, c.adding, &refusal).ok()) << c.userid.toStdString();
        EXPECT_EQ(refusal, c.refusal) << c.userid.toStdString();
        // Only accepted cases set storedAs. They check that the row went in under the trimmed
        // number and that the name kept its spaces.
        if (!c.storedAs.isEmpty()) {
            EXPECT_EQ(text("select Name from Userinfo where Userid=:U", {{"U", c.storedAs}}), " 名 ");
        }
    }
    // 123 and 124 were both stored without a card number, so an empty card number is not held to
    // be unique.
    EXPECT_EQ(count("select count(*) from Userinfo where Cardnum='' or Cardnum is null"), 2);
    std::vector<EmployeeRow> rows;
    // Department 3 holds the two saved rows. EmployDate comes back as given, an unset Brithday
    // comes back empty, and DeptName comes from the department.
    ASSERT_TRUE(readEmployees(db(), {3}, rows).ok());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].EmployDate, "2004-02-01");
    EXPECT_EQ(rows[0].Brithday, "");
    EXPECT_EQ(rows[0].DeptName, "财务部");
}

TEST_P(EmployeeStore, DeleteRemovesEverythingAboutTheEmployeeOrNothing)
{
    addEmployee("7", "张三", 2);
    addDependents("7");
    addEmployee("8", "李四", 2);
    addDependents("8");
    // Template files are named after the number. "77_0.qvf" checks that deleting 7 leaves a file
    // whose name only begins with "7".
    QDir(folder_.path()).mkpath("Template");
    const QString templates = folder_.path() + "/Template";
    for (const char* name : {"7_0.qvf", "7_1.qvf", "8_0.qvf", "77_0.qvf"}) {
        QFile f(templates + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    bool deleted = false;
    ASSERT_TRUE(deleteEmployee(db(), "7", templates, &deleted).ok());
    EXPECT_TRUE(deleted);
    EXPECT_EQ(dependents("7"), 0);
    EXPECT_EQ(count("select count(*) from Userinfo where Userid='7'"), 0);
    EXPECT_EQ(QDir(templates).entryList(QDir::Files), QStringList({"77_0.qvf", "8_0.qvf"}));

    // A failure part way leaves the employee whole.
    ASSERT_TRUE(db().exec("drop table UserLeave").ok());
    EXPECT_FALSE(deleteEmployee(db(), "8", templates, &deleted).ok());
    EXPECT_EQ(count("select count(*) from Userinfo where Userid='8'"), 1);
    EXPECT_EQ(count("select count(*) from Checkinout where Userid='8'"), 1);
    EXPECT_TRUE(QFile::exists(templates + "/8_0.qvf"));
}

// engineName names each instance after its engine.
INSTANTIATE_TEST_SUITE_P(Engines, EmployeeStore, ::testing::ValuesIn(testdb::allEngines()),
                         testdb::engineName);

} // namespace
