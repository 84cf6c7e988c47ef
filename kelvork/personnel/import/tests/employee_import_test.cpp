// The employee import into the database: adds and updates, the department look-up, refusals that
// leave the rest going on, the operator's departments, and re-imports of our own exports.
#include "employee_import_store.h"
#include "import_report.h"
#include "list_export.h"
#include "sheet_files.h"
#include "test_database.h"
#include "text_file_reader.h"
#include "texts.h"

#include <QStandardItemModel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kelvork;
using namespace kelvork::personnel;
using namespace kelvork::personnel::testing;

namespace {

// Runs once per database engine. Each test gets a fresh test database with three top-level
// departments and its own temporary folder for the texts.
class EmployeeImport : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        // Skips rather than fails when this engine cannot be reached here; an engine that is
        // reached but whose database fails to set up still fails the test.
        if (!tdb_.available())
            GTEST_SKIP() << tdb_.skipReason().toStdString();
        ASSERT_TRUE(tdb_.ok()) << tdb_.error().toStdString();
        texts::configure(textsDir_.path(), 1);
        // 公司 is the department the import falls back to for unknown department names, as the rows
        // for 1003 and 李四 show.
        company_ = addDept(tdb_.db(), "公司");
        rd_ = addDept(tdb_.db(), "研发部");
        sales_ = addDept(tdb_.db(), "销售部");
    }

    static int addDept(Database& db, const QString& name)
    {
        // Uses EXPECT rather than ASSERT because gtest's ASSERT can only return from void
        // functions, and this one returns the id.
        EXPECT_TRUE(db.exec("insert into Dept (Deptname, SupDeptid) values (:N, 0)", {{"N", name}}).ok());
        // The id is looked up again by name, so each department name must occur only once in a
        // database.
        return db.scalar("select Deptid from Dept where Deptname=:N", {{"N", name}}).toInt();
    }

    void addEmployee(const QString& userid, const QString& name, int deptid)
    {
        // Existing employees start with Duty 'keeps' and all three switches off, so a test can see
        // which fields an update leaves alone.
        ASSERT_TRUE(tdb_.db()
                        .exec("insert into Userinfo (Userid, Name, Deptid, Duty, IsAtt, Isovertime, Isrest) "
                              "values (:U, :N, :D, 'keeps', :Off, :Off, :Off)",
                              {{"U", userid}, {"N", name}, {"D", deptid}, {"Off", false}})
                        .ok());
    }

    // Every employee as one line of his imported columns and switches, by number.
    static QStringList employees(Database& db)
    {
        QStringList out;
        Query q =
            db.query("select Userid, Name, Deptid, Duty, EmployDate, Telephone, Address, Sex, Nation, "
                     "NativePlace, Cardnum, Mobile, IDCard, Educated, IsAtt, Isovertime, Isrest, MgFlag, "
                     "Groupid from Userinfo order by Userid");
        while (q.next()) {
            QStringList values;
            // Each value is turned into text, so a NULL column shows as an empty field between two
            // bars.
            for (int c = 0; c < q.columnCount(); ++c)
                values << q.value(c).toString();
            out << values.join('|');
        }
        // Checked after the loop, so a failing query is reported instead of passing quietly with
        // no rows.
        EXPECT_TRUE(q.ok()) << q.error().toStdString();
        return out;
    }

    // The line employees() gives: number, name, department, the eleven detail columns (missing
    // ones empty) and the switches "IsAtt|Isovertime|Isrest|MgFlag|Groupid".
    static QString row(const QString& userid, const QString& name, int deptid, QStringList details,
                       const QString& switches)
    {
        // Pads the details to eleven so that callers list only the leading ones: {"keeps"} gives
        // Duty "keeps" followed by ten empty fields.
        while (details.size() < 11)
            details << QString();
        return QStringList({userid, name, QString::number(deptid)}).join('|') + '|' + details.join('|') +
            '|' + switches;
    }

    ImportOutcome importText(const QByteArray& bytes, const ImportOptions& options = {})
    {
        // Reads the bytes as the TAB-separated employee text and imports them in one step under
        // the Text file type.
        return importRows(tdb_.db(), readEmployeeText(bytes), ImportFileType::Text, options);
    }

    // Built from the test parameter, so each instantiation of the suite works against a different
    // engine.
    testdb::TestDatabase tdb_ {GetParam()};
    QTemporaryDir textsDir_;
    int company_ = 0;
    int rd_ = 0;
    int sales_ = 0;
};

