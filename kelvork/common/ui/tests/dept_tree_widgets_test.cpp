/*
 * Tests the department trees and the department picker on a SQLite test database filled per test
 * with Dept rows, while a message-box hook stands in for the operator. The fixture inserts
 * departments, flattens a tree into name(depth) strings in display order and finds an item by
 * exact name at any depth. The tests cover ordering by parent links, the permitted and full trees
 * under a rights string, the department filter, a root made from the company name, the error path
 * without a Dept table, and restoring a remembered department.
 */
#include "dept_tree_widgets.h"
#include "message_box.h"
#include "test_database.h"
#include "texts.h"

#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace kelvork;
using namespace kelvork::ui;

namespace {

class DeptTrees : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tdb_.ok()) << tdb_.error().toStdString();
        texts::configure(textsDir_.path(), 1);
    }
    // Adds departments with the given numbers: {Deptid, name, SupDeptid}.
    void addDepts(std::initializer_list<std::tuple<int, const char*, int>> depts)
    {
        for (const auto& [id, name, sup] : depts)
            ASSERT_TRUE(tdb_.db()
                            .exec("insert into Dept (Deptid, Deptname, SupDeptid) values (:I, :N, :S)",
                                  {{"I", id}, {"N", QString::fromUtf8(name)}, {"S", sup}})
                            .ok());
    }
    // The tree as "name(depth)" in display order.
    static QStringList shape(QTreeWidget& tree)
    {
        QStringList out;
        // Each item is written before its children, so the list reads top to bottom as the tree
        // shows it.
        std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* item, int depth) {
            out << QStringLiteral("%1(%2)").arg(item->text(0)).arg(depth);
            for (int i = 0; i < item->childCount(); ++i)
                walk(item->child(i), depth + 1);
        };
        for (int i = 0; i < tree.topLevelItemCount(); ++i)
            walk(tree.topLevelItem(i), 0);
        return out;
    }
    QTreeWidgetItem* find(QTreeWidget& tree, const QString& name)
    {
        const auto items = tree.findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        return items.isEmpty() ? nullptr : items.first();
    }

    testdb::TestDatabase tdb_ {Engine::SQLite};
    QTemporaryDir textsDir_;
    QStringList messages_;
    // Every message box is answered with OK and its text collected, so a test can check what the
    // operator would have been told.
    ScopedMessageBoxHook hook_ {[this](MessageKind, const QString&, const QString& text) {
        messages_ << text;
        return true;
    }};
};

TEST_F(DeptTrees, FollowTheParentLinksWhateverTheNumbering)
{
    // 4 under 6, 6 under 7, 7 under the root: 4's number is smaller than its parent's.
    addDepts({{1, "Head", 0}, {4, "Four", 6}, {6, "Six", 7}, {7, "Seven", 1}, {2, "Two", 1}});
    QTreeWidget tree;
    ASSERT_TRUE(buildDeptTree(&tree, tdb_.db(), {DeptTreeKind::Full, "", "Co", false}).ok());
    // Four ends three levels down although its number is below its parents'; under Head, Two
    // (number 2) comes before Seven (number 7).
    EXPECT_EQ(shape(tree), QStringList({"Head(0)", "Two(1)", "Seven(1)", "Six(2)", "Four(3)"}));
    EXPECT_EQ(deptSubtree(find(tree, "Seven")), QList<int>({7, 6, 4}));
    // The full tree's selection: the node that received the last child.
    EXPECT_EQ(tree.currentItem(), find(tree, "Six"));
}

TEST_F(DeptTrees, PermittedTreeHidesWhatLiesUnderAParentNotPermitted)
{
    addDepts({{1, "Head", 0}, {3, "Three", 1}, {5, "Five", 3}, {8, "Eight", 1}});
    QTreeWidget tree;
    ASSERT_TRUE(buildDeptTree(&tree, tdb_.db(), {DeptTreeKind::Permitted, "A5ZA8Z", "Co", false}).ok());
    // Five is permitted but lies under Three, which is not, so only Head and Eight remain; the
    // root stays though the rights string does not name it.
    EXPECT_EQ(shape(tree), QStringList({"Head(0)", "Eight(1)"}));
    EXPECT_EQ(tree.currentItem(), tree.topLevelItem(0));

    // The full tree shows everything and marks what the rights string names (A5Z, not A55Z).
    addDepts({{55, "FiftyFive", 1}});
    ASSERT_TRUE(buildDeptTree(&tree, tdb_.db(), {DeptTreeKind::Full, "A5ZA8Z", "Co", true}).ok());
    EXPECT_EQ(find(tree, "Five")->checkState(0), Qt::Checked);
    // 55 stays unchecked although its digits start with 5: the rights string is matched entry by
    // entry.
    EXPECT_EQ(find(tree, "FiftyFive")->checkState(0), Qt::Unchecked);
    EXPECT_EQ(find(tree, "Head")->checkState(0), Qt::Unchecked);
}

