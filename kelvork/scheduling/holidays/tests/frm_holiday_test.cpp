/*
 * Drives TFrmHoliday against an SQLite test database through its actions and fields, then checks
 * both the widgets and the stored rows. The fixture routes every message box through a hook that
 * records the text and answers with answer_. Confirmations can therefore be scripted, and any
 * unexpected warning shows up in messages_.
 */
#include "frm_holiday.h"

#include "holiday_model.h"
#include "list_grid.h"
#include "language_check.h"
#include "message_box.h"
#include "rights.h"
#include "test_database.h"
#include "texts.h"

#include <QAction>
#include <QDateEdit>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kelvork;
using kelvork::scheduling::TFrmHoliday;

namespace {

class FrmHoliday : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tdb_.ok()) << tdb_.error().toStdString();
        texts::configure(textsDir_.path(), 1);
        // Resets operators::CZY() to its default value before each test, so the log entries
        // checked below do not depend on an earlier test.
        operators::CZY() = {};
    }
    Database& db() { return tdb_.db(); }
    // An ASSERT in a void helper ends only this helper, not the test; a failed insert is still
    // recorded as a test failure.
    void addHoliday(const QString& name, const QString& date, int days)
    {
        ASSERT_TRUE(db().exec("insert into Holiday (Name, BDate, Days) values (:N, :D, :Y)",
                              {{"N", name}, {"D", date}, {"Y", days}})
                        .ok());
    }
    // Every stored row as "Name|BDate|Days" in key order.
    QStringList stored()
    {
        QStringList out;
        Query q = db().query("select Name, BDate, Days from Holiday order by Holidayid");
        while (q.next())
            out << q.text("Name") + '|' + q.text("BDate") + '|' + q.text("Days");
        return out;
    }
    static void select(TFrmHoliday& screen, int row)
    {
        // Rows are counted in the source model, which holds the holidays in key order.
        screen.DB_Holiday->setCurrentSourceRow(row);
    }

    testdb::TestDatabase tdb_ {Engine::SQLite};
    QTemporaryDir textsDir_;
    QStringList messages_;
    bool answer_ = true;
    // Declared last, so it is built after messages_ and answer_, which its lambda reaches through
    // this.
    ui::ScopedMessageBoxHook hook_ {[this](ui::MessageKind, const QString&, const QString& text) {
        messages_ << text;
        return answer_;
    }};
};

TEST_F(FrmHoliday, EveryOpeningWritesTheLogEntryAndShowsTheFirstRow)
{
    addHoliday("春节", "2024-02-10", 7);
    {
        // Each block opens and closes one screen; the log check at the end expects one entry per
        // opening.
        TFrmHoliday screen(db());
        EXPECT_EQ(screen.model()->rowCount(), 1);
        EXPECT_EQ(screen.H_Name->text(), "春节");
        EXPECT_EQ(screen.H_Date->date(), QDate(2024, 2, 10));
        EXPECT_EQ(screen.H_Day->value(), 7);
        // Mode 2 is the browsing state a screen opens in: the name is read-only and Save is
        // disabled until an entry starts.
        EXPECT_EQ(screen.mode(), 2);
        EXPECT_TRUE(screen.H_Name->isReadOnly());
        EXPECT_FALSE(screen.T_Save->isEnabled());
    }
    {
        TFrmHoliday again(db());
    }
    Query q = db().query("select OPid, OPlog from OPLog order by Logid");
    QStringList entries;
    while (q.next())
        entries << QString::number(q.integer("OPid")) + ' ' + q.text("OPlog");
    // There are two identical entries, one per opening, each with OPid 0 after the operator reset
    // in SetUp.
    EXPECT_EQ(entries, QStringList({"0 操作节假日设定", "0 操作节假日设定"}));
}

