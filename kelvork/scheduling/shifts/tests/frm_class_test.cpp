// The shift-setting screen driven by its named controls: the period panel (window defaults,
// credited time, floating switch, save rules, delete), the cycle grid (lengths and labels, placing
// through FrmClassTime, removing, the hint, the order on reopening), closing with an entry open.
#include "cycle_grid_model.h"
#include "cycle_store.h"
#include "frm_class.h"
#include "frm_class_time.h"
#include "language_check.h"
#include "list_grid.h"
#include "message_box.h"
#include "period_store.h"
#include "test_database.h"
#include "texts.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace kelvork;
using namespace kelvork::shifts;

namespace {

// Each test gets a fresh SQLite test database and a texts folder set for language 1. hook_ stands
// in for every message box: it records the text in messages_ and returns answer_. A test sets
// answer_ to false to refuse a confirmation, and a warning also counts as a message.
class FrmClass : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tdb_.ok()) << tdb_.error().toStdString();
        texts::configure(textsDir_.path(), 1);
    }
    Database& db() { return tdb_.db(); }

    int addPeriod(const QString& name, QTime in, QTime out)
    {
        TimePeriod p;
        p.Timename = name;
        // Sets the windows equal to the start and end, and Longtime to 480 whatever the span. For
        // 08:00 to 17:00 the credited span would be 540, so EditingDoesNotRecomputeTheCreditedTime
        // can tell the stored value from a recomputed one.
        p.Intime = p.BIntime = p.EIntime = in;
        p.Outtime = p.BOuttime = p.EOuttime = out;
        p.Latetime = 5;
        p.Longtime = 480;
        int id = 0;
        EXPECT_TRUE(insertPeriod(db(), p, &id).ok());
        return id;
    }
    // Sends FocusOut straight to the field. Window defaults are filled when a time field is left,
    // while the credited time follows each setText.
    static void leave(QLineEdit* field)
    {
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(field, &out);
    }
    static void fillNewPeriod(TFrmClass& s, const char* name, const char* in, const char* out)
    {
        s.T_Insert->trigger();
        s.T_name->setText(QString::fromUtf8(name));
        s.T_intime->setText(in);
        leave(s.T_intime);
        s.T_outtime->setText(out);
        leave(s.T_outtime);
    }
    // Places period `timeid` on grid days `days` through the dialog, as B_Add does.
    static void place(TFrmClass& s, int timeid, std::vector<int> days, Database& db)
    {
        // The dialog's rows are taken to follow periodList order, so the position of `timeid` in a
        // second periodList call is used as its source row. Checked items of CB_List are grid day
        // indexes.
        TFrmClassTime dialog(periodList(db), *s.cycleGrid(), &s);
        const auto rows = periodList(db);
        for (std::size_t r = 0; r < rows.size(); ++r)
            if (rows[r].Timeid == timeid)
                dialog.DB_Time->setCurrentSourceRow(int(r));
        for (int d : days)
            dialog.CB_List->item(d)->setCheckState(Qt::Checked);
        dialog.S_OK->click();
    }
    static QString cell(const TFrmClass& s, int day, int column)
    {
        return s.B_List->model()->index(day, column).data().toString();
    }
    int count(const char* sql) { return db().scalar(QString::fromLatin1(sql)).toInt(); }

    testdb::TestDatabase tdb_ {Engine::SQLite};
    QTemporaryDir textsDir_;
    QStringList messages_;
    bool answer_ = true;
    ui::ScopedMessageBoxHook hook_ {[this](ui::MessageKind, const QString&, const QString& text) {
        messages_ << text;
        return answer_;
    }};
};

} // namespace

