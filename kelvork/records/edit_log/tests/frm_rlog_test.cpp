// The record edit log screen: the operator's employees only, colours by the kind of change, the
// restore of the chosen rows, its texts and its menu item.
#include "frm_rlog.h"

#include "calculated_fields.h"
#include "check_log_rows.h"
#include "dept_tree_widgets.h"
#include "edit_log_model.h"
#include "edit_log_wiring.h"
#include "language_check.h"
#include "list_grid.h"
#include "menu_items.h"
#include "personnel_fixture.h"
#include "recording_registry.h"

#include <QBrush>
#include <QComboBox>
#include <QDateEdit>
#include <QItemSelectionModel>
#include <QLabel>
#include <QTimeEdit>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace kelvork;
using kelvork::editlog::EditLogModel;
using kelvork::editlog::TFrmRLog;
using records::EditKind;

namespace {

// The same 11-character day prefix as in the store tests, so kDay + time is a full Checktime.
const QString kDay = QStringLiteral("2024-03-05 ");

class FrmRLog : public personnel::test::PersonnelFixture {
protected:
    void SetUp() override
    {
        PersonnelFixture::SetUp();
        addEmployee("1", "张三", 2);
        addEmployee("2", "李四", 3);
        // The shared selection is set to the punches' day in both date fields, so a search with
        // the screen's opening span finds them.
        config::selinfo() = {"", 0, QDate(2024, 3, 5), QDate(2024, 3, 5)};
    }
    void TearDown() override
    {
        // Removes any text lookup a test installed, so later tests see the default texts.
        setTextLookup({});
        PersonnelFixture::TearDown();
    }
    // A punch and its log row of `kind`; a kind-3 row leaves the punch in place, as a group
    // correction does.
    void change(const QString& userid, const QString& time, const QString& type, EditKind kind)
    {
        // The punch is inserted for every kind, kind 3 included, unlike a real deletion.
        Transaction tx(db());
        ASSERT_TRUE(db().exec("insert into Checkinout (Userid, Checktime, Checktype) values (:U, :T, :C)",
                              {{"U", userid}, {"T", kDay + time}, {"C", type}})
                        .ok());
        ASSERT_TRUE(
            records::AppendCheckLogRows(db(), {{userid, kDay + time, type, {}, kind, "why", "Admin"}}).ok());
        ASSERT_TRUE(tx.commit().ok());
    }
    static QStringList column(const TFrmRLog& screen, int c)
    {
        QStringList out;
        for (int r = 0; r < screen.model()->rowCount(); ++r)
            out << screen.model()->index(r, c).data().toString();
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

TEST_F(FrmRLog, AnOperatorSeesOnlyHisDepartmentsEmployeesAlsoAtTheRoot)
{
    change("1", "08:00:00", "I", EditKind::Added);
    change("2", "08:00:00", "I", EditKind::Added);
    login("A1ZA3Z"); // the head office and the finance department: employee 2 only
    TFrmRLog screen(db());
    screen.show();
    // Even at the root of the department tree, the employee list holds only the operator's
    // permitted employees.
    ASSERT_TRUE(screen.U_Dept->currentIsRoot());
    EXPECT_EQ(items(screen.U_Code), QStringList({"全部", "2    李四"}));
    screen.S_Search->click();
    EXPECT_EQ(column(screen, EditLogModel::ColUserid), QStringList({"2"}));
    // The second status panel shows the number of rows listed.
    EXPECT_EQ(screen.SB_Panel1->text(), "1");

    // An empty login has no permitted departments, so only the "全部" entry is offered.
    login("");
    TFrmRLog nobody(db());
    nobody.show();
    EXPECT_EQ(items(nobody.U_Code), QStringList({"全部"}));
}

TEST_F(FrmRLog, TheKindCellIsColouredByTheKindWhateverItsText)
{
    // Only the kind-1 text is replaced. The colours still come out green, yellow and red by kind,
    // which shows that the colour follows the kind and not the text.
    setTextLookup([](const QString&, const QString& key, const QString& def) {
        return key == "RecordEditType1" ? QStringLiteral("Added") : def;
    });
    change("1", "08:00:00", "I", EditKind::Added);
    change("1", "09:00:00", "I", EditKind::TypeChanged);
    change("1", "10:00:00", "I", EditKind::Deleted);
    TFrmRLog screen(db());
    screen.show();
    screen.S_Search->click();
    QStringList shown;
    for (int r = 0; r < screen.model()->rowCount(); ++r) {
        const QModelIndex cell = screen.model()->index(r, EditLogModel::ColEdittype);
        shown << cell.data().toString() + " " + cell.data(Qt::BackgroundRole).value<QBrush>().color().name();
        // Only the kind column is coloured; the reason column has no background.
        EXPECT_FALSE(screen.model()->index(r, EditLogModel::ColWhys).data(Qt::BackgroundRole).isValid());
    }
    // Sorted, because the three rows are compared without relying on their listed order.
    shown.sort();
    EXPECT_EQ(shown, QStringList({"Added #00ff00", "修改 #ffff00", "删除 #ff0000"}));
}

TEST_F(FrmRLog, RestoreUndoesTheChosenRowsReportsTheSkippedAndListsAgain)
{
    change("1", "08:00:00", "I", EditKind::Added);   // undone: the punch goes
    change("1", "09:00:00", "I", EditKind::Deleted); // the punch is still there: skipped
    change("2", "10:00:00", "O", EditKind::Added);   // not chosen
    TFrmRLog screen(db());
    screen.show();
    screen.S_Search->click();
    ASSERT_EQ(screen.model()->rowCount(), 3);

    // Nothing chosen: no question, nothing changes.
    screen.DB_Record->clearSelection();
    screen.S_Restore->click();
    EXPECT_TRUE(messages_.isEmpty());
    EXPECT_EQ(count("select count(*) from CheckLog"), 3);

    // Cancel at the question changes nothing either.
    const QStringList users = column(screen, EditLogModel::ColUserid);
    // Selects whole grid rows for employee 1 through the grid's selection model; it is run again
    // before each click.
    auto choose = [&] {
        screen.DB_Record->clearSelection();
        for (int r = 0; r < users.size(); ++r)
            if (users[r] == "1")
                screen.DB_Record->selectionModel()->select(screen.DB_Record->model()->index(r, 0),
                                                           QItemSelectionModel::Select |
                                                               QItemSelectionModel::Rows);
    };
    choose();
    // The fixture answers the confirmation with "no".
    confirmAnswer_ = false;
    screen.S_Restore->click();
    EXPECT_EQ(messages_, QStringList({"确定要恢复选中的记录吗？"}));
    EXPECT_EQ(count("select count(*) from CheckLog"), 3);

    confirmAnswer_ = true;
    messages_.clear();
    choose();
    screen.S_Restore->click();
    // Two messages: the question, then the report naming the skipped 09:00 punch of employee 1.
    ASSERT_EQ(messages_.size(), 2);
    EXPECT_TRUE(messages_[1].contains("1 2024-03-05 09:00:00")) << messages_[1].toStdString();
    EXPECT_EQ(count("select count(*) from Checkinout where Userid='1'"), 1); // 08:00 gone, 09:00 kept
    // The list is searched again after the restore: employee 1's 08:00 row is gone, and the rest
    // are shown newest first.
    EXPECT_EQ(column(screen, EditLogModel::ColChecktime),
              QStringList({"2024-03-05 10:00:00", "2024-03-05 09:00:00"}));
    EXPECT_EQ(screen.SB_Panel1->text(), "2");
}

TEST_F(FrmRLog, OpensWithTheLastSearchOfTheRunAndTheTextsOfItsSection)
{
    change("2", "10:00:00", "O", EditKind::Added);
    {
        TFrmRLog screen(db());
        screen.show();
        screen.S_Search->click();
        // An empty result means every text the screen looks up exists in the FrmRLog section.
        EXPECT_TRUE(languages::missingScreenKeys(&screen, "FrmRLog").isEmpty())
            << languages::missingScreenKeys(&screen, "FrmRLog").join(", ").toStdString();
    }
    // The new screen is never shown, yet it lists one row: it reruns the run's last search when it
    // is built.
    TFrmRLog again(db());
    EXPECT_EQ(again.model()->rowCount(), 1);
    // Either check is accepted, since isMaximized follows the window state only once a window is
    // shown.
    EXPECT_TRUE(again.isMaximized() || again.windowState().testFlag(Qt::WindowMaximized));
}

TEST_F(FrmRLog, MenuItemL2OpensTheScreen)
{
    testsupport::RecordingRegistry program;
    // wire registers the module's menu items with the recording registry, which then tells which
    // screen L2 opens.
    editlog::wire(program, dm_);
    EXPECT_EQ(testsupport::openedBy(program, menu::kRecordEditLog), "FrmRLog");
}

} // namespace
