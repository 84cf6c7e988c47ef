/*
 * Tests FrmCinout, which adds one punch for many employees at once. Its employee list starts empty
 * and never goes beyond the departments the logged-in operator may see. OK asks a question first,
 * and only a yes writes anything. It then adds the chosen punch type for each chosen employee with
 * a log row, and passes over an employee who already has a punch at that moment. A refused log row
 * leaves neither punches nor log rows. The wiring routes two menu items to this screen and to
 * FrmGroup.
 */
#include "frm_cinout.h"

#include "dept_tree_widgets.h"
#include "group_punches_wiring.h"
#include "language_check.h"
#include "recording_registry.h"
#include "screen_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <gtest/gtest.h>

using namespace kelvork;
using namespace kelvork::group_punches;

namespace {

class FrmCinoutTest : public test::ScreenFixture {
protected:
    // Walks the whole department tree and makes the node with that deptid current, which reloads
    // the list; if no node matches, the selection stays as it was.
    static void chooseNode(TFrmCinout& screen, int deptid)
    {
        for (QTreeWidgetItemIterator it(screen.DeptList); *it; ++it)
            if (ui::deptidOf(*it) == deptid)
                screen.DeptList->setCurrentItem(*it);
    }
};

TEST_F(FrmCinoutTest, ListStartsEmptyAndNeverReachesBeyondThePermittedDepartments)
{
    login("A1ZA3Z"); // the head office and finance only
    TFrmCinout screen(db());
    EXPECT_TRUE(listed(*screen.model()).isEmpty());
    EXPECT_TRUE(languages::missingScreenKeys(&screen, "FrmCinout").isEmpty())
        << personnel::test::lines(languages::missingScreenKeys(&screen, "FrmCinout"));
    chooseNode(screen, 1); // the top: every permitted employee, not every employee
    // Employees 1 and 3 belong to departments this login does not permit, so even the top node
    // leaves them out.
    EXPECT_EQ(listed(*screen.model()), QStringList({"2", "4"}));

    login("A1ZA2ZA3ZA4Z");
    TFrmCinout full(db());
    chooseNode(full, 2); // production and the workshop below it
    EXPECT_EQ(listed(*full.model()), QStringList({"1", "3"}));
    chooseNode(full, 1);
    EXPECT_EQ(listed(*full.model()), QStringList({"1", "2", "3", "4"}));
}

TEST_F(FrmCinoutTest, OkAddsTheChosenPunchForTheChosenEmployeesAfterTheQuestion)
{
    // Employee 4 already has a punch at the moment chosen below, so he is the one who is passed
    // over.
    ASSERT_TRUE(
        db().exec(
                "insert into Checkinout (Userid, Checktime, Checktype) values ('4', '2024-03-05 12:00:00', 'I')")
            .ok());
    TFrmCinout screen(db());
    screen.show();
    EXPECT_EQ(screen.U_type->currentIndex(), 0);
    EXPECT_EQ(screen.U_type->count(), 6);
    chooseNode(screen, 1);

    // With no employee chosen, OK returns before asking, so messages_ stays empty.
    screen.S_OK->click(); // nobody chosen: nothing, not even the question
    EXPECT_TRUE(messages_.isEmpty());

    screen.C_Selall->setChecked(true);
    screen.U_type->setCurrentIndex(4); // going out
    screen.U_date->setDate(QDate(2024, 3, 5));
    screen.U_time->setTime(QTime(12, 0, 0));
    // Declining the question writes nothing: only employee 4's earlier punch is in Checkinout.
    confirmAnswer_ = false;
    screen.S_OK->click();
    EXPECT_EQ(messages_, QStringList({"确定要对选中的员工补签出勤记录吗？"}));
    EXPECT_EQ(punches().size(), 1);

    confirmAnswer_ = true;
    messages_.clear();
    screen.S_OK->click();
    EXPECT_EQ(messages_.size(), 1); // the question, and no closing message
    // Index 4 stores type "0" for 1 to 3, while employee 4 keeps his earlier "I" and gets no log
    // row.
    EXPECT_EQ(punches(),
              QStringList({"1|2024-03-05 12:00:00|0", "2|2024-03-05 12:00:00|0", "3|2024-03-05 12:00:00|0",
                           "4|2024-03-05 12:00:00|I"}));
    EXPECT_EQ(logRows(),
              QStringList({"1|2024-03-05 12:00:00|0|1|集体签到/签退处理",
                           "2|2024-03-05 12:00:00|0|1|集体签到/签退处理",
                           "3|2024-03-05 12:00:00|0|1|集体签到/签退处理"}));
    EXPECT_EQ(text("select distinct OPname from CheckLog"), "Admin");
    // After the run, the button is enabled again and running() is false, so the screen is ready
    // for another choice.
    EXPECT_TRUE(screen.S_OK->isEnabled());
    EXPECT_FALSE(screen.running());
}

TEST_F(FrmCinoutTest, AFailureIsReportedAndLeavesNothingBehind)
{
    // The trigger aborts only employee 3's log row, yet the punches and log rows of 1, 2 and 4 are
    // gone too, because all of them commit together.
    ASSERT_TRUE(db().exec("create trigger refuse3 before insert on CheckLog when new.Userid='3' "
                          "begin select raise(abort, 'refused'); end")
                    .ok());
    TFrmCinout screen(db());
    screen.show();
    chooseNode(screen, 1);
    screen.C_Selall->setChecked(true);
    screen.S_OK->click();
    // The first message is the question; the second carries the database's refusal text.
    ASSERT_EQ(messages_.size(), 2);
    EXPECT_TRUE(messages_[1].contains("refused")) << messages_[1].toStdString();
    EXPECT_TRUE(punches().isEmpty());
    EXPECT_TRUE(logRows().isEmpty());
    EXPECT_TRUE(screen.S_OK->isEnabled());
}

TEST_F(FrmCinoutTest, MenuItemsOpenTheirScreens)
{
    testsupport::RecordingRegistry program;
    // wire registers both screens' menu items with the recording registry, and openedBy reports
    // the screen each item key opens.
    wire(program, dm_);
    EXPECT_EQ(testsupport::openedBy(program, "T1"), "FrmCinout");
    EXPECT_EQ(testsupport::openedBy(program, "J1"), "FrmGroup");
}

} // namespace