TEST_F(FrmClass, NewPeriodCreditsItsSpanAndFillsBlankWindowsAroundStartAndEnd)
{
    TFrmClass s(db(), 1);
    s.show();
    // periodMode reads 2 with no entry open and 1 once T_Insert has opened one.
    EXPECT_EQ(s.periodMode(), 2);
    fillNewPeriod(s, "夜班", "22:00", "06:00");
    EXPECT_EQ(s.periodMode(), 1);
    // 22:00 to 06:00 passes midnight: 360 - 1320 + 1440 = 480. Each window lies 30 minutes either
    // side of its time, giving 21:30/22:30 and 05:30/06:30.
    EXPECT_EQ(s.T_long->text(), "480");
    EXPECT_EQ(s.T_in1->text(), "21:30");
    EXPECT_EQ(s.T_in2->text(), "22:30");
    EXPECT_EQ(s.T_out1->text(), "05:30");
    EXPECT_EQ(s.T_Out2->text(), "06:30");
    s.T_intime->setText("08:00");
    s.T_outtime->setText("08:00");
    // Equal times credit a whole day, and a blank end time credits 0.
    EXPECT_EQ(s.T_long->text(), "1440");
    s.T_outtime->setText("  :  ");
    EXPECT_EQ(s.T_long->text(), "0");
    s.T_Cancel->trigger();

    // At 00:10 the windows wrap around midnight; a window already typed stays.
    s.T_Insert->trigger();
    // 00:10 - 30 wraps to 23:40 for T_in1. T_in2 was typed first, so it keeps 00:20 instead of
    // taking 00:40.
    s.T_in2->setText("00:20");
    s.T_intime->setText("00:10");
    leave(s.T_intime);
    EXPECT_EQ(s.T_in1->text(), "23:40");
    EXPECT_EQ(s.T_in2->text(), "00:20");
    EXPECT_TRUE(messages_.isEmpty());
    // An hour beyond 23 cannot be read, so there is one warning. T_in1 was cleared just before, so
    // it shows that nothing was filled.
    s.T_intime->setText("25:00"); // unreadable: warned, nothing filled
    s.T_in1->clear();
    leave(s.T_intime);
    EXPECT_EQ(messages_.size(), 1);
    EXPECT_FALSE(s.T_in1->text().contains(QRegularExpression("\\d")));
}

TEST_F(FrmClass, EditingDoesNotRecomputeTheCreditedTime)
{
    addPeriod("白班", QTime(8, 0), QTime(17, 0));
    TFrmClass s(db(), 1);
    s.show();
    // Shows the stored 480, not the 540 that 08:00 to 17:00 would give.
    EXPECT_EQ(s.T_long->text(), "480");
    s.T_Edit->trigger();
    s.T_outtime->setText("20:00");
    // Changing a time while editing leaves the credited time as it was.
    EXPECT_EQ(s.T_long->text(), "480");
}

TEST_F(FrmClass, SavedPeriodIsStoredAndShownAgain)
{
    TFrmClass s(db(), 1);
    s.show();
    fillNewPeriod(s, "夜班", "22:00", "06:00");
    s.T_late->setText("10");
    s.T_Day->setText("1.5");
    s.T_Save->trigger();
    ASSERT_TRUE(messages_.isEmpty()) << messages_.join('|').toStdString();
    EXPECT_EQ(s.periodMode(), 2);
    EXPECT_FALSE(s.T_Save->isEnabled());
    const auto rows = periodList(db());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Intime, QTime(22, 0));
    // 06:30 comes from the window default after the 06:00 end. MustIn and MustOut were never
    // touched, so they are on as a new entry left them.
    EXPECT_EQ(rows[0].EOuttime, QTime(6, 30));
    EXPECT_EQ(rows[0].Latetime, 10);
    EXPECT_EQ(rows[0].Longtime, 480);
    EXPECT_DOUBLE_EQ(rows[0].WorkDays, 1.5);
    EXPECT_TRUE(rows[0].MustIn && rows[0].MustOut);
    EXPECT_EQ(s.DB_Time->model()->index(0, 1).data().toString(), "22:00");
    EXPECT_EQ(s.T_Day->text(), "1.5");
}

TEST_F(FrmClass, FloatingPeriodDisablesItsPunchRulesAndSavesNone)
{
    TFrmClass s(db(), 1);
    s.show();
    fillNewPeriod(s, "弹性", "09:00", "18:00");
    s.T_late->setText("15");
    // Once the period is floating, the 15 typed for Latetime is not written. The insert leaves out
    // the punch-rule columns, so the new row holds 0 and both flags off.
    s.B_fd->setChecked(true);
    for (QWidget* w : std::initializer_list<QWidget*> {s.T_in1, s.T_in2, s.T_out1, s.T_Out2, s.T_late, s.T_early,
                                                       s.B_qd, s.B_qt})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    s.T_Save->trigger();
    const auto rows = periodList(db());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(rows[0].IsFreetime);
    EXPECT_EQ(rows[0].Latetime, 0);
    EXPECT_FALSE(rows[0].MustIn || rows[0].MustOut);
    s.B_fd->setChecked(false);
    EXPECT_TRUE(s.T_late->isEnabled());
}

