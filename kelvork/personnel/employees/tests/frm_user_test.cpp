/*
 * Tests the employee screen by driving its public widgets and actions on the personnel fixture's
 * database. They check the list, the search, saving, deleting, the context menu, the fingerprint
 * tab and the import. Messages and confirmations go through the fixture: messages_ collects the
 * texts shown, and confirmAnswer_ answers the confirmation. choose() picks a tree item, and the
 * screen reloads the list from that choice.
 */
#include "employee_model.h"
#include "frm_user.h"
#include "fingerprint_tab.h"
#include "language_check.h"
#include "list_grid.h"
#include "personnel_fixture.h"

#include <QGroupBox>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

using namespace kelvork;
using namespace kelvork::personnel;

namespace {

class FrmUser : public test::PersonnelFixture {
protected:
    // The numbers as the list shows them, top to bottom.
    static QStringList listed(TFrmUser& s)
    {
        QStringList ids;
        // The view's own model reflects the current sort, so the rows come in the order shown.
        // Column 0 is taken to hold the number.
        QAbstractItemModel* m = s.DB_User->model();
        for (int r = 0; r < m->rowCount(); ++r)
            ids << m->index(r, 0).data().toString();
        return ids;
    }
    // Finds the department by its exact text anywhere in the tree and makes it current, which
    // reloads the list. A failed ASSERT here leaves only this helper, not the test.
    static void choose(TFrmUser& s, const char* dept)
    {
        const auto found =
            s.DeptList->findItems(QString::fromUtf8(dept), Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_FALSE(found.isEmpty());
        s.DeptList->setCurrentItem(found.first());
    }
};

// The numbers sort as numbers: 9, 10, 11, 100, not as text. Choosing a department also takes in
// employee 9 of department 4, which lies below it.
TEST_F(FrmUser, ListsTheChosenDepartmentWithEverythingBelowItInNumericOrder)
{
    addEmployee("100", "甲", 2);
    addEmployee("9", "乙", 4);
    addEmployee("10", "丙", 2);
    addEmployee("11", "丁", 3);
    TFrmUser s(dm_, "0", "Co");
    s.show();
    // Every text key the screen uses must be present for "FrmUser"; any missing key would appear
    // in this string.
    EXPECT_EQ(test::lines(languages::missingScreenKeys(&s, "FrmUser")), "");
    EXPECT_EQ(listed(s), QStringList({"9", "10", "11", "100"})); // the root: every permitted department
    EXPECT_EQ(s.Sb_Panel1->text(), "4");
    choose(s, "生产部");
    EXPECT_EQ(listed(s), QStringList({"9", "10", "100"}));
    EXPECT_EQ(s.deptForNew(), 2);
    // A descending sort of the number column reverses the order but keeps the count at 3.
    s.DB_User->sortByColumn(EmployeeModel::ColUserid, Qt::DescendingOrder);
    EXPECT_EQ(listed(s), QStringList({"100", "10", "9"}));
    EXPECT_EQ(s.Sb_Panel1->text(), "3");
    EXPECT_EQ(s.L_bh->text(), "9"); // a new order keeps the employee shown
}

// Only department 4 is permitted, yet its employee appears under the bare root.
TEST_F(FrmUser, OperatorPermittedOnlyADepartmentUnderAHiddenParentSeesItsEmployeesFromTheRoot)
{
    addEmployee("1", "甲", 4);
    addEmployee("2", "乙", 2);
    login("A4Z"); // 4 alone: its parent 2 is not permitted, so the tree shows only the root
    TFrmUser s(dm_, "0", "Co");
    s.show();
    EXPECT_EQ(s.DeptList->topLevelItemCount(), 1);
    EXPECT_EQ(s.DeptList->topLevelItem(0)->childCount(), 0);
    EXPECT_EQ(listed(s), QStringList({"1"}));
    // The search stays within the permitted departments too.
    s.U_Sel->setText("乙");
    // "乙" is employee 2 in the unpermitted department 2, so the search finds nothing. Searching
    // with an empty text brings back the permitted list.
    s.T_Sel->click();
    EXPECT_EQ(listed(s), QStringList());
    s.U_Sel->clear();
    s.T_Sel->click();
    EXPECT_EQ(listed(s), QStringList({"1"}));
}

TEST_F(FrmUser, SaveTrimsTheNumberAndKeepsARefusedEntryOpen)
{
    addEmployee("100", "甲", 2, "C1");
    TFrmUser s(dm_, "0", "Co");
    s.show();
    choose(s, "财务部");
    // Adding after choosing 财务部 puts the new employee in that department, which the Deptid of 3
    // below confirms. The birthday starts off and the three attendance boxes start on.
    s.T_Insert->trigger();
    EXPECT_EQ(s.mode(), ui::editmode::kAdding);
    EXPECT_FALSE(s.L_bh->isReadOnly());
    EXPECT_FALSE(s.L_csrqOn->isChecked());
    EXPECT_TRUE(s.L_kq->isChecked() && s.L_jb->isChecked() && s.L_jjr->isChecked());
    s.L_bh->setText("0123");
    s.L_xm->setText("王五 ");
    s.T_Save->trigger();
    EXPECT_EQ(messages_.last(), "首位工号不能为零开头！");
    // Save staying enabled shows the entry is still open after the refusal.
    EXPECT_TRUE(s.T_Save->isEnabled());
    s.L_bh->setText(" 123 ");
    // " 123 " passes the number checks once trimmed, but card C1 belongs to employee 100.
    s.L_kh->setText("C1");
    s.T_Save->trigger();
    EXPECT_EQ(messages_.last(), "卡号不能重复！");
    EXPECT_EQ(s.L_xm->text(), "王五 "); // what was typed stays
    s.L_kh->clear();
    s.L_gzzw->setCurrentText("会计");
    // Terminal index 5 is stored as Groupid 5. Job title text goes to Duty.
    s.L_zh->setCurrentIndex(5);
    s.T_Save->trigger();
    EXPECT_FALSE(s.T_Save->isEnabled());
    EXPECT_EQ(text("select Name from Userinfo where Userid='123'"), "王五 ");
    // count() reads the first column as a number, so here it returns the Deptid itself.
    EXPECT_EQ(count("select Deptid from Userinfo where Userid='123'"), 3);
    EXPECT_EQ(count("select Groupid from Userinfo where Userid='123'"), 5);
    EXPECT_EQ(text("select Duty from Userinfo where Userid='123'"), "会计");
    // Brithday is empty because L_csrqOn was left unchecked.
    EXPECT_EQ(text("select Brithday from Userinfo where Userid='123'"), "");
    EXPECT_EQ(listed(s), QStringList({"123"}));
    // After saving, the entry shows the stored, trimmed number and the number field is read-only
    // again.
    EXPECT_EQ(s.L_bh->text(), "123");
    EXPECT_TRUE(s.L_bh->isReadOnly());

    // Editing: the number cannot change.
    s.T_Edit->trigger();
    EXPECT_TRUE(s.L_bh->isReadOnly());
    s.L_xm->setText("王五");
    s.T_Save->trigger();
    EXPECT_EQ(text("select Name from Userinfo where Userid='123'"), "王五");

    // An empty number is refused with its own message.
    s.T_Insert->trigger();
    s.T_Save->trigger();
    EXPECT_EQ(messages_.last(), "员工编号不能为空！");
}

TEST_F(FrmUser, DeletesTheChosenEmployeesWithEverythingAboutThemAndLogsOnce)
{
    // The same five dependent rows per employee as in the store test. Two template files per
    // employee follow below.
    const char* const dependents[] = {
        "insert into Checkinout (Userid, Checktime, Checktype) values (:U, '2004-01-05 08:00:00', 'I')",
        "insert into CheckLog (Userid, Checktime, Checktype) values (:U, '2004-01-05 08:00:00', 'I')",
        "insert into Usershift (Userid, Schid, BeginDate, EndDate) values (:U, 1, '2004-01-01', '2004-12-31')",
        "insert into UserTempshift (Userid, Timeid, Workdate) values (:U, 1, '2004-01-05')",
        "insert into UserLeave (Userid, BeginTime, EndTime) values (:U, '2004-01-06 08:00:00', "
        "'2004-01-06 17:00:00')"};
    QDir(folder_.path()).mkpath("Template");
    for (const char* id : {"7", "8", "9", "10"}) {
        addEmployee(id, "x", 2);
        for (const char* sql : dependents)
            ASSERT_TRUE(db().exec(sql, {{"U", id}}).ok()) << sql;
        for (const char* suffix : {"_0.qvf", "_1.qvf"}) {
            QFile file(folder_.path() + "/Template/" + id + suffix);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }
    TFrmUser s(dm_, "0", "Co");
    s.show();
    // The list is in numeric order 7, 8, 9, 10, so deselecting row 3 leaves 10 out of the
    // deletion.
    s.DB_User->selectAll();
    s.DB_User->selectionModel()->select(s.DB_User->model()->index(3, 0),
                                        QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    // Declining the confirmation deletes nothing; accepting it then deletes 7, 8 and 9.
    confirmAnswer_ = false;
    s.T_Del->trigger();
    EXPECT_EQ(count("select count(*) from Userinfo"), 4);
    confirmAnswer_ = true;
    s.T_Del->trigger();
    EXPECT_EQ(messages_, QStringList({"确定要删除选中的员工吗？", "确定要删除选中的员工吗？"}));
    EXPECT_EQ(listed(s), QStringList({"10"}));
    for (const char* table : {"Checkinout", "CheckLog", "Usershift", "UserTempshift", "UserLeave"})
        EXPECT_EQ(count(QString("select count(*) from %1 where Userid<>'10'").arg(table)), 0) << table;
    EXPECT_EQ(QDir(folder_.path() + "/Template").entryList(QDir::Files),
              QStringList({"10_0.qvf", "10_1.qvf"}));
    // Deleting three employees writes a single operation log row, not one per employee.
    EXPECT_EQ(count("select count(*) from OPLog"), 1);
    EXPECT_EQ(text("select OPlog from OPLog"), "进行员工维护，删除员工");
    EXPECT_EQ(s.Sb_Panel1->text(), "1");
}

TEST_F(FrmUser, FingerprintTabAndTerminalFieldsFollowTheSettings)
{
    {
        TFrmUser s(dm_, "0", "Co");
        s.show();
        EXPECT_TRUE(s.PageControl1->isTabVisible(1));
        // With no reader found, the tab reports this and disables its controls.
        EXPECT_EQ(s.FingerTab->Info->text(), "指纹仪未连接！"); // no reader on this machine
        EXPECT_FALSE(s.FingerTab->GroupBox1->isEnabled());
        EXPECT_FALSE(s.L_yhlx->isVisible()); // UserMachine 0 by default
        EXPECT_FALSE(s.lbl_zh->isVisible());
    }
    // VisibleFingerPrinter=0 hides tab 1 on screens made after the file is written.
    writeLanguageFile("[System]\nVisibleFingerPrinter=0\n");
    TFrmUser s(dm_, "0", "Co");
    s.show();
    EXPECT_FALSE(s.PageControl1->isTabVisible(1));
}

TEST_F(FrmUser, ContextMenuNamesItsItemsAndTogglesColumns)
{
    TFrmUser s(dm_, "0", "Co");
    s.show();
    // The caller owns the menu, so the unique_ptr deletes it.
    std::unique_ptr<QMenu> menu(s.createUserMenu());
    for (const char* name : {"N14", "N15", "N1", "N2"})
        EXPECT_NE(menu->findChild<QAction*>(name), nullptr) << name;
    auto* columns = menu->findChild<QMenu*>("N3");
    ASSERT_NE(columns, nullptr);
    // Ten column items, N4 to N13. The third, N6, toggles the department name column, and N2 shows
    // it again.
    ASSERT_EQ(columns->actions().size(), 10);
    EXPECT_EQ(columns->actions()[2]->objectName(), "N6");
    EXPECT_EQ(columns->actions()[2]->text(), "部门名称");
    columns->actions()[2]->trigger();
    EXPECT_TRUE(s.DB_User->isColumnHidden(EmployeeModel::ColDeptName));
    menu->findChild<QAction*>("N2")->trigger();
    EXPECT_FALSE(s.DB_User->isColumnHidden(EmployeeModel::ColDeptName));
}

} // namespace

// T_In opens the import it is given and reads the list again afterwards; without one it does nothing.
TEST_F(FrmUser, ImportOpensTheGivenScreenAndReadsTheListAgain)
{
    addEmployee("1", "甲", 2);
    TFrmUser s(dm_, "0", "Co");
    s.show();
    s.T_In->trigger(); // nothing given: nothing happens
    EXPECT_EQ(listed(s), QStringList({"1"}));
    int opened = 0;
    s.openImport = [&](QWidget*) {
        ++opened;
        addEmployee("2", "乙", 2); // what an import stores
    };
    s.T_In->trigger();
    EXPECT_EQ(opened, 1);
    // The list is read again after openImport returns, so employee 2 shows without further action.
    EXPECT_EQ(listed(s), QStringList({"1", "2"}));
}