TEST_P(EmployeeImport, TextFileAddsAndUpdatesAndReportsEveryRefusedLine)
{
    addEmployee("1001", "Old Name", sales_);
    // 1001 is updated with an empty name, 1002 is new, "no tab" has no number, 1003 names an
    // unknown department, " 1004 " is trimmed, 1005's name is too long, and the empty line ends
    // the reading before 1006.
    const ImportOutcome out = importText("1001\t\t研发部\r\n"
                                         "1002\tO'Brien 100%\t销售部\r\n"
                                         "no tab\r\n"
                                         "1003\t张三\t不存在的部门\r\n"
                                         " 1004 \t李四\t研发部\r\n"
                                         "1005\tthis name is far longer than thirty characters\t研发部\r\n"
                                         "\r\n"
                                         "1006\tafter the empty line\t研发部\r\n");
    ASSERT_TRUE(out.status.ok()) << out.status.message().toStdString();
    // Six lines are read because the empty line ends the file, so 1006 is never read; of the six,
    // "no tab" and 1005 are refused, which leaves four stored.
    EXPECT_EQ(out.read, 6);
    EXPECT_EQ(out.stored, 4);

    EXPECT_EQ(employees(tdb_.db()).join('\n'),
              QStringList({// an empty name keeps the name, the rest of his data stays
                           row("1001", "Old Name", rd_, {"keeps"}, "0|0|0|1|0"),
                           // new employees: the switches on, an ordinary user in group 0
                           row("1002", "O'Brien 100%", sales_, {}, "1|1|1|1|0"),
                           row("1003", "张三", company_, {}, "1|1|1|1|0"),
                           row("1004", "李四", rd_, {}, "1|1|1|1|0")})
                  .join('\n'));

    // Only the refusals and the department fallback are reported, and each message repeats the
    // offending line with its TABs.
    EXPECT_EQ(importMessageLines(out),
              QStringList(
                  {"记录有误：no tab", "部门名称不存在，已放入部门“公司”：1003\t张三\t不存在的部门",
                   "更新有误:1005\tthis name is far longer than thirty characters\t研发部 (Name 超出长度)"}));
    // The end lines take the time as it is passed in, so the test gives a fixed time instead of
    // the clock.
    EXPECT_EQ(importEndLines("08:00:00", out),
              QStringList({"[08:00:00] 导入完成！", "员工资料总数：6 ；导入成功：4"}));
}

// The same employees in a table as the employee list exports it, and as an OpenDocument file.
const QStringList kHeading = {"编号", "姓名", "部门", "职务", "聘用日期", "联系电话", "联系地址",
                              "性别", "民族", "籍贯", "卡号", "手机",     "身份证号", "学历"};
// These rows catch changes made on the way through: a number with a leading zero, a 20-digit
// number, quotes and a percent sign in the texts, a date column and an unknown department.
const QList<QStringList> kSheetRows = {
    {"1001", "张三", "研发部", "工程师", "2004-01-31", "010-1234", "北京 \"东城\"", "男", "汉", "山东",
     "0007", "13900000000", "110101199901011234", "本科"},
    {"00123", "O'Brien 100%", "销售部", "", "", "", "", "", "", "", "", "", "", ""},
    {"12345678901234567890", "李四", "无此部门", "", "1999-12-31", "", "", "女", "", "", "", "", "", ""},
};

// Writes the same table through the list export as .xlsx and by hand as .ods, imports each file
// into its own database, and expects the employee tables to be equal.
TEST_P(EmployeeImport, XlsxFromOurExportAndOdsGiveTheSameEmployees)
{
    QTemporaryDir dir;
    QStandardItemModel model(0, int(kHeading.size()));
    model.setHorizontalHeaderLabels(kHeading);
    for (const QStringList& cells : kSheetRows) {
        QList<QStandardItem*> items;
        for (const QString& cell : cells)
            items << new QStandardItem(cell);
        model.appendRow(items);
    }
    QList<int> columns;
    for (int c = 0; c < kHeading.size(); ++c)
        columns << c;
    const QString xlsx = dir.filePath("export.xlsx");
    ASSERT_TRUE(ui::writeXlsx(model, columns, xlsx));

    QStringList odsRows;
    QString heading;
    for (const QString& h : kHeading)
        heading += odsText(h);
    odsRows << heading;
    for (const QStringList& cells : kSheetRows) {
        QString row;
        for (int c = 0; c < cells.size(); ++c)
            row += c == 4 && !cells[c].isEmpty() ? odsValue("date", cells[c], "31/01/04") : odsText(cells[c]);
        odsRows << row;
    }
    const QString ods = dir.filePath("list.ods");
    ASSERT_TRUE(writeFile(ods, odsBytes(odsRows)));

    const ReadResult fromXlsx = readImportFile(xlsx, ImportFileType::Xlsx);
    ASSERT_TRUE(fromXlsx.ok()) << fromXlsx.error.toStdString();
    const ImportOutcome out = importRows(tdb_.db(), fromXlsx, ImportFileType::Xlsx);
    EXPECT_EQ(out.read, 3);
    EXPECT_EQ(out.stored, 3);
    const QStringList viaXlsx = employees(tdb_.db());

    // A second database on the same engine. Its departments are added in the same order, so the
    // department ids in the compared lines can agree.
    testdb::TestDatabase other(GetParam());
    ASSERT_TRUE(other.ok());
    addDept(other.db(), "公司");
    addDept(other.db(), "研发部");
    addDept(other.db(), "销售部");
    const ReadResult fromOds = readImportFile(ods, ImportFileType::Ods);
    ASSERT_TRUE(fromOds.ok()) << fromOds.error.toStdString();
    EXPECT_EQ(importRows(other.db(), fromOds, ImportFileType::Ods).stored, 3);
    EXPECT_EQ(employees(other.db()).join('\n'), viaXlsx.join('\n'));

    // The numbers come back as text, so 00123 and the 20-digit number are unchanged; the dates
    // come back with a time, and 无此部门 falls back to 公司.
    EXPECT_EQ(viaXlsx.join('\n'),
              QStringList({row("00123", "O'Brien 100%", sales_, {}, "1|1|1|1|0"),
                           row("1001", "张三", rd_,
                               {"工程师", "2004-01-31 00:00:00", "010-1234", "北京 \"东城\"", "男", "汉",
                                "山东", "0007", "13900000000", "110101199901011234", "本科"},
                               "1|1|1|1|0"),
                           row("12345678901234567890", "李四", company_,
                               {"", "1999-12-31 00:00:00", "", "", "女"}, "1|1|1|1|0")})
                  .join('\n'));
}

