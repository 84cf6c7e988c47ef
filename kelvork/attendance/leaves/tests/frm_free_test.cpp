/*
 * Drives the leave screen TFrmFree against a personnel test database. The fixture adds three
 * employees in different departments and one sick-leave class. Each test then works the screen
 * through its actions, such as T_Search, T_Insert, T_Save, T_Edit, T_Del and T_Report. It compares
 * what the list model shows with what UserLeave holds. Messages are checked through messages_, and
 * confirmations are answered through confirmAnswer_.
 */
#include "frm_free.h"

#include "recording_registry.h"
#include "dept_tree_widgets.h"
#include "frm_preview.h"
#include "language_check.h"
#include "leave_model.h"
#include "list_grid.h"
#include "menu_items.h"
#include "leaves_wiring.h"
#include "personnel_fixture.h"
#include "report_document.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include <map>

using namespace kelvork;
using kelvork::leaves::LeaveModel;
using kelvork::leaves::TFrmFree;

namespace {

using kelvork::testsupport::RecordingRegistry;

using kelvork::testsupport::openedBy;

class FrmFree : public personnel::test::PersonnelFixture {
protected:
    void SetUp() override
    {
        PersonnelFixture::SetUp();
        // Employees 1, 2 and 3 go to departments 2, 3 and 4. The tests below depend on department
        // 3 being finance and department 4 lying under department 2.
        addEmployee("1", "张三", 2);
        addEmployee("2", "李四", 3);
        addEmployee("3", "王五", 4);
        ASSERT_TRUE(db().exec("insert into LeaveClass (Classname, ViewColor, Showas) values ('病假', 255, 'B')").ok());
        // The class number is read back rather than assumed, because LeaveClass assigns it; the
        // expected values below are built from sick_.
        sick_ = db().scalar("select Classid from LeaveClass where Classname='病假'").toInt();
    }
    void addLeave(const QString& userid, const QString& begin, const QString& end, int classid = 0,
                  const QString& whys = {})
    {
        // This inserts straight into the table and bypasses saveLeave's checks, so a test can add
        // any span it needs. Class 0 is a business trip.
        ASSERT_TRUE(db().exec("insert into UserLeave (Userid, BeginTime, EndTime, LeaveClassid, Whys) "
                              "values (:U, :B, :E, :C, :W)",
                              {{"U", userid}, {"B", begin}, {"E", end}, {"C", classid}, {"W", whys}})
                        .ok());
    }
    // Each "yyyy-MM-dd HH:mm:ss" text is split across the screen's separate date and time editors.
    // For example, "2024-03-01 17:30:00" sets Edate to March 1 and Etime to 17:30.
    static void setSpan(TFrmFree& s, const QString& from, const QString& to)
    {
        const QDateTime f = QDateTime::fromString(from, "yyyy-MM-dd HH:mm:ss");
        const QDateTime t = QDateTime::fromString(to, "yyyy-MM-dd HH:mm:ss");
        s.Sdate->setDate(f.date());
        s.Stime->setTime(f.time());
        s.Edate->setDate(t.date());
        s.Etime->setTime(t.time());
    }
    static void chooseCode(TFrmFree& s, const QString& userid)
    {
        // Combo entries read as the number, four spaces and then the name, as in "2    李四".
        // Matching on that prefix keeps "1" from also choosing an entry such as "10    ...".
        for (int i = 0; i < s.U_code->count(); ++i)
            if (s.U_code->itemText(i).startsWith(userid + "    "))
                s.U_code->setCurrentIndex(i);
    }
    // The list as "Userid|BeginTime|EndTime|LeaveType".
    static QStringList shown(TFrmFree& s)
    {
        QStringList out;
        const QAbstractItemModel* m = s.DB_Free->model();
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->index(r, LeaveModel::UseridColumn).data().toString() + '|' +
                    m->index(r, LeaveModel::BeginTimeColumn).data().toString() + '|' +
                    m->index(r, LeaveModel::EndTimeColumn).data().toString() + '|' +
                    m->index(r, LeaveModel::LeaveTypeColumn).data().toString();
        return out;
    }
    QStringList stored()
    {
        QStringList out;
        // Rows come in Lsh order, and the class number is kept raw, so a business trip reads 0.
        Query q = db().query("select Userid, BeginTime, EndTime, LeaveClassid, Whys from UserLeave order by Lsh");
        while (q.next())
            out << q.text("Userid") + '|' + q.text("BeginTime") + '|' + q.text("EndTime") + '|' +
                    q.text("LeaveClassid") + '|' + q.text("Whys");
        return out;
    }

