/*
 * Tests for the scheduling screen, driven through its widgets against a personnel test database.
 * They cover which employees the list shows and remembers, and the cycle column. They compare the
 * plan grid with the separate calculation program's output, write and delete temporary plans, and
 * check that multi-row writes are all-or-nothing. They also exercise cycle assignment through its
 * dialog, the shift-settings right, the range going back to the program-wide selection, and the
 * menu wiring. Messages the screens show are read back from messages_.
 */
#include "frm_uclass.h"

#include "recording_registry.h"
#include "cycle_grid_model.h"
#include "dept_tree_widgets.h"
#include "frm_appadd.h"
#include "frm_sel_class.h"
#include "language_check.h"
#include "list_grid.h"
#include "menu_items.h"
#include "uclass_wiring.h"
#include "personnel_fixture.h"
#include "period_store.h"
#include "sel_class_models.h"
#include "uclass_model.h"

#include <QAction>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>
#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include <map>

using namespace kelvork;
using namespace kelvork::uclass;

namespace {

using kelvork::testsupport::RecordingRegistry;

using kelvork::testsupport::openedBy;

// Employees 1 (production), 2 (finance), 3 (workshop below production), 4 (finance); a day
// period, two night periods both called "夜班", and a weekly cycle "早晚班" alternating day and
// night shifts (Monday to Friday the day shift in week one, the night shift in week two).
class FrmUclassTest : public personnel::test::PersonnelFixture {
protected:
    void SetUp() override
    {
        PersonnelFixture::SetUp();
        qputenv("KELVORK_NO_PAUSE", "1");
        addEmployee("1", "张三", 2);
        addEmployee("2", "李四", 3);
        addEmployee("3", "王五", 4);
        addEmployee("4", "赵六", 3);
        // Every employee attends and rests on holidays, which is what makes the holiday empty in
        // the plan test.
        ASSERT_TRUE(db().exec("update Userinfo set IsAtt=1, Isrest=1").ok());
        day_ = addPeriod("白班", "08:00", "17:00");
        night_ = addPeriod("夜班", "22:00", "06:00");
        // This period has the same name as the night period above but different times, so only its
        // Timeid tells the two apart.
        night2_ = addPeriod("夜班", "20:00", "04:00");
        ASSERT_TRUE(db().exec("insert into Schedule (Schname, Cycles, Units) values ('早晚班', 2, 1)").ok());
        cycle_ = db().scalar("select Schid from Schedule where Schname='早晚班'").toInt();
        // BeginDay 1 to 5 put the day shift on week one, and 8 to 12 put the night shift on week
        // two; d=1 gives Monday of week one, and d+7=8 gives Monday of week two.
        for (int d = 1; d <= 5; ++d) {
            addSlot(d, day_);
            addSlot(d + 7, night_);
        }
        // Each test starts from an empty program-wide selection.
        config::selinfo() = {};
    }
    int addPeriod(const QString& name, const QString& in, const QString& out)
    {
        auto t = [](const QString& hm) { return QStringLiteral("1899-12-30 %1:00").arg(hm); };
        // Each check window reaches one hour either side of in and out, wrapping at midnight;
        // 22:00 in gives 21:00 to 23:00, and 06:00 out gives 05:00 to 07:00.
        const QTime i = QTime::fromString(in, "HH:mm"), o = QTime::fromString(out, "HH:mm");
        EXPECT_TRUE(db().exec("insert into TimeTable (Timename, Intime, Outtime, BIntime, EIntime, BOuttime, EOuttime, "
                              "WorkDays, Longtime) values (:N, :I, :O, :BI, :EI, :BO, :EO, 1, 480)",
                              {{"N", name}, {"I", t(in)}, {"O", t(out)},
                               {"BI", t(i.addSecs(-3600).toString("HH:mm"))}, {"EI", t(i.addSecs(3600).toString("HH:mm"))},
                               {"BO", t(o.addSecs(-3600).toString("HH:mm"))}, {"EO", t(o.addSecs(3600).toString("HH:mm"))}})
                        .ok());
        // The new row's Timeid is returned.
        return static_cast<int>(db().lastInsertId());
    }
    void addSlot(int beginDay, int timeid)
    {
        ASSERT_TRUE(db().exec("insert into SchTime (Schid, BeginDay, Timeid) values (:S, :B, :T)",
                              {{"S", cycle_}, {"B", beginDay}, {"T", timeid}})
                        .ok());
    }
    // A `schid` of 0 stands for the cycle built in SetUp.
    void assign(const QString& userid, const QString& from, const QString& to, int schid = 0)
    {
        ASSERT_TRUE(db().exec("insert into Usershift (Userid, Schid, BeginDate, EndDate) values (:U, :S, :B, :E)",
                              {{"U", userid}, {"S", schid ? schid : cycle_}, {"B", from}, {"E", to}})
                        .ok());
    }
    void tempShift(const QString& userid, int timeid, const QString& date)
    {
        ASSERT_TRUE(db().exec("insert into UserTempshift (Userid, Timeid, Workdate, Isovertime) values (:U, :T, :D, 0)",
                              {{"U", userid}, {"T", timeid}, {"D", date}})
                        .ok());
    }
    // The rows of a table for some employees as "Userid|...", in a stable order.
    QStringList temps(const QString& userid)
    {
        QStringList out;
        Query q = db().query("select Workdate, Timeid from UserTempshift where Userid=:U order by Workdate, Timeid",
                             {{"U", userid}});
        while (q.next())
            out << q.text("Workdate") + '|' + q.text("Timeid");
        return out;
    }
    QStringList shifts(const QString& userid)
    {
        QStringList out;
        Query q = db().query("select Schid, BeginDate, EndDate from Usershift where Userid=:U order by BeginDate",
                             {{"U", userid}});
        while (q.next())
            out << q.text("Schid") + '|' + q.text("BeginDate") + '|' + q.text("EndDate");
        return out;
    }
    // Userids come in model order, not in the sorted order of the view.
    static QStringList listed(TFrmUclass& s)
    {
        QStringList out;
        for (const UclassEmployee& e : s.model()->rows())
            out << e.Userid;
        return out;
    }
    // The plan grid row by row: "label|name|name...", names of the periods kept in the cells.
    QStringList grid(TFrmUclass& s)
    {
        QStringList out;
        const shifts::CycleGridModel& g = *s.plan();
        for (int r = 0; r < g.rowCount(); ++r) {
            QString line = g.index(r, 0).data().toString();
            // Columns 1 to 4 are the four slots; a cell whose Timeid is 0 is empty and is skipped.
            for (int c = 1; c < 5; ++c)
                if (g.timeidAt(r, c))
                    line += '|' + g.index(r, c).data().toString();
            out << line;
        }
        return out;
    }
    static void setRange(TFrmUclass& s, QDate from, QDate to)
    {
        // EDate is set both before and after SDate, so that it ends as `to` even if changing SDate
        // moves it.
        s.EDate->setDate(to);
        s.SDate->setDate(from);
        s.EDate->setDate(to);
    }
    static void chooseNode(TFrmUclass& s, int deptid)
    {
        QTreeWidgetItemIterator it(s.DeptList);
        // Every item with that deptid becomes current in turn, so the last match wins.
        for (; *it; ++it)
            if (ui::deptidOf(*it) == deptid)
                s.DeptList->setCurrentItem(*it);
    }
    static void select(TFrmUclass& s, const QStringList& userids)
    {
        s.DB_User->clearSelection();
        for (const QString& id : userids) {
            const int row = s.model()->rowOf(id);
            s.DB_User->selectionModel()->select(s.DB_User->model()->index(row, 0),
                                                QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
        // The current row moves to the first userid without changing the selection; `userids` must
        // not be empty.
        s.DB_User->selectionModel()->setCurrentIndex(s.DB_User->model()->index(s.model()->rowOf(userids.front()), 0),
                                                     QItemSelectionModel::NoUpdate);
    }

    // The memory is shared by every screen a test opens, as the program's single one would be.
    UclassListMemory memory_;
    int day_ = 0, night_ = 0, night2_ = 0, cycle_ = 0;
};

TEST_F(FrmUclassTest, ListStartsEmptyANodeListsItsDepartmentAloneAndSearchStaysPermitted)
{
    // The memory starts with no employee, so the first screen lists nobody.
    TFrmUclass screen(db(), memory_);
    EXPECT_TRUE(listed(screen).isEmpty());
    EXPECT_TRUE(languages::missingScreenKeys(&screen, "FrmUclass").isEmpty())
        << personnel::test::lines(languages::missingScreenKeys(&screen, "FrmUclass"));

    chooseNode(screen, 2); // production, without the workshop below it
    EXPECT_EQ(listed(screen), QStringList({"1"}));
    chooseNode(screen, 1); // the root: everything permitted
    EXPECT_EQ(listed(screen), QStringList({"1", "2", "3", "4"}));
    // The department column sorts by the department's number, either way.
    auto viewOrder = [&] {
        QStringList ids;
        for (int r = 0; r < screen.DB_User->model()->rowCount(); ++r)
            ids << screen.DB_User->model()->index(r, UclassModel::UseridColumn).data().toString();
        return ids;
    };
    // Employee 1 is in department 2, employees 2 and 4 in department 3, and employee 3 in
    // department 4, so ascending gives 1, 2, 4, 3.
    screen.DB_User->sortByColumn(UclassModel::DeptnameColumn, Qt::AscendingOrder);
    EXPECT_EQ(viewOrder(), QStringList({"1", "2", "4", "3"}));
    screen.DB_User->sortByColumn(UclassModel::DeptnameColumn, Qt::DescendingOrder);
    // Descending puts department 4, and so employee 3, first.
    EXPECT_EQ(viewOrder().front(), "3");

    // The next opening shows the list the screen had last.
    chooseNode(screen, 3);
    // The last node chosen was department 3, so the new screen opens on employees 2 and 4.
    TFrmUclass again(db(), memory_);
    EXPECT_EQ(listed(again), QStringList({"2", "4"}));

    // A search never leaves the operator's departments.
    login("A3Z");
    TFrmUclass limited(db(), memory_);
    limited.U_Sel->setText("张");
    // The only name matching "张" is employee 1's, and employee 1 lies outside this operator's
    // departments, so nothing is listed.
    limited.T_Sel->click();
    EXPECT_TRUE(listed(limited).isEmpty());
    limited.U_Sel->setText("");
    // An empty search lists everyone the operator may see.
    limited.T_Sel->click();
    EXPECT_EQ(listed(limited), QStringList({"2", "4"}));
}

TEST_F(FrmUclassTest, CurrentCycleIsTheLatestBegunOfThoseCoveringTodayAndOverlapsAreShown)
{
    ASSERT_TRUE(db().exec("insert into Schedule (Schname, Cycles, Units) values ('常白班', 1, 0)").ok());
    const int plain = db().scalar("select Schid from Schedule where Schname='常白班'").toInt();
    const QDate today = QDate::currentDate();
    auto d = [&](int days) { return today.addDays(days).toString("yyyy-MM-dd"); };
    assign("1", d(-30), d(30), cycle_);
    assign("1", d(-5), d(5), plain); // overlaps: began later, applies today
    assign("2", d(-30), d(-1), plain); // ended yesterday
    // Remembering the root makes the screen open listing every employee.
    memory_.kind = UclassListMemory::Kind::Department;
    memory_.root = true;
    TFrmUclass screen(db(), memory_);
    const QAbstractItemModel& m = *screen.model();
    // Both assignments of employee 1 cover today; the one begun five days ago is shown, with its
    // begin date.
    EXPECT_EQ(m.index(0, UclassModel::UserClassColumn).data().toString(), "常白班 (" + d(-5) + ")");
    EXPECT_FALSE(m.index(0, UclassModel::UserClassColumn).data(Qt::ToolTipRole).toString().isEmpty());
    // Employee 2's assignment ended yesterday, so the column is empty.
    EXPECT_EQ(m.index(1, UclassModel::UserClassColumn).data().toString(), "");
}

TEST_F(FrmUclassTest, PlanGridShowsExactlyWhatTheCalculationPlans)
{
    // A month of the rotating cycle, a holiday on which the employee rests, a temporary night
    // shift on a Saturday and a temporary day without period.
    assign("1", "2026-10-05", "2026-12-31");
    ASSERT_TRUE(db().exec("insert into Holiday (Name, BDate, Days) values ('国庆', '2026-10-07', 1)").ok());
    tempShift("1", night2_, "2026-10-17");
    tempShift("1", -1, "2026-10-20");
    memory_.kind = UclassListMemory::Kind::Department;
    memory_.root = true;
    // The range comes from the program-wide selection: 31 dates.
    config::selinfo().fromDate = QDate(2026, 10, 1);
    config::selinfo().endDate = QDate(2026, 10, 31);
    TFrmUclass screen(db(), memory_);
    // Making employee 1 current fills the grid.
    screen.DB_User->setCurrentSourceRow(screen.model()->rowOf("1"));

    QStringList shown;
    const shifts::CycleGridModel& g = *screen.plan();
    ASSERT_EQ(g.rowCount(), 31);
    for (int r = 0; r < g.rowCount(); ++r)
        for (int c = 1; c < 5; ++c)
            if (g.timeidAt(r, c))
                shown << QDate(2026, 10, 1 + r).toString("yyyy-MM-dd") + ',' + g.index(r, c).data().toString() + ',' +
                        QString::number(g.timeidAt(r, c));

    // The calculation program reads the same database file, taken from the test connection string.
    const QString file = tdb_->connectionString().section("Data Source=", 1).section(';', 0, 0);
    QProcess calc;
    calc.start(KELVORK_CALC, {"--db", file, "--from", "2026-10-01", "--to", "2026-10-31", "--user", "1", "--table",
                              "MemUClass", "--format", "csv"});
    ASSERT_TRUE(calc.waitForFinished(60000));
    ASSERT_EQ(calc.exitCode(), 0) << calc.readAllStandardError().toStdString();
    const QStringList lines = QString::fromUtf8(calc.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    // Columns are found by their header name, so their order in the output does not matter.
    const QStringList header = lines.front().trimmed().split(',');
    const qsizetype udate = header.indexOf("UDate"), name = header.indexOf("TimeName"),
                    timeid = header.indexOf("TimeID");
    ASSERT_GE(udate, 0);
    ASSERT_GE(name, 0);
    ASSERT_GE(timeid, 0);
    QStringList planned;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList f = lines[i].trimmed().split(',');
        // Only the date part of UDate is kept, to match the grid's entries.
        planned << f[udate].left(10) + ',' + f[name] + ',' + f[timeid];
    }
    // Both lists are sorted so that only their content is compared.
    shown.sort();
    planned.sort();
    EXPECT_EQ(shown, planned);
    // And the case is not trivial: both kinds of shift, the holiday and the two temporary days.
    EXPECT_TRUE(shown.contains(QString("2026-10-05,白班,%1").arg(day_)));
    EXPECT_TRUE(shown.contains(QString("2026-10-12,夜班,%1").arg(night_)));
    EXPECT_FALSE(shown.join(' ').contains("2026-10-07"));
    EXPECT_TRUE(shown.contains(QString("2026-10-17,夜班,%1").arg(night2_)));
    EXPECT_FALSE(shown.join(' ').contains("2026-10-20"));
}

TEST_F(FrmUclassTest, TemporaryPlanIsWrittenForEveryChosenEmployeeInOneGoKeepingPeriodsByKey)
{
    assign("1", "2026-10-01", "2026-12-31");
    tempShift("2", day_, "2026-09-30"); // outside the range: stays
    memory_.kind = UclassListMemory::Kind::Department;
    memory_.root = true;
    TFrmUclass screen(db(), memory_);
    setRange(screen, QDate(2026, 10, 5), QDate(2026, 10, 7)); // Monday ... Wednesday

    // Nobody chosen; then a range that ends before it starts.
    screen.DB_User->clearSelection();
    screen.T_Set->trigger();
    // T_Set refuses when no employee is selected.
    EXPECT_EQ(messages_.takeLast(), "尚未选择员工，请首先选择要进行临时排班的员工！");
    select(screen, {"1", "2", "3"});
    // The end, 10-04, is now before the start, 10-05.
    screen.EDate->setDate(QDate(2026, 10, 4));
    screen.T_Set->trigger();
    EXPECT_EQ(messages_.takeLast(), "截止日期不能早于开始日期！");
    EXPECT_FALSE(screen.editing());
    EXPECT_EQ(screen.plan()->rowCount(), 3); // the grid keeps the last valid range
    screen.EDate->setDate(QDate(2026, 10, 7));

    // Starting the temporary plan locks the employee list, so the chosen employees cannot change
    // while editing.
    screen.T_Set->trigger();
    ASSERT_TRUE(screen.editing());
    EXPECT_FALSE(screen.DB_User->isEnabled());
    EXPECT_EQ(grid(screen), QStringList({"10-05 星期一|白班", "10-06 星期二|白班", "10-07 星期三|白班"}));
    screen.B_List->setCurrentIndex(screen.plan()->index(0, 1));
    // The tooltip of the current cell shows the period's times.
    EXPECT_TRUE(screen.B_List->toolTip().contains("08:00")) << screen.B_List->toolTip().toStdString();
    // Monday: the second night period besides the day shift (same name as the first night
    // period, kept by its key); Tuesday emptied; Wednesday as it stands.
    {
        // The add dialog gets the period list and the grid it writes into.
        TFrmappadd add(shifts::periodList(db()), *screen.plan());
        EXPECT_TRUE(languages::missingScreenKeys(&add, "Frmappadd").isEmpty())
            << personnel::test::lines(languages::missingScreenKeys(&add, "Frmappadd"));
        EXPECT_EQ(add.CB_List->item(2)->text(), "10-07 星期三");
        // This picks the third period of the list, which the checks below show to be the second
        // night period.
        add.DB_Time->setCurrentSourceRow(2);
        add.CB_List->item(0)->setCheckState(Qt::Checked);
        // Monday, the only date checked, gets the period added beside its day shift.
        add.S_OK->click();
    }
    screen.B_List->setCurrentIndex(screen.plan()->index(1, 1));
    // T_Del empties Tuesday; saved, it becomes a row with Timeid -1.
    screen.T_Del->trigger();
    screen.T_Save->trigger();
    EXPECT_FALSE(screen.editing());

    for (const QString id : {"1", "2", "3"}) {
        // Four rows in the range for each chosen employee: Monday's day and second night periods,
        // Tuesday's -1 and Wednesday's day shift, written even for employees with no cycle.
        EXPECT_EQ(temps(id).filter("2026-10-0").size(), 4) << id.toStdString();
        EXPECT_TRUE(temps(id).contains(QString("2026-10-05|%1").arg(night2_)));
        EXPECT_TRUE(temps(id).contains("2026-10-06|-1"));
        EXPECT_TRUE(temps(id).contains(QString("2026-10-07|%1").arg(day_)));
    }
    EXPECT_TRUE(temps("2").contains(QString("2026-09-30|%1").arg(day_)));
    // Employee 4 was not chosen and gets nothing.
    EXPECT_TRUE(temps("4").isEmpty());

    // T_Delete gives the cycle back on those dates.
    screen.T_Delete->trigger();
    EXPECT_EQ(temps("1"), QStringList());
    EXPECT_EQ(temps("2"), QStringList({QString("2026-09-30|%1").arg(day_)}));
    screen.DB_User->setCurrentSourceRow(0);
    // With no temporary rows left, employee 1's grid shows the cycle again.
    EXPECT_EQ(grid(screen), QStringList({"10-05 星期一|白班", "10-06 星期二|白班", "10-07 星期三|白班"}));
}

TEST_F(FrmUclassTest, SeveralRowWritesAreAllOrNothing)
{
    // The database refuses any row for employee 3: the writes for 1 and 2 must go back too.
    ASSERT_TRUE(db().exec("create trigger refuse3 before insert on UserTempshift when new.Userid='3' "
                          "begin select raise(abort, 'refused'); end")
                    .ok());
    ASSERT_TRUE(db().exec("create trigger refuse3s before insert on Usershift when new.Userid='3' "
                          "begin select raise(abort, 'refused'); end")
                    .ok());
    tempShift("1", day_, "2026-10-05");
    assign("2", "2026-01-01", "2026-06-30");
    // One date, 10-05, with the night period is written for three employees. The trigger aborts on
    // employee 3, so employee 1 keeps its day row and employee 2 gets nothing.
    EXPECT_FALSE(saveTempPlan(db(), {"1", "2", "3"}, QDate(2026, 10, 5), {{night_, 0, 0, 0}}).ok());
    EXPECT_EQ(temps("1"), QStringList({QString("2026-10-05|%1").arg(day_)}));
    EXPECT_TRUE(temps("2").isEmpty());
    // Copying one assignment to 2 and 3 fails on 3, and employee 2 keeps its old assignment.
    EXPECT_FALSE(copyAssignments(db(), {{cycle_, "2026-10-01", "2026-10-31", {}}}, {"2", "3"}).ok());
    EXPECT_EQ(shifts("2"), QStringList({QString("%1|2026-01-01|2026-06-30").arg(cycle_)}));
}

TEST_F(FrmUclassTest, CycleAssignmentCopiesTheTemplatesListToTheOthers)
{
    memory_.kind = UclassListMemory::Kind::Department;
    memory_.root = true;
    TFrmUclass screen(db(), memory_);
    screen.DB_User->clearSelection();
    screen.T_Arrange->trigger();
    // T_Arrange refuses when no employee is selected.
    EXPECT_EQ(messages_.takeLast(), "尚未选择员工，请首先选择要进行排班的员工！");

    assign("2", "2020-01-01", "2020-12-31"); // outside any range shown: replaced too
    assign("3", "2026-01-01", "2026-12-31");
    // Employee 1 is the template, and the list passed in is the chosen employees.
    TFrmSelClass dialog(db(), "1", {{"1", "张三"}, {"2", "李四"}, {"3", "王五"}});
    // By default the end is 365 days after the start.
    EXPECT_EQ(dialog.Edate->date(), dialog.SDate->date().addDays(365));
    EXPECT_TRUE(languages::missingScreenKeys(&dialog, "FrmSelClass").isEmpty())
        << personnel::test::lines(languages::missingScreenKeys(&dialog, "FrmSelClass"));
    dialog.SDate->setDate(QDate(2026, 10, 1));
    dialog.Edate->setDate(QDate(2026, 9, 30));
    dialog.S_Add->click();
    EXPECT_EQ(messages_.takeLast(), "截止日期不能早于开始日期！");
    dialog.Edate->setDate(QDate(2026, 12, 31));
    dialog.S_Add->click();
    dialog.S_Add->click(); // the same twice is allowed; S_Del removes one of them
    ASSERT_EQ(dialog.assignments()->rowCount(), 2);
    EXPECT_EQ(dialog.assignments()->index(0, 0).data().toString(), "早晚班");
    dialog.DB_BClass->setCurrentSourceRow(0);
    dialog.S_Del->click();
    const QStringList expected {QString("%1|2026-10-01|2026-12-31").arg(cycle_)};
    // The template's assignments are already written when the list is edited, before OK.
    EXPECT_EQ(shifts("1"), expected);

    // OK copies the template's list to employees 2 and 3, replacing their earlier assignments.
    dialog.S_OK->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(shifts("1"), expected);
    EXPECT_EQ(shifts("2"), expected);
    EXPECT_EQ(shifts("3"), expected);

    // An empty template list takes every assignment from the others.
    TFrmSelClass empty(db(), "4", {{"4", "赵六"}, {"2", "李四"}});
    empty.S_OK->click();
    // Template 4 has no assignments, so employee 2 loses all of its own, while employee 3 was not
    // in this dialog and keeps its assignment.
    EXPECT_TRUE(shifts("2").isEmpty());
    EXPECT_EQ(shifts("3"), expected);
}

TEST_F(FrmUclassTest, ShiftSettingsNeedTheRightAndTheRangeIsRemembered)
{
    config::selinfo().fromDate = QDate(2026, 10, 1);
    config::selinfo().endDate = QDate(2026, 10, 1);
    // Every right is granted except the shift right.
    operators::CZY().rights = QString(32, 'Y');
    operators::CZY().rights[operators::right::kShifts - 1] = 'N';
    {
        TFrmUclass screen(db(), memory_);
        // The start and end are the same date, giving one row.
        EXPECT_EQ(screen.plan()->rowCount(), 1); // a range of one day
        screen.T_Shift->trigger();
        EXPECT_EQ(messages_.takeLast(), "您没有该功能的使用权限，请与管理员联系！");
        setRange(screen, QDate(2026, 11, 2), QDate(2026, 11, 8));
        // Rejecting also goes through done(), which writes the range back to the selection.
        screen.reject();
    }
    EXPECT_EQ(config::selinfo().fromDate, QDate(2026, 11, 2));
    EXPECT_EQ(config::selinfo().endDate, QDate(2026, 11, 8));
}

TEST_F(FrmUclassTest, MenuItemP1OpensTheScreen)
{
    RecordingRegistry program;
    // Wiring registers the screen for the scheduling menu item.
    uclass::wire(program, dm_);
    EXPECT_EQ(openedBy(program, menu::kScheduling), "FrmUclass");
}

} // namespace