TEST_F(FrmClass, WithoutFloatingAndOvertimeKindsTheBoxesAreHiddenAndBothFlagsStoredOff)
{
    // With classShiftType 0 both boxes are hidden, and checking the hidden overtime box still
    // stores both flags off.
    TFrmClass s(db(), 0);
    s.show();
    EXPECT_FALSE(s.B_fd->isVisible());
    EXPECT_FALSE(s.B_jb->isVisible());
    fillNewPeriod(s, "白班", "08:00", "17:00");
    s.B_jb->setChecked(true);
    s.T_Save->trigger();
    const auto rows = periodList(db());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_FALSE(rows[0].IsOvertime || rows[0].IsFreetime);
}

TEST_F(FrmClass, RefusedSavesKeepThePanelOpenWithWhatWasTyped)
{
    addPeriod("白班", QTime(8, 0), QTime(17, 0));
    TFrmClass s(db(), 1);
    s.show();
    const struct {
        const char* name;
        bool blankWindow;
        const char* message;
    } cases[] = {
        {"夜班", true, "时间段设置不正确，请检查！"},
        {"", false, "请输入时间段名称！"},
        {"白班", false, "已有同名的时间段，请换一个名称！"},
    };
    // Each refusal leaves the entry open, with save enabled and the list disabled, keeps the name
    // as typed, and adds no row. T_Cancel closes the entry before the next case.
    for (const auto& c : cases) {
        messages_.clear();
        fillNewPeriod(s, c.name, "22:00", "06:00");
        if (c.blankWindow)
            s.T_out1->clear();
        s.T_Save->trigger();
        EXPECT_EQ(messages_, QStringList {QString::fromUtf8(c.message)}) << c.message;
        EXPECT_TRUE(s.T_Save->isEnabled());
        EXPECT_FALSE(s.DB_Time->isEnabled());
        EXPECT_EQ(s.T_name->text(), QString::fromUtf8(c.name));
        EXPECT_EQ(count("select count(*) from TimeTable"), 1);
        s.T_Cancel->trigger();
    }
    // Editing a period under its own name is no clash.
    s.T_Edit->trigger();
    s.T_late->setText("3");
    s.T_Save->trigger();
    EXPECT_EQ(messages_.size(), 1);
    EXPECT_EQ(periodList(db()).at(0).Latetime, 3);
}

TEST_F(FrmClass, DeletingAPeriodAsksAndTakesItOffTheCycleShown)
{
    const int a = addPeriod("白班", QTime(8, 0), QTime(17, 0));
    ShiftCycle c;
    c.Schname = "常白班";
    ASSERT_TRUE(saveCycle(db(), c, {{1, a}}).ok());
    TFrmClass s(db(), 1);
    s.show();
    EXPECT_EQ(cell(s, 1, 1), "白班");
    // A refused confirmation deletes nothing. An accepted one removes the period together with its
    // SchTime row, and the grid cell empties.
    answer_ = false;
    s.T_Del->trigger();
    EXPECT_EQ(messages_, QStringList {"确定要删除选中的时间段吗？"});
    EXPECT_EQ(count("select count(*) from TimeTable"), 1);
    answer_ = true;
    s.T_Del->trigger();
    EXPECT_EQ(count("select count(*) from TimeTable"), 0);
    EXPECT_EQ(count("select count(*) from SchTime"), 0);
    EXPECT_EQ(cell(s, 1, 1), "");
}