    int sick_ = 0;
};

TEST_F(FrmFree, OpeningLogsEveryTimeStartsEmptyAndListsThePermittedEmployees)
{
    // With this login the employee list holds only the all-entry and employee 2.
    login("A3Z"); // the finance department only
    addLeave("2", "2024-03-01 08:00:00", "2024-03-01 17:30:00");
    // Opening the screen twice checks that no list rows carry over and that each opening writes
    // its own OPLog entry; the count after the loop is 2.
    for (int i = 0; i < 2; ++i) {
        TFrmFree screen(db());
        EXPECT_EQ(screen.model()->rowCount(), 0);
        QStringList codes;
        for (int r = 0; r < screen.U_code->count(); ++r)
            codes << screen.U_code->itemText(r);
        EXPECT_EQ(codes, QStringList({"全部", "2    李四"}));
        EXPECT_EQ(screen.U_type->itemText(0), "公出");
        EXPECT_EQ(screen.U_type->itemText(1), "病假");
        EXPECT_EQ(screen.Stime->time(), QTime(8, 0));
        EXPECT_EQ(screen.Etime->time(), QTime(17, 30));
        EXPECT_TRUE(languages::missingScreenKeys(&screen, "FrmFree").isEmpty())
            << personnel::test::lines(languages::missingScreenKeys(&screen, "FrmFree"));
    }
    EXPECT_EQ(count("select count(*) from OPLog where OPlog='操作公出/请假处理'"), 2);
}

TEST_F(FrmFree, SearchFindsOverlapsWithTouchingEndsAndStaysWithinThePermittedDepartments)
{
    addLeave("1", "2024-02-28 08:00:00", "2024-03-01 08:00:00");          // touches the start
    // This leave ends at 07:59:59, one second before the 08:00:00 start, so it is the one left out
    // of the first search's three rows.
    addLeave("1", "2024-02-27 08:00:00", "2024-03-01 07:59:59");          // ends a second before
    addLeave("3", "2024-03-01 17:30:00", "2024-03-02 17:30:00", sick_);   // touches the end
    addLeave("2", "2024-03-01 09:00:00", "2024-03-01 10:00:00");          // another department
    TFrmFree screen(db());
    setSpan(screen, "2024-03-01 08:00:00", "2024-03-01 17:30:00");

    screen.T_Search->trigger(); // the root: everything the operator may see
    EXPECT_EQ(shown(screen), QStringList({"1|2024-02-28 08:00:00|2024-03-01 08:00:00|公出",
                                          "2|2024-03-01 09:00:00|2024-03-01 10:00:00|公出",
                                          "3|2024-03-01 17:30:00|2024-03-02 17:30:00|病假"}));

    // Department 2 covers employees 1 and 3, the latter through the department below it, which
    // gives two rows. The leave of employee 2 in finance drops out.
    ASSERT_TRUE(screen.U_Dept->chooseDeptid(2)); // production with the workshop below it
    emit screen.U_Dept->deptChosen(2);
    screen.T_Search->trigger();
    EXPECT_EQ(shown(screen).size(), 2);

    // A start after the end does nothing: the list keeps its rows.
    setSpan(screen, "2024-03-02 08:00:00", "2024-03-01 17:30:00");
    // The count stays at two because the reversed span is never searched.
    screen.T_Search->trigger();
    EXPECT_EQ(shown(screen).size(), 2);

    // An operator limited to finance never sees the other departments' leaves from the root.
    login("A3Z");
    TFrmFree limited(db());
    setSpan(limited, "2024-03-01 08:00:00", "2024-03-01 17:30:00");
    limited.T_Search->trigger();
    EXPECT_EQ(shown(limited), QStringList({"2|2024-03-01 09:00:00|2024-03-01 10:00:00|公出"}));
}

TEST_F(FrmFree, SavingChecksTheEmployeeTheSpanAndRepeatsAndKeepsTheEntryOnRefusal)
{
    TFrmFree screen(db());
    setSpan(screen, "2024-03-04 08:00:00", "2024-03-05 17:30:00");

    // Insert needs a single employee. With the all-entry chosen it only shows the message and
    // opens no entry.
    screen.T_Insert->trigger(); // all employees chosen
    EXPECT_EQ(messages_, QStringList({"请选择的单个员工处理！"}));
    EXPECT_FALSE(screen.entryOpen());

    chooseCode(screen, "1");
    screen.T_Insert->trigger();
    ASSERT_TRUE(screen.entryOpen());
    screen.U_why->setText("出差");
    screen.T_Save->trigger();
    EXPECT_FALSE(screen.entryOpen());
    // Class 0 is stored because the entry keeps the first entry of U_type, the business trip,
    // which was never changed here.
    EXPECT_EQ(stored(), QStringList({"1|2024-03-04 08:00:00|2024-03-05 17:30:00|0|出差"}));
    ASSERT_EQ(shown(screen), QStringList({"1|2024-03-04 08:00:00|2024-03-05 17:30:00|公出"}));
    // A business trip has no class colour, so the kind cell is painted white, the 0xFFFFFF
    // fallback.
    EXPECT_EQ(screen.model()->index(0, LeaveModel::LeaveTypeColumn).data(Qt::BackgroundRole).value<QColor>(),
              QColor(Qt::white));

    struct Case {
        const char* from;
        const char* to;
        const char* message;
    };
    // The first case repeats the saved leave's exact start and end. The other two give an end
    // equal to the start and an end before it. Every case must leave the entry open and the table
    // at one row.
    const Case refused[] = {
        {"2024-03-04 08:00:00", "2024-03-05 17:30:00", "选择的请假时间范围与已有的请假记录重复！"},
        {"2024-03-05 08:00:00", "2024-03-05 08:00:00", "请假的结束时间必须晚于开始时间！"},
        {"2024-03-06 08:00:00", "2024-03-05 08:00:00", "请假的结束时间必须晚于开始时间！"},
    };
    for (const Case& c : refused) {
        messages_.clear();
        screen.T_Insert->trigger();
        setSpan(screen, c.from, c.to);
        screen.T_Save->trigger();
        EXPECT_EQ(messages_, QStringList({c.message})) << c.from;
        EXPECT_TRUE(screen.entryOpen()) << c.from;
        EXPECT_EQ(stored().size(), 1) << c.from;
        // Cancelling closes the entry, so the next case starts with a fresh insert.
        screen.T_Cancel->trigger();
    }
}

TEST_F(FrmFree, EditKeepsTheRecordsEmployeeAndKindWhateverTheListsShow)
{
    addLeave("3", "2024-03-01 08:00:00", "2024-03-01 17:30:00", sick_, "感冒");
    TFrmFree screen(db());
    setSpan(screen, "2024-03-01 00:00:00", "2024-03-01 23:59:59");
    screen.T_Search->trigger();
    ASSERT_EQ(shown(screen).size(), 1);

    chooseCode(screen, "1");          // another employee ...
    screen.U_type->setCurrentIndex(0); // ... and the business trip stand in the lists
    // Edit loads the selected list row. The saved record therefore keeps employee 3 and the sick
    // class, although the combos show employee 1 and the business trip.
    screen.T_Edit->trigger();
    ASSERT_TRUE(screen.entryOpen());
    EXPECT_EQ(screen.Stime->time(), QTime(8, 0));
    EXPECT_EQ(screen.U_why->text(), "感冒");
    screen.Etime->setTime(QTime(12, 0));
    screen.T_Save->trigger();
    EXPECT_FALSE(screen.entryOpen());
    EXPECT_EQ(stored(), QStringList({QString("3|2024-03-01 08:00:00|2024-03-01 12:00:00|%1|感冒").arg(sick_)}));

    // Delete asks first; Cancel keeps the row.
    confirmAnswer_ = false;
    screen.T_Del->trigger();
    EXPECT_EQ(stored().size(), 1);
    confirmAnswer_ = true;
    screen.T_Del->trigger();
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_EQ(screen.model()->rowCount(), 0);
}

TEST_F(FrmFree, ReportPrintsTheListInItsOrderWithTitleAndSpan)
{
    addLeave("1", "2024-03-01 08:00:00", "2024-03-01 17:30:00", 0, "上海出差");
    addLeave("2", "2024-03-01 09:00:00", "2024-03-02 10:00:00", sick_, "发烧");
    // The fixture's BasePara may or may not hold a row. Inserting one only when it is empty, then
    // updating every row, sets the company name in both cases.
    if (count("select count(*) from BasePara") == 0) {
        ASSERT_TRUE(db().exec("insert into BasePara (Company) values ('测试公司')").ok());
    }
    ASSERT_TRUE(db().exec("update BasePara set Company='测试公司'").ok());
    TFrmFree screen(db());
    setSpan(screen, "2024-03-01 00:00:00", "2024-03-02 23:59:59");
    screen.T_Search->trigger();

    QString text;
    QTemporaryDir dir;
    const QString pdf = dir.filePath("leaves.pdf");
    // The hook receives the preview instead of showing it. It captures the text of page one and
    // writes a PDF from the same document.
    report::ScopedPreviewHook preview([&](report::TFrmPreview& p) {
        text = p.document().pageText(0);
        ASSERT_TRUE(p.document().writePdf(pdf));
    });
    screen.T_Report->trigger();
    for (const char* expected : {"测试公司 员工请假明细表", "张三", "上海出差", "病假", "发烧", "2024-03-02 10:00:00",
                                 "制表：Admin", "2024-03-01 至 2024-03-02"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    // Employee 1's name printing before employee 2's checks that the report keeps the list's
    // order.
    EXPECT_LT(text.indexOf("张三"), text.indexOf("李四"));

    QProcess pdftotext;
    // This needs the external pdftotext tool, which gets 30 seconds. Reading the PDF back checks
    // that its text can be extracted and is not only drawn.
    pdftotext.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(pdftotext.waitForFinished(30000));
    const QString read = QString::fromUtf8(pdftotext.readAllStandardOutput());
    for (const char* expected : {"员工请假明细表", "李四", "2024-03-02 10:00:00"})
        EXPECT_TRUE(read.contains(QString::fromUtf8(expected))) << expected << "\n" << read.toStdString();
}

TEST_F(FrmFree, MenuItemQ1OpensTheScreen)
{
    RecordingRegistry program;
    // The expectation is that the kLeaves entry opens a screen named FrmFree.
    leaves::wire(program, dm_);
    EXPECT_EQ(openedBy(program, menu::kLeaves), "FrmFree");
}

} // namespace
