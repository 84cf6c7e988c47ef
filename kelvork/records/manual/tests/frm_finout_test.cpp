// The forgotten-punch screen: the punch and its log row together, once per choice, only for the
// operator's employees; its restore through the edit log; its texts and menu item; its opening on
// a result row's employee and day.
#include "frm_finout.h"

#include "dept_tree_widgets.h"
#include "edit_log_store.h"
#include "finout_wiring.h"
#include "language_check.h"
#include "menu_items.h"
#include "personnel_fixture.h"
#include "recording_registry.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <utility>

using namespace kelvork;
using kelvork::finout::TFrmFInout;

namespace {

// Fixture with employee 1 in department 2 and employee 2 in department 3.
class FrmFInout : public personnel::test::PersonnelFixture {
protected:
    void SetUp() override
    {
        PersonnelFixture::SetUp();
        addEmployee("1", "张三", 2);
        addEmployee("2", "李四", 3);
        // Clears the remembered choice, so a department stored by an earlier test does not decide
        // where the screen opens.
        config::selinfo() = {};
    }
    // Chooses the employee by item data (his Userid). An id that is not listed gives index -1,
    // which leaves no employee chosen.
    static void choose(TFrmFInout& s, const QString& userid, int type, const QDate& date, const QTime& time)
    {
        s.U_Code->setCurrentIndex(s.U_Code->findData(userid));
        s.U_type->setCurrentIndex(type);
        s.U_date->setDate(date);
        s.U_time->setTime(time);
    }
    QStringList punches()
    {
        QStringList out;
        Query q = db().query("select * from Checkinout order by Userid, Checktime");
        // The terminal number is shown in brackets, so a punch added by hand, which has none,
        // reads "[]".
        while (q.next())
            out << q.text("Userid") + " " + q.text("Checktime") + " " + q.text("Checktype") + " [" +
                    q.text("Sensorid") + "]";
        return out;
    }
    QStringList log()
    {
        QStringList out;
        Query q = db().query("select * from CheckLog order by Logid");
        while (q.next())
            out << QStringList {q.text("Userid"), q.text("Checktime"), q.text("Checktype"),
                                q.text("OPFlag"), q.text("Whys"),      q.text("OPname")}
                       .join('|');
        return out;
    }
    static QStringList items(const QComboBox* box)
    {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    }
};

TEST_F(FrmFInout, AddsOnePunchWithItsLogRowOncePerChoice)
{
    TFrmFInout screen(db());
    screen.show();
    EXPECT_EQ(screen.U_type->count(), 6);
    EXPECT_EQ(screen.U_type->currentText(), "上班签到");
    // The screen opens with no employee chosen.
    EXPECT_EQ(screen.U_Code->currentIndex(), -1);

    // Nothing chosen: the warning, nothing written.
    screen.S_OK->click();
    EXPECT_EQ(messages_, QStringList({"请选择要进行 “忘签到/签退处理” 的员工！"}));
    messages_.clear();

    // "外出" at 12:00 on 2024-03-05.
    choose(screen, "1", 4, QDate(2024, 3, 5), QTime(12, 0));
    screen.S_OK->click();
    EXPECT_TRUE(messages_.isEmpty());
    // Entry 4 is stored as type "0". The punch and its log row both carry the chosen moment, and
    // the log row's flag is 1.
    EXPECT_EQ(punches(), QStringList({"1 2024-03-05 12:00:00 0 []"}));
    EXPECT_EQ(log(), QStringList({"1|2024-03-05 12:00:00|0|1|忘记签到/签退处理|Admin"}));
    // Once a punch is added, the button turns off, so the same choice cannot be written twice.
    EXPECT_FALSE(screen.S_OK->isEnabled());

    // Another type of the same punch keeps the button off; another time turns it on.
    screen.U_type->setCurrentIndex(1);
    EXPECT_FALSE(screen.S_OK->isEnabled());
    screen.U_time->setTime(QTime(12, 30));
    EXPECT_TRUE(screen.S_OK->isEnabled());
    // A second enabled click at 12:30 adds exactly one more punch and one more log row.
    screen.S_OK->click();
    EXPECT_EQ(punches().size(), 2);
    EXPECT_EQ(log().size(), 2);
}

TEST_F(FrmFInout, APunchThatCannotBeWrittenLeavesNeitherPunchNorLogRow)
{
    // Employee 1 already has this punch, so adding it again fails with the screen's own message.
    ASSERT_TRUE(db().exec("insert into Checkinout (Userid, Checktime, Checktype) "
                          "values ('1', '2024-03-05 08:00:00', 'I')")
                    .ok());
    // The edit log refuses employee 2's row: his punch must not stay without it.
    ASSERT_TRUE(db().exec("create trigger refuse2 before insert on CheckLog when new.Userid='2' "
                          "begin select raise(abort, 'refused'); end")
                    .ok());
    TFrmFInout screen(db());
    screen.show();
    struct Case {
        const char* userid;
        const char* message;
    } cases[] = {{"1", "增加记录失败，可能是该记录已经存在！"}, {"2", "refused"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.userid);
        messages_.clear();
        choose(screen, c.userid, 0, QDate(2024, 3, 5), QTime(8, 0));
        screen.S_OK->click();
        ASSERT_EQ(messages_.size(), 1);
        EXPECT_TRUE(messages_[0].contains(c.message)) << messages_[0].toStdString();
        // After a failure the button stays enabled, so the operator can correct the choice and try
        // again.
        EXPECT_TRUE(screen.S_OK->isEnabled());
    }
    // Only the punch inserted before the screen opened remains. Employee 2's punch was taken back
    // together with his refused log row.
    EXPECT_EQ(punches(), QStringList({"1 2024-03-05 08:00:00 I []"}));
    EXPECT_TRUE(log().isEmpty());
}

TEST_F(FrmFInout, OffersOnlyTheOperatorsEmployeesAlsoAtTheRoot)
{
    login("A1ZA3Z");
    TFrmFInout screen(db());
    screen.show();
    // At the root, the employee list still lists only the permitted finance employee (2), not
    // employee 1 of department 2.
    ASSERT_TRUE(screen.U_Dept->currentIsRoot());
    // Each item reads as the Userid, four spaces, then the name.
    EXPECT_EQ(items(screen.U_Code), QStringList({"2    李四"}));

    // The remembered department is where the screen opens.
    login("A1ZA2ZA3ZA4Z");
    // The remembered department is stored by name, and the screen finds its deptid (3) from that
    // name.
    config::selinfo().dept = "财务部";
    TFrmFInout remembered(db());
    EXPECT_EQ(remembered.U_Dept->currentDeptid(), 3);
    EXPECT_EQ(items(remembered.U_Code), QStringList({"2    李四"}));
    // preset chooses the employee by Userid and sets the date.
    remembered.preset("2", QDate(2024, 3, 7));
    EXPECT_EQ(remembered.U_Code->currentData().toString(), "2");
    EXPECT_EQ(remembered.U_date->date(), QDate(2024, 3, 7));
}

TEST_F(FrmFInout, ItsPunchGoesAgainThroughTheEditLog)
{
    TFrmFInout screen(db());
    screen.show();
    choose(screen, "2", 1, QDate(2024, 3, 5), QTime(17, 30));
    screen.S_OK->click();
    std::vector<editlog::EditLogRow> rows;
    ASSERT_TRUE(
        editlog::searchEditLog(db(), {"2024-03-05 00:00:01", "2024-03-05 23:59:59", "2", {}}, rows).ok());
    ASSERT_EQ(rows.size(), 1u);
    const editlog::RestoreReport report = editlog::restoreEditLogRows(db(), rows);
    EXPECT_EQ(report.restored.size(), 1u);
    // Restoring an added row removes both the punch and its log row.
    EXPECT_TRUE(punches().isEmpty());
    EXPECT_TRUE(log().isEmpty());
}

TEST_F(FrmFInout, TextsAndMenuItem)
{
    {
        TFrmFInout screen(db());
        screen.show();
        EXPECT_TRUE(languages::missingScreenKeys(&screen, "FrmFInout").isEmpty())
            << languages::missingScreenKeys(&screen, "FrmFInout").join(", ").toStdString();
    }
    testsupport::RecordingRegistry program;
    finout::wire(program, dm_);
    EXPECT_EQ(testsupport::openedBy(program, menu::kForgottenPunches), "FrmFInout");
}

TEST_F(FrmFInout, OpenedOnAResultRowItShowsThatEmployeeAndDay)
{
    login("A1ZA2ZA3ZA4Z");
    config::selinfo().dept = "财务部";
    testsupport::RecordingRegistry program;
    finout::wire(program, dm_);
    // The zero-delay timer fires once the modal screen's event loop runs. It reads that screen's
    // employee and date, then closes it so that open() returns. Without a modal FrmFInout, it
    // returns an empty Userid and an invalid date.
    const auto shown = [&](const std::function<void()>& open) {
        QString userid;
        QDate date;
        QTimer::singleShot(0, [&] {
            if (auto* screen = qobject_cast<TFrmFInout*>(QApplication::activeModalWidget())) {
                userid = screen->U_Code->currentData().toString();
                date = screen->U_date->date();
                screen->close();
            }
        });
        open();
        return std::pair {userid, date};
    };
    const QString item = QString::fromLatin1(menu::kForgottenPunches);
    EXPECT_EQ(shown([&] { program.openScreenOn(item, {"2", QDate(2024, 3, 7)}); }),
              std::pair(QString("2"), QDate(2024, 3, 7)));
    // The preset is for that opening only.
    EXPECT_NE(shown([&] { program.openScreen(item); }).second, QDate(2024, 3, 7));
}

} // namespace