TEST_P(EmployeeImport, EmployeesOutsideTheOperatorsDepartmentsAreRefused)
{
    addEmployee("2001", "mine", rd_);
    addEmployee("2002", "not mine", sales_);
    ImportOptions options;
    // The operator may change only employees in 公司 and 研发部. Moving someone out of another
    // department is refused, and so is creating someone in another department.
    options.permittedDepts = QSet<int> {company_, rd_};
    const ImportOutcome out = importText("2001\tmine, renamed\t研发部\n"
                                         "2002\ttaken over\t研发部\n"
                                         "2003\tinto sales\t销售部\n"
                                         "2004\tnew\t研发部\n",
                                         options);
    EXPECT_EQ(out.read, 4);
    EXPECT_EQ(out.stored, 2);
    EXPECT_EQ(importMessageLines(out),
              QStringList({"更新有误:2002\ttaken over\t研发部 (无权修改该部门的员工)",
                           "更新有误:2003\tinto sales\t销售部 (无权修改该部门的员工)"}));
    // The refused rows change nothing: 2002 keeps its name, and 2003 is never created.
    EXPECT_EQ(tdb_.db().scalar("select Name from Userinfo where Userid='2002'").toString(), "not mine");
    EXPECT_EQ(tdb_.db().scalar("select Name from Userinfo where Userid='2001'").toString(), "mine, renamed");
    EXPECT_EQ(tdb_.db().scalar("select count(*) from Userinfo where Userid='2003'").toInt(), 0);
}

TEST_P(EmployeeImport, ARefusedRowLeavesTheRestOfAManyBatchImportGoingOn)
{
    ReadResult rows;
    // 1203 rows in batches of 500 make three batches, the last one partial. Row 700 has a bad date
    // and row 900 a blank number; both are refused without dropping the rest of their batch.
    for (int i = 0; i < 1203; ++i) {
        QStringList cells = {QString::number(30000 + i), "n" + QString::number(i), "研发部", "",
                             "2004-02-03"};
        if (i == 700)
            cells[4] = "not a date";
        if (i == 900)
            cells[0] = "  "; // a blank number
        rows.rows.push_back({i + 2, cells, QString()});
    }
    // Set by hand, as a reader would after row 20001, to check that the import adds the "not read"
    // line to its messages.
    rows.firstUnreadRow = 20002;
    ImportOptions options;
    options.batchSize = 500;
    int lastProgress = 0;
    options.progress = [&](int handled) { lastProgress = handled; };
    const ImportOutcome out = importRows(tdb_.db(), rows, ImportFileType::Xlsx, options);
    EXPECT_EQ(out.read, 1203);
    EXPECT_EQ(out.stored, 1201);
    // Progress reaches the full count of rows read, including the refused ones.
    EXPECT_EQ(lastProgress, 1203);
    // No transaction is left open once the last batch is done.
    EXPECT_FALSE(tdb_.db().inTransaction());
    EXPECT_EQ(tdb_.db().scalar("select count(*) from Userinfo").toInt(), 1201);
    EXPECT_EQ(importMessageLines(out),
              QStringList({"更新有误:30700\tn700 (聘用日期无效：not a date)", "记录有误：  \tn900",
                           "最多导入20000条记录，第 20002 行起未读入"}));
}

// engineName names each instantiation after its engine in the test output.
INSTANTIATE_TEST_SUITE_P(Engines, EmployeeImport, ::testing::ValuesIn(testdb::allEngines()),
                         testdb::engineName);

} // namespace