TEST_F(DeptTrees, RootStandsForThePermittedListEvenWhenNotPermitted)
{
    addDepts({{1, "Head", 0}, {3, "Three", 1}, {5, "Five", 3}});
    QTreeWidget tree;
    ASSERT_TRUE(buildDeptTree(&tree, tdb_.db(), {DeptTreeKind::Permitted, "A3ZA5Z", "Co", false}).ok());
    // Choosing the root, or no item at all, filters by the whole permitted list 3,5.
    EXPECT_EQ(deptFilter(find(tree, "Head"), "3,5"), QList<int>({3, 5}));
    EXPECT_EQ(deptFilter(nullptr, "3,5"), QList<int>({3, 5}));
    EXPECT_EQ(deptFilter(find(tree, "Three"), "3,5"), QList<int>({3, 5}));
    // Three's subtree holds 3 and 5, both permitted; Five yields only itself.
    EXPECT_EQ(deptFilter(find(tree, "Five"), "3,5"), QList<int>({5}));
    EXPECT_EQ(deptFilter(nullptr, "-1"), QList<int>({-1})); // nothing permitted selects nothing
}

TEST_F(DeptTrees, RootMadeFromTheCompanyNameWhenMissing)
{
    QTreeWidget tree;
    ASSERT_TRUE(buildDeptTree(&tree, tdb_.db(), {DeptTreeKind::Permitted, "", "Acme Ltd", false}).ok());
    EXPECT_EQ(shape(tree), QStringList({"Acme Ltd(0)"}));
    ASSERT_TRUE(buildDeptTree(&tree, tdb_.db(), {DeptTreeKind::Permitted, "", "Other", false}).ok());
    // A second build keeps the root made by the first instead of taking the new company name.
    EXPECT_EQ(shape(tree), QStringList({"Acme Ltd(0)"})); // made once
}

TEST_F(DeptTrees, GuardShowsErrorDeptlistAndGoesOn)
{
    ASSERT_TRUE(tdb_.db().exec("drop table Dept").ok());
    QTreeWidget tree;
    // Without a Dept table the guarded build returns false, shows the department-list error once
    // and leaves the tree empty.
    EXPECT_FALSE(buildDeptTreeGuarded(nullptr, &tree, tdb_.db(), {DeptTreeKind::Permitted, "", "Co", false}));
    EXPECT_EQ(messages_, QStringList({"读取部门列表错误，请重新进行部门管理！"}));
    EXPECT_EQ(tree.topLevelItemCount(), 0);
}

TEST_F(DeptTrees, PickerRestoresTheRememberedDepartmentOrTheFirst)
{
    addDepts({{1, "Head", 0}, {3, "Three", 1}, {5, "Five", 3}, {8, "Eight", 1}});
    DeptPicker picker;
    ASSERT_TRUE(picker.build(tdb_.db(), {DeptTreeKind::Full, "A3ZA5Z", "Co", false}).ok());
    EXPECT_EQ(picker.currentDeptname(), "Head");

    picker.restoreRemembered("Five");
    EXPECT_EQ(picker.currentDeptid(), 5);
    EXPECT_EQ(picker.currentText(), "Five");
    EXPECT_EQ(picker.filter("3,5"), QList<int>({5}));

    picker.restoreRemembered("Eight"); // not permitted: not in the picker
    // A remembered department missing from the picker falls back to the root, whose filter is the
    // whole permitted list.
    EXPECT_EQ(picker.currentDeptname(), "Head");
    EXPECT_TRUE(picker.currentIsRoot());
    EXPECT_EQ(picker.filter("3,5"), QList<int>({3, 5}));

    picker.restoreRemembered("Gone");
    EXPECT_EQ(picker.currentText(), "Head");
    // After an unknown name leaves the root selected, chooseDeptid selects Three by number.
    EXPECT_TRUE(picker.chooseDeptid(3));
    EXPECT_EQ(picker.filter("3,5"), QList<int>({3, 5}));
    EXPECT_EQ(picker.currentText(), "Three");
}

} // namespace