TEST_F(FrmClass, CycleGridHasADayPerRowLabelledForDaysWeeksAndMonths)
{
    TFrmClass s(db(), 1);
    s.show();
    s.T_Insert2->trigger();
    // A new cycle starts as one week: unit index 1 and 7 rows. Labels follow weekdayOf, so row 7
    // is 7 % 7 = 0, Sunday, and row 13 is 6, Saturday.
    EXPECT_EQ(s.cycleMode(), 1);
    EXPECT_EQ(s.B_dw->currentIndex(), 1);
    EXPECT_EQ(s.B_List->model()->rowCount(), 7);
    s.B_zq->setValue(2);
    ASSERT_EQ(s.B_List->model()->rowCount(), 14);
    EXPECT_EQ(cell(s, 0, 0), "星期日");
    EXPECT_EQ(cell(s, 1, 0), "星期一");
    EXPECT_EQ(cell(s, 7, 0), "星期日");
    EXPECT_EQ(cell(s, 13, 0), "星期六");
    s.B_zq->setValue(3);
    s.B_dw->setCurrentIndex(0);
    // Three days give 3 rows labelled by day number. One month gives 31 rows, the last labelled 30
    // % 31 + 1 = 31.
    ASSERT_EQ(s.B_List->model()->rowCount(), 3);
    EXPECT_EQ(cell(s, 2, 0), "第 3 日");
    s.B_zq->setValue(1);
    s.B_dw->setCurrentIndex(2);
    ASSERT_EQ(s.B_List->model()->rowCount(), 31);
    EXPECT_EQ(cell(s, 0, 0), "1日");
    EXPECT_EQ(cell(s, 30, 0), "31日");
    EXPECT_EQ(s.B_List->model()->headerData(1, Qt::Horizontal).toString(), "上班时段一");
}

TEST_F(FrmClass, TwoWeekCycleStoresMondayOfWeekOneAndSundayOfWeekTwo)
{
    const int day = addPeriod("白班", QTime(8, 0), QTime(17, 0));
    TFrmClass s(db(), 1);
    s.show();
    s.T_Insert2->trigger();
    s.B_name->setText("两周");
    s.B_zq->setValue(2);
    s.cbAutoClass->setChecked(true);
    // Day 1 is the Monday of week one, and day 7, with 7 % 7 = 0, is the Sunday of week two.
    place(s, day, {1, 7}, db());
    EXPECT_EQ(cell(s, 1, 1), "白班");
    s.T_Save2->trigger();
    ASSERT_TRUE(messages_.isEmpty()) << messages_.join('|').toStdString();
    const auto cycles = cycleList(db());
    ASSERT_EQ(cycles.size(), 1u);
    EXPECT_EQ(cycles[0].Cycles, 2);
    EXPECT_EQ(cycles[0].Units, 1);
    EXPECT_TRUE(cycles[0].AutoClass);
    const auto rows = cyclePlacements(db(), cycles[0].Schid);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].BeginDay, 1);
    EXPECT_EQ(rows[1].BeginDay, 7);
}

TEST_F(FrmClass, PlacingAPeriodTwiceOnADayIsRefusedAndListed)
{
    const int day = addPeriod("白班", QTime(8, 0), QTime(17, 0));
    TFrmClass s(db(), 1);
    s.show();
    s.T_Insert2->trigger();
    place(s, day, {1}, db());
    ASSERT_TRUE(messages_.isEmpty());
    // Day 1 already holds the period, so that day is refused and listed in one message, while day
    // 2 still takes it. Day 1 keeps a single copy.
    place(s, day, {1, 2}, db());
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_EQ(messages_[0], "如下时间段未能加入：\n\n星期一:白班(08:00-17:00)\n\n可能的原因是本时间段同      \n已有的时间段重合！");
    EXPECT_EQ(cell(s, 1, 1), "白班");
    EXPECT_EQ(cell(s, 1, 2), "");
    EXPECT_EQ(cell(s, 2, 1), "白班");
}

TEST_F(FrmClass, PeriodsOfADayShowInTimeidOrderAfterReopening)
{
    const int a = addPeriod("A", QTime(8, 0), QTime(12, 0));
    const int b = addPeriod("B", QTime(13, 0), QTime(17, 0));
    // a < b matters here. B is placed first and takes place 1 on the grid, but after saving and
    // reopening the day shows its periods in Timeid order, A then B.
    ASSERT_LT(a, b);
    {
        TFrmClass s(db(), 1);
        s.show();
        s.T_Insert2->trigger();
        s.B_name->setText("午休");
        place(s, b, {1}, db());
        place(s, a, {1}, db());
        EXPECT_EQ(cell(s, 1, 1), "B");
        s.T_Save2->trigger();
    }
    TFrmClass s(db(), 1);
    s.show();
    EXPECT_EQ(s.B_name->text(), "午休");
    EXPECT_EQ(cell(s, 1, 1), "A");
    EXPECT_EQ(cell(s, 1, 2), "B");
}

