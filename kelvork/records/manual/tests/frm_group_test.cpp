/*
 * Tests FrmGroup, the group late arrival and early leave screen. Sdate carries the other dates
 * along, while the times keep their defaults. The employee list follows the chosen cycle or
 * department, always within the permitted departments, and cycles are told apart by Schid, not by
 * name. OK asks a question that names the chosen handling, then logs the span's punches as set
 * aside and adds the corrected punch of the matching kind. A span that ends before it begins is
 * refused before anything is written.
 */
#include "frm_group.h"

#include "dept_tree_widgets.h"
#include "language_check.h"
#include "screen_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <gtest/gtest.h>

using namespace kelvork;
using namespace kelvork::group_punches;

namespace {

class FrmGroupTest : public test::ScreenFixture {
protected:
    void punch(const QString& userid, const QString& time, const QString& type)
    {
        ASSERT_TRUE(db().exec("insert into Checkinout (Userid, Checktime, Checktype) values (:U, :T, :C)",
                              {{"U", userid}, {"T", time}, {"C", type}})
                        .ok());
    }
    static void chooseDept(TFrmGroup& screen, int deptid)
    {
        // Chooses the department, then calls the screen's department-change handler directly. That
        // handler reloads the list only while RB3 is checked.
        ASSERT_TRUE(screen.U_Dept->chooseDeptid(deptid));
        screen.U_DeptChange();
    }
    // One day with three times: the span's start, its end, and the corrected moment.
    static void setDay(TFrmGroup& screen, QDate day, QTime from, QTime to, QTime corrected)
    {
        screen.Sdate->setDate(day);
        screen.Stime->setTime(from);
        screen.Etime->setTime(to);
        screen.Ftime->setTime(corrected);
    }
};

TEST_F(FrmGroupTest, SdateCarriesTheOtherDatesAlongAndTheTimesStay)
{
    TFrmGroup screen(db());
    EXPECT_TRUE(languages::missingScreenKeys(&screen, "FrmGroup").isEmpty())
        << personnel::test::lines(languages::missingScreenKeys(&screen, "FrmGroup"));
    // Edate is disabled, so it can only follow Sdate.
    EXPECT_FALSE(screen.Edate->isEnabled());
    EXPECT_TRUE(screen.RB1->isChecked());
    EXPECT_TRUE(screen.RB3->isChecked());
    screen.Fdate->setDate(QDate(2024, 3, 1));
    screen.Sdate->setDate(QDate(2024, 3, 7));
    EXPECT_EQ(screen.Edate->date(), QDate(2024, 3, 7));
    // Setting Sdate overwrites the earlier Fdate of 2024-03-01 as well.
    EXPECT_EQ(screen.Fdate->date(), QDate(2024, 3, 7));
    EXPECT_EQ(screen.Stime->time(), QTime(8, 0, 0));
    EXPECT_EQ(screen.Etime->time(), QTime(10, 0, 0));
    EXPECT_EQ(screen.Ftime->time(), QTime(7, 50, 0));
}

TEST_F(FrmGroupTest, ListsStayWithinThePermittedDepartmentsAndCyclesAreChosenById)
{
    // Two cycles named alike: employee 2 (finance) on the first, 4 (finance) and 1 (production) on
    // the second.
    ASSERT_TRUE(db().exec("insert into Schedule (Schname, Cycles, Units) values ('早班', 1, 1)").ok());
    ASSERT_TRUE(db().exec("insert into Schedule (Schname, Cycles, Units) values ('早班', 1, 1)").ok());
    const int first = db().scalar("select min(Schid) from Schedule").toInt();
    const int second = db().scalar("select max(Schid) from Schedule").toInt();
    for (const auto& [userid, schid] : {std::pair {"2", first}, {"4", second}, {"1", second}})
        ASSERT_TRUE(db().exec("insert into Usershift (Userid, Schid, BeginDate, EndDate) "
                              "values (:U, :S, '2024-01-01', '2024-12-31')",
                              {{"U", userid}, {"S", schid}})
                        .ok());
    login("A1ZA3Z"); // the head office and finance only
    TFrmGroup screen(db());
    screen.show(); // the remembered department, none here: the top, all permitted employees
    EXPECT_EQ(listed(*screen.model()), QStringList({"2", "4"}));
    ASSERT_EQ(screen.cycles().size(), 2u);
    // Both cycles show the same name, so the item data holds each Schid; index 1 carries the
    // second one.
    EXPECT_EQ(screen.U_Class->itemData(1).toInt(), second);

    screen.Sdate->setDate(QDate(2024, 3, 5));
    screen.RB4->setChecked(true); // by itself reloads nothing
    EXPECT_EQ(listed(*screen.model()), QStringList({"2", "4"}));
    screen.U_Class->setCurrentIndex(1);
    // Choosing the second cycle of the same name switches the list, which shows the id, not the
    // text, picks the cycle.
    EXPECT_EQ(listed(*screen.model()),
              QStringList({"4"})); // 1 is on that cycle, outside the permitted departments
    screen.U_Class->setCurrentIndex(0);
    EXPECT_EQ(listed(*screen.model()), QStringList({"2"}));

    // RB4 is still checked here, so the department change leaves the cycle list as it was.
    chooseDept(screen, 3); // only while RB3 is chosen
    EXPECT_EQ(listed(*screen.model()), QStringList({"2"}));
    screen.RB3->setChecked(true);
    chooseDept(screen, 3);
    EXPECT_EQ(listed(*screen.model()), QStringList({"2", "4"}));
}

TEST_F(FrmGroupTest, OkSetsAsideTheSpanAndAddsTheCorrectedPunchOfTheChosenKind)
{
    punch("1", "2024-03-05 08:20:00", "I");
    punch("1", "2024-03-05 09:45:00", "I");
    punch("2", "2024-03-05 08:30:00", "I");
    TFrmGroup screen(db());
    screen.show();
    chooseDept(screen, 1);
    setDay(screen, QDate(2024, 3, 5), QTime(8, 0, 0), QTime(10, 0, 0), QTime(7, 50, 0));
    choose(*screen.dxDBGrid, *screen.model(), {"1"});
    screen.S_OK->click();
    EXPECT_EQ(messages_, QStringList({"确实要对选中的员工进行 “集体迟到” 处理吗？"}));
    EXPECT_EQ(logRows(),
              QStringList({"1|2024-03-05 08:20:00|I|3|集体迟到/早退处理",
                           "1|2024-03-05 09:45:00|I|3|集体迟到/早退处理",
                           "1|2024-03-05 07:50:00|I|1|集体迟到/早退处理"}));

    // An early leave: check-outs at the corrected moment.
    ASSERT_TRUE(db().exec("delete from CheckLog").ok());
    messages_.clear();
    screen.RB2->setChecked(true);
    setDay(screen, QDate(2024, 3, 5), QTime(15, 0, 0), QTime(17, 0, 0), QTime(17, 30, 0));
    choose(*screen.dxDBGrid, *screen.model(), {"2", "4"});
    screen.S_OK->click();
    EXPECT_EQ(messages_, QStringList({"确实要对选中的员工进行 “集体早退” 处理吗？"}));
    EXPECT_EQ(logRows(),
              QStringList({"2|2024-03-05 17:30:00|O|1|集体迟到/早退处理",
                           "4|2024-03-05 17:30:00|O|1|集体迟到/早退处理"}));
}

TEST_F(FrmGroupTest, ASpanThatEndsBeforeItBeginsIsRefusedAndNothingIsWritten)
{
    TFrmGroup screen(db());
    screen.show();
    chooseDept(screen, 1);
    setDay(screen, QDate(2024, 3, 5), QTime(10, 0, 0), QTime(8, 0, 0), QTime(7, 50, 0));
    screen.C_Selall->setChecked(true);
    screen.S_OK->click();
    // The only message is the refusal: the span is checked before the question is asked.
    EXPECT_EQ(messages_, QStringList({"忽略签到记录的结束时间不能早于开始时间！"}));
    EXPECT_TRUE(punches().isEmpty());
    EXPECT_TRUE(logRows().isEmpty());
}

} // namespace