// Two rows with the same name check that saves and selection go by Holidayid, not by name: the
// edit of row 1 must change only the second row of that name.
TEST_F(FrmHoliday, AddEditAndCancelKeepRowsByTheirKey)
{
    addHoliday("节日", "2024-05-01", 3);
    addHoliday("节日", "2024-10-01", 7); // the same name twice
    TFrmHoliday screen(db());

    screen.T_Insert->trigger();
    EXPECT_EQ(screen.mode(), 1);
    EXPECT_FALSE(screen.DB_Holiday->isEnabled());
    // Adding starts from one day and today's date; only the name and date are typed, so the saved
    // row keeps Days 1.
    EXPECT_EQ(screen.H_Day->value(), 1);
    EXPECT_EQ(screen.H_Date->date(), QDate::currentDate());
    screen.H_Name->setText("元旦");
    screen.H_Date->setDate(QDate(2025, 1, 1));
    screen.T_Save->trigger();
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join('\n').toStdString();
    EXPECT_EQ(screen.mode(), 2);
    EXPECT_TRUE(screen.DB_Holiday->isEnabled());
    EXPECT_EQ(screen.DB_Holiday->currentIndex().row(), 2); // the saved row is selected

    select(screen, 1);
    screen.T_Edit->trigger();
    screen.H_Day->setValue(8);
    screen.T_Save->trigger();

    select(screen, 0);
    screen.T_Edit->trigger();
    screen.H_Name->setText("劳动节");
    // Cancel shows the row from the model again and writes nothing, so the name typed before it
    // never reaches the table.
    screen.T_Cancel->trigger();
    EXPECT_EQ(screen.H_Name->text(), "节日");

    // The stored dates carry the time part SQLite gives back; rows are in key order, with the new
    // holiday last.
    EXPECT_EQ(stored(),
              QStringList({"节日|2024-05-01 00:00:00|3", "节日|2024-10-01 00:00:00|8",
                           "元旦|2025-01-01 00:00:00|1"}));
}

TEST_F(FrmHoliday, DeleteAsksFirstAndAnEmptyListAsksNothing)
{
    {
        TFrmHoliday empty(db());
        // With no rows, Delete and Edit neither ask anything nor start an entry: no message, still
        // browsing, Save still off.
        empty.T_Del->trigger();
        empty.T_Edit->trigger();
        EXPECT_TRUE(messages_.isEmpty());
        EXPECT_EQ(empty.mode(), 2);
        EXPECT_FALSE(empty.T_Save->isEnabled());
    }
    addHoliday("A", "2024-05-01", 1);
    addHoliday("B", "2024-06-01", 1);
    TFrmHoliday screen(db());
    select(screen, 0);
    // A "no" to the confirmation must leave both rows in place; the same question is asked again
    // below and answered "yes".
    answer_ = false;
    screen.T_Del->trigger();
    EXPECT_EQ(messages_, QStringList({"确定要删除该节日设定吗？"}));
    EXPECT_EQ(stored().size(), 2);
    answer_ = true;
    screen.T_Del->trigger();
    EXPECT_EQ(stored(), QStringList({"B|2024-06-01 00:00:00|1"}));
    EXPECT_EQ(screen.H_Name->text(), "B");
}

// The row is deleted through the same database while the edit is open, so the save finds no row
// with its Holidayid.
TEST_F(FrmHoliday, EditOfARowDeletedMeanwhileIsReportedNotSaved)
{
    addHoliday("A", "2024-05-01", 1);
    addHoliday("B", "2024-06-01", 1);
    TFrmHoliday screen(db());
    select(screen, 0);
    screen.T_Edit->trigger();
    ASSERT_TRUE(db().exec("delete from Holiday where Name='A'").ok()); // another PC
    screen.H_Name->setText("A2");
    screen.T_Save->trigger();
    // Exactly one message and no stored A2: the save is reported, the list is read again with one
    // row, and browsing resumes.
    EXPECT_EQ(messages_.size(), 1);
    EXPECT_EQ(stored(), QStringList({"B|2024-06-01 00:00:00|1"}));
    EXPECT_EQ(screen.model()->rowCount(), 1);
    EXPECT_TRUE(screen.DB_Holiday->isEnabled());
}

TEST_F(FrmHoliday, LanguageFilesHoldEveryTextOfTheScreen)
{
    TFrmHoliday screen(db());
    // An empty result means the language files hold a key for every text the screen shows under
    // section FrmHoliday.
    EXPECT_EQ(languages::missingScreenKeys(&screen, "FrmHoliday"), QStringList());
}

} // namespace