TEST_F(FrmClass, CellHintRemoveAndClearActOnTheGridUntilSaved)
{
    const int a = addPeriod("A", QTime(8, 0), QTime(12, 0));
    const int b = addPeriod("B", QTime(13, 0), QTime(17, 0));
    ShiftCycle c;
    c.Schname = "午休";
    ASSERT_TRUE(saveCycle(db(), c, {{1, a}, {1, b}, {2, a}}).ok());
    TFrmClass s(db(), 1);
    s.show();
    // The hint follows the current cell. Place 2 of day 1 holds B, so B's details show; an empty
    // cell gives no hint.
    s.B_List->setCurrentIndex(s.B_List->model()->index(1, 2));
    EXPECT_TRUE(s.B_List->toolTip().startsWith("时间段：B\n\n上班时间：13:00\n下班时间：17:00\n记迟到时间：5  分钟"))
        << s.B_List->toolTip().toStdString();
    s.B_List->setCurrentIndex(s.B_List->model()->index(0, 1));
    EXPECT_EQ(s.B_List->toolTip(), "");

    // B_Del stays disabled until T_Edit2 opens the cycle. Removing or clearing changes only the
    // grid, and SchTime follows at T_Save2: 3 rows, then 2, then 0.
    EXPECT_FALSE(s.B_Del->isEnabled());
    s.T_Edit2->trigger();
    s.B_List->setCurrentIndex(s.B_List->model()->index(1, 1));
    s.B_Del->click();
    EXPECT_EQ(cell(s, 1, 1), "");
    EXPECT_EQ(count("select count(*) from SchTime"), 3);
    s.T_Save2->trigger();
    EXPECT_EQ(count("select count(*) from SchTime"), 2);

    s.T_Edit2->trigger();
    s.B_Clear->click();
    EXPECT_EQ(cell(s, 2, 1), "");
    s.T_Save2->trigger();
    EXPECT_EQ(count("select count(*) from SchTime"), 0);
}

TEST_F(FrmClass, DeletingACycleAsksAndTakesItsAssignmentsAlong)
{
    ShiftCycle c;
    c.Schname = "常白班";
    ASSERT_TRUE(saveCycle(db(), c, {}).ok());
    ASSERT_TRUE(db().exec("insert into Usershift (Userid, Schid, BeginDate, EndDate) values ('1', :S, "
                          "'2024-01-01', '2024-12-31')",
                          {{"S", c.Schid}})
                    .ok());
    TFrmClass s(db(), 1);
    s.show();
    // The hook accepts, so the cycle is deleted and so is the Usershift row that pointed at it.
    s.T_Del2->trigger();
    EXPECT_EQ(messages_, QStringList {"确定要删除选中的班次吗？"});
    EXPECT_EQ(count("select count(*) from Schedule"), 0);
    EXPECT_EQ(count("select count(*) from Usershift"), 0);
}

TEST_F(FrmClass, ClosingWithOpenEntriesAsksOnceAndSavesBothTabs)
{
    TFrmClass s(db(), 1);
    s.show();
    fillNewPeriod(s, "白班", "08:00", "17:00");
    s.T_Insert2->trigger();
    s.B_name->setText("常白班");
    // reject, with entries open on both tabs, asks a single question. Once accepted, it saves the
    // period and the cycle and closes the screen.
    s.reject();
    EXPECT_EQ(messages_, QStringList {"数据已改动，是否要保存？"});
    EXPECT_EQ(count("select count(*) from TimeTable"), 1);
    EXPECT_EQ(count("select count(*) from Schedule"), 1);
    EXPECT_FALSE(s.isVisible());

    // A refused save keeps the screen open.
    TFrmClass t(db(), 1);
    t.show();
    fillNewPeriod(t, "", "08:00", "17:00");
    // The empty name makes the save fail, so the screen stays open with the entry still open.
    t.reject();
    EXPECT_TRUE(t.isVisible());
    EXPECT_TRUE(t.T_Save->isEnabled());
}

TEST_F(FrmClass, LanguageFilesHoldTheScreensTexts)
{
    TFrmClass s(db(), 1);
    // An empty list from missingScreenKeys is expected for both the screen and the placing dialog.
    EXPECT_EQ(languages::missingScreenKeys(&s, "FrmClass"), QStringList());
    TFrmClassTime dialog({}, *s.cycleGrid(), &s);
    EXPECT_EQ(languages::missingScreenKeys(&dialog, "FrmClassTime"), QStringList());
}
