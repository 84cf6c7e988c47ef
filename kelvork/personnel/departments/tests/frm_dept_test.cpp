/*
 * Tests both department dialogs against the fixture's database. In the seeded data, department 4
 * sits under 2, 3 has no children, and 1 is the root. The helpers pick a department by its shown
 * name, read which toolbar actions are enabled, and run an add or rename from the toolbar. The
 * fixture records each message shown into messages_ and answers confirmations with confirmAnswer_.
 */
#include "dept_store.h"
#include "frm_dept.h"
#include "frm_sdept.h"
#include "language_check.h"
#include "personnel_fixture.h"

#include <QAction>
#include <QLineEdit>
#include <QToolButton>
#include <QTreeWidget>

using namespace kelvork;
using namespace kelvork::personnel;

namespace {

class FrmDept : public test::PersonnelFixture {
protected:
    // Searches the whole tree for an exact name and returns the first match, or null when none is
    // found.
    QTreeWidgetItem* node(TFrmDept& s, const char* name)
    {
        const auto found =
            s.DeptList->findItems(QString::fromUtf8(name), Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
    void choose(TFrmDept& s, const char* name) { s.DeptList->setCurrentItem(node(s, name)); }
    // The enabled state of Insert, Edit and Delete, compared as a whole.
    struct Offer {
        bool insert, edit, del;
        bool operator==(const Offer&) const = default;
    };
    static Offer offered(const TFrmDept& s)
    {
        return {s.T_Insert->isEnabled(), s.T_Edit->isEnabled(), s.T_Del->isEnabled()};
    }
    // Opens the entry with Insert or Edit, types the name and triggers Save, just as an operator
    // would.
    void save(TFrmDept& s, TFrmDept::Mode mode, const char* name)
    {
        (mode == TFrmDept::Adding ? s.T_Insert : s.T_Edit)->trigger();
        s.NewDept->setText(QString::fromUtf8(name));
        s.T_Save->trigger();
    }
};

TEST_F(FrmDept, OffersRenameAndDeleteOnlyWhereAllowed)
{
    TFrmDept s(dm_, "0", "Co");
    // Every text on the screen has a key in the language resources.
    EXPECT_EQ(test::lines(languages::missingScreenKeys(&s, "FrmDept")), "");
    EXPECT_EQ(s.SelDept->text(), "总公司");
    EXPECT_EQ(offered(s), (Offer {true, false, false})); // the root
    choose(s, "生产部");
    // Department 2 has department 4 below it, so Delete stays disabled.
    EXPECT_EQ(offered(s), (Offer {true, true, false})); // has a department below it
    choose(s, "一车间");
    EXPECT_EQ(offered(s), (Offer {true, true, true}));
    EXPECT_EQ(s.SelDept->text(), "一车间");
}

TEST_F(FrmDept, RenameRefusesAnotherDepartmentsNameAndStoresItsOwn)
{
    TFrmDept s(dm_, "0", "Co");
    choose(s, "财务部");
    // Department 3 is renamed to department 2's name.
    save(s, TFrmDept::Renaming, "生产部");
    EXPECT_EQ(messages_, QStringList({"输入的部门名称与已有部门重复！"}));
    EXPECT_EQ(s.mode(), TFrmDept::Renaming); // the entry stays open
    EXPECT_FALSE(s.DeptList->isEnabled());
    // Department 3's own name is accepted, because nameTaken skips its own Deptid.
    s.NewDept->setText("财务部");
    s.T_Save->trigger();
    EXPECT_EQ(s.mode(), TFrmDept::Browsing);
    s.T_Edit->trigger();
    s.NewDept->setText("Finance");
    s.T_Save->trigger();
    EXPECT_EQ(text("select Deptname from Dept where Deptid=3"), "Finance");
    EXPECT_EQ(s.SelDept->text(), "Finance");
    EXPECT_EQ(s.DeptList->currentItem()->text(0), "Finance");

    // An empty name does nothing.
    s.T_Edit->trigger();
    s.T_Save->trigger();
    // The empty name returns early, so the entry stays in Renaming.
    EXPECT_EQ(s.mode(), TFrmDept::Renaming);
}

TEST_F(FrmDept, AddGrantsTheNewDepartmentToItsCreatorOnce)
{
    TFrmDept s(dm_, "0", "Co");
    choose(s, "一车间");
    save(s, TFrmDept::Adding, "甲班");
    // count() is used here to read the new Deptid itself.
    const int id = count("select Deptid from Dept where Deptname=:N", {{"N", "甲班"}});
    // The seeded ids end at 4, so a new one must be larger.
    ASSERT_GT(id, 4);
    EXPECT_EQ(count("select SupDeptid from Dept where Deptid=:I", {{"I", id}}), 4);
    EXPECT_EQ(text("select Deptpower from OPinfo where Opid=:O", {{"O", opid_}}),
              QString("A1ZA2ZA3ZA4ZA%1Z").arg(id));
    EXPECT_EQ(s.DeptList->currentItem()->text(0), "一车间");
    EXPECT_EQ(s.DeptList->currentItem()->child(0)->text(0), "甲班");
    // Not this LoginType: the operator's record is left for his next login.
    EXPECT_FALSE(operators::CZY().deptRights.contains(QString("A%1Z").arg(id)));

    // Already holding the part (and NULL rights) are both handled: no second part, and a grant.
    ASSERT_TRUE(db().exec("update OPinfo set Deptpower=:P where Opid=:O",
                          {{"P", QString("A%1Z").arg(id + 1)}, {"O", opid_}})
                    .ok());
    // The stored part names exactly the id this add receives, so nothing is appended and the value
    // is unchanged.
    save(s, TFrmDept::Adding, "乙班");
    EXPECT_EQ(text("select Deptpower from OPinfo where Opid=:O", {{"O", opid_}}),
              QString("A%1Z").arg(id + 1));
    ASSERT_TRUE(db().exec("update OPinfo set Deptpower=NULL where Opid=:O", {{"O", opid_}}).ok());
    // A NULL Deptpower leaves only the new part.
    save(s, TFrmDept::Adding, "丙班");
    EXPECT_EQ(text("select Deptpower from OPinfo where Opid=:O", {{"O", opid_}}),
              QString("A%1Z").arg(id + 2));

    // A name that exists is refused and the entry stays open.
    messages_.clear();
    save(s, TFrmDept::Adding, "财务部");
    EXPECT_EQ(messages_, QStringList({"输入的部门名称与已有部门重复！"}));
    EXPECT_EQ(s.mode(), TFrmDept::Adding);
}

TEST_F(FrmDept, AddWithLoginTypeOneGivesTheOperatorEveryDepartmentAtOnce)
{
    TFrmDept s(dm_, "1", "Co");
    // The rights are set to something else first, so the test can see them replaced by kAllRights.
    operators::CZY().rights = QString(32, 'N');
    choose(s, "财务部");
    save(s, TFrmDept::Adding, "会计科");
    const int id = count("select Deptid from Dept where Deptname=:N", {{"N", "会计科"}});
    EXPECT_EQ(operators::CZY().deptRights, QString("A1ZA2ZA3ZA4ZA%1Z").arg(id));
    // After the reload, deptList lists the ids 1 to 4 and then the new id.
    EXPECT_EQ(operators::CZY().deptList, QString("1,2,3,4,%1").arg(id));
    EXPECT_EQ(operators::CZY().rights, operators::kAllRights);
}

TEST_F(FrmDept, DeleteMovesEmployeesToDepartmentOneAndLogs)
{
    addEmployee("7", "张三", 3);
    TFrmDept s(dm_, "0", "Co");
    choose(s, "财务部");
    // The first Delete is answered "no", so department 3 must survive.
    confirmAnswer_ = false;
    s.T_Del->trigger();
    EXPECT_EQ(count("select count(*) from Dept where Deptid=3"), 1); // cancelled
    confirmAnswer_ = true;
    s.T_Del->trigger();
    // The confirmation was asked on both attempts.
    EXPECT_EQ(messages_, QStringList({" 确定要删除当前选择的部门吗？", " 确定要删除当前选择的部门吗？"}));
    EXPECT_EQ(count("select count(*) from Dept where Deptid=3"), 0);
    // count() reads employee 7's Deptid, which is now 1.
    EXPECT_EQ(count("select Deptid from Userinfo where Userid='7'"), 1);
    EXPECT_EQ(text("select OPlog from OPLog"), "删除部门 财务部");
    EXPECT_EQ(node(s, "财务部"), nullptr);
}

TEST_F(FrmDept, DeleteRefusesADepartmentWithSubDepartmentsTheTreeHides)
{
    // The operator sees 2 but not 4 below it: 2 looks childless to him.
    login("A1ZA2ZA3Z");
    TFrmDept s(dm_, "0", "Co");
    choose(s, "生产部");
    ASSERT_TRUE(s.T_Del->isEnabled());
    s.T_Del->trigger();
    // The confirmation, then the refusal from the database check.
    ASSERT_EQ(messages_.size(), 2);
    EXPECT_TRUE(messages_[1].startsWith("选择的部门“生产部 ”有下属部门，不能进行删除！"));
    EXPECT_EQ(count("select count(*) from Dept where Deptid in (2, 4)"), 2);
    // A refused delete writes no log entry.
    EXPECT_EQ(count("select count(*) from OPLog"), 0);
}

TEST_F(FrmDept, DeleteGoesByNumberNotByName)
{
    // Another program renamed the department meanwhile: the one shown is still the one deleted.
    TFrmDept s(dm_, "0", "Co");
    choose(s, "财务部");
    // Renamed by another program after the tree was built. The tree still shows the old name.
    ASSERT_TRUE(db().exec("update Dept set Deptname='Finance' where Deptid=3").ok());
    s.T_Del->trigger();
    EXPECT_EQ(count("select count(*) from Dept where Deptid=3"), 0);
    // Only department 3 went, and the other three remain.
    EXPECT_EQ(count("select count(*) from Dept"), 3);
}

TEST_F(FrmDept, TransferDialogShowsEveryDepartmentAndMovesTheChosenEmployees)
{
    login("A1Z"); // the transfer tree is the full one, whatever the rights
    addEmployee("7", "张三", 3);
    addEmployee("8", "李四", 3);
    addEmployee("9", "王五", 3);
    TFrmSdept s(db(), {"7", "9"}, "Co");
    EXPECT_EQ(test::lines(languages::missingScreenKeys(&s, "FrmSdept")), "");
    const auto workshop = s.DeptList->findItems("一车间", Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(workshop.size(), 1);
    s.DeptList->setCurrentItem(workshop.first());
    s.S_OK->click();
    EXPECT_EQ(s.result(), QDialog::Accepted);
    // Employees 7 and 9 moved to department 4.
    EXPECT_EQ(count("select count(*) from Userinfo where Deptid=4"), 2);
    // Employee 8 was not chosen and stays in department 3.
    EXPECT_EQ(count("select Deptid from Userinfo where Userid='8'"), 3);
}

} // namespace
