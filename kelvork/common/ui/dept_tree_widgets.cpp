/*
 * Loads department rows, orders them with engine::DepartmentTree into entries that each name a row
 * and its depth, and turns those entries into a QTreeWidget or into the model of a DeptPicker
 * combo box. loadTree is the shared first step: it makes sure a root department exists, loads the
 * rows, and parses the rights string into the id set that filters the permitted tree and sets the
 * check marks. deptidOf, deptSubtree and deptFilter read back the Deptid kept under kDeptidRole.
 * DeptPicker keeps its chosen node in a persistent index, because the combo box itself only knows
 * rows under its current root.
 */
#include "dept_tree_widgets.h"

#include "calc_loader.h"
#include "department_rows.h"
#include "department_tree.h"
#include "message_box.h"
#include "texts.h"

#include <QApplication>
#include <QHeaderView>
#include <QSet>
#include <QStandardItemModel>
#include <QStyle>
#include <QTreeView>
#include <QTreeWidget>

#include <vector>

namespace kelvork::ui {

namespace {

// The departments a department-rights string names: every "A" + digits + "Z" in it, as the digits'
// text, so that the test is "A" + Deptid + "Z" occurring in the string.
QSet<QString> permittedIds(const QString& deptRights)
{
    // Example: "A12ZA3ZA7" gives "12" and "3"; the trailing "A7" has no closing "Z", and an "A"
    // followed directly by "Z" is skipped.
    QSet<QString> ids;
    for (qsizetype i = 0; i < deptRights.size(); ++i) {
        if (deptRights[i] != QLatin1Char('A'))
            continue;
        qsizetype j = i + 1;
        while (j < deptRights.size() && deptRights[j].isDigit())
            ++j;
        if (j > i + 1 && j < deptRights.size() && deptRights[j] == QLatin1Char('Z'))
            ids.insert(deptRights.mid(i + 1, j - i - 1));
    }
    return ids;
}

// What loadTree hands back: the rows as loaded, the entries that point into rows by index, and the
// permitted ids as digit text.
struct BuiltTree {
    std::vector<engine::DepartmentRow> rows;
    std::vector<engine::DepartmentTreeEntry> entries;
    QSet<QString> marked;
};

DbStatus loadTree(Database& db, const DeptTreeOptions& options, BuiltTree& built)
{
    std::vector<engine::RunProblem> unreadable; // a row that cannot be read is left out of the tree
    DbStatus st = ensureRootDepartment(db, options.company);
    // Rows are loaded only when the root check succeeded, and either failure returns before the
    // permitted set is built.
    if (st.ok())
        st = loader::LoadDepartments(db, built.rows, unreadable);
    if (!st.ok())
        return st;
    built.marked = permittedIds(options.deptRights);
    // Left empty for the full tree; for the permitted tree the id is compared as text, since
    // marked holds the digit strings parsed from the rights.
    std::function<bool(int)> permitted;
    if (options.kind == DeptTreeKind::Permitted)
        permitted = [&built](int deptid) { return built.marked.contains(QString::number(deptid)); };
    built.entries = engine::DepartmentTree(built.rows, permitted);
    return st;
}

} // namespace

QIcon deptNodeIcon(bool root)
{
    // Root departments and the others look different; the pictures are the style's own.
    return QApplication::style()->standardIcon(root ? QStyle::SP_DriveNetIcon : QStyle::SP_DirIcon);
}

DbStatus buildDeptTree(QTreeWidget* tree, Database& db, const DeptTreeOptions& options)
{
    tree->clear();
    BuiltTree built;
    const DbStatus st = loadTree(db, options, built);
    if (!st.ok())
        return st;
    std::vector<QTreeWidgetItem*> parents; // the last node of each depth
    QList<QTreeWidgetItem*> roots;
    // The style looks a picture up anew on every call: two lookups serve the whole tree.
    const QIcon rootIcon = deptNodeIcon(true);
    const QIcon nodeIcon = deptNodeIcon(false);
    QTreeWidgetItem* lastParent = nullptr;
    for (const engine::DepartmentTreeEntry& e : built.entries) {
        const engine::DepartmentRow& d = built.rows[e.row];
        auto* item = new QTreeWidgetItem(QStringList {QString::fromStdString(d.Deptname)});
        item->setData(0, kDeptidRole, d.Deptid);
        item->setIcon(0, e.depth == 0 ? rootIcon : nodeIcon);
        if (options.marks) {
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(
                0, built.marked.contains(QString::number(d.Deptid)) ? Qt::Checked : Qt::Unchecked);
        }
        // Entries come parent before child, so cutting the stack to the entry's depth leaves its
        // parent at the back. Example: with depths 0, 1, 2, 1, the fourth entry cuts the stack to
        // one item and joins the root, not the depth-2 node.
        parents.resize(static_cast<std::size_t>(e.depth));
        if (e.depth == 0) {
            roots << item;
        } else {
            parents.back()->addChild(item);
            // Each child overwrites this, so after the loop it holds the parent of the last
            // non-root entry, which the full tree selects.
            lastParent = parents.back();
        }
        parents.push_back(item);
    }
    // The roots are added together once every child has been attached below them.
    tree->addTopLevelItems(roots);
    tree->expandAll();
    // Long names scroll sideways rather than being cut.
    tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tree->header()->setStretchLastSection(false);
    // With no top-level items, or a full tree of roots only, no item is made current.
    if (options.kind == DeptTreeKind::Permitted && tree->topLevelItemCount() > 0)
        tree->setCurrentItem(tree->topLevelItem(0));
    else if (options.kind == DeptTreeKind::Full && lastParent)
        tree->setCurrentItem(lastParent);
    return st;
}

bool buildDeptTreeGuarded(QWidget* parent, QTreeWidget* tree, Database& db, const DeptTreeOptions& options)
{
    const DbStatus st = buildDeptTree(tree, db, options);
    if (!st.ok())
        showWarning(parent,
                    texts::resource(QStringLiteral("ErrorDeptlist"),
                                    QStringLiteral("读取部门列表错误，请重新进行部门管理！")));
    // The caller gets only success or failure; the DbStatus itself goes no further than the
    // warning.
    return st.ok();
}

int deptidOf(const QTreeWidgetItem* node) { return node ? node->data(0, kDeptidRole).toInt() : 0; }

bool isRootNode(const QTreeWidgetItem* node) { return node && !node->parent(); }

// Preorder walk: the node first, then each child's whole subtree in child order. For a root with
// children B (which has child C) and D, the result is root, B, C, D.
QList<int> deptSubtree(const QTreeWidgetItem* node)
{
    QList<int> list;
    if (!node)
        return list;
    list << deptidOf(node);
    for (int i = 0; i < node->childCount(); ++i)
        list << deptSubtree(node->child(i));
    return list;
}

QList<int> deptListNumbers(const QString& permittedList)
{
    QList<int> numbers;
    // Example: " 1, x,3,,12" gives 1, 3, 12. The split drops the empty part, trimming removes the
    // blank, and "x" fails toInt.
    for (const QString& part : permittedList.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int n = part.trimmed().toInt(&ok);
        if (ok)
            numbers << n;
    }
    return numbers;
}

QList<int> deptFilter(const QTreeWidgetItem* node, const QString& permittedList)
{
    // A null node or a top-level node yields the operator's whole permitted list, not the root's
    // own subtree.
    if (!node || isRootNode(node))
        return deptListNumbers(permittedList);
    return deptSubtree(node);
}

// ---- the picker

namespace {

// The same preorder walk as deptSubtree, over the picker's items; `item` must not be null.
QList<int> itemSubtree(const QStandardItem* item)
{
    QList<int> list {item->data(kDeptidRole).toInt()};
    for (int i = 0; i < item->rowCount(); ++i)
        list << itemSubtree(item->child(i));
    return list;
}

} // namespace

DeptPicker::DeptPicker(QWidget* parent)
    : QComboBox(parent)
    , model_(new QStandardItemModel(this))
    , view_(new QTreeView(this))
{
    view_->setHeaderHidden(true);
    // The operator cannot collapse nodes, and showPopup expands every node again before each
    // display.
    view_->setItemsExpandable(false);
    view_->setRootIsDecorated(true);
    setModel(model_);
    setView(view_);
    // The combo box reports rows of its root; the chosen node itself is what the popup's view had.
    connect(this, &QComboBox::activated, this, [this] {
        choose(view_->currentIndex());
        emit deptChosen(currentDeptid());
    });
}

DbStatus DeptPicker::build(Database& db, const DeptTreeOptions& options)
{
    model_->clear();
    // Cleared before loading, so a failed load leaves the picker empty with no current node.
    current_ = QPersistentModelIndex();
    DeptTreeOptions permittedOnly = options;
    // The picker is always the permitted tree. Marks have no effect because no check state is ever
    // set here.
    permittedOnly.kind = DeptTreeKind::Permitted;
    BuiltTree built;
    const DbStatus st = loadTree(db, permittedOnly, built);
    if (!st.ok())
        return st;
    std::vector<QStandardItem*> parents;
    const QIcon rootIcon = deptNodeIcon(true);
    const QIcon nodeIcon = deptNodeIcon(false);
    for (const engine::DepartmentTreeEntry& e : built.entries) {
        const engine::DepartmentRow& d = built.rows[e.row];
        auto* item =
            new QStandardItem(e.depth == 0 ? rootIcon : nodeIcon, QString::fromStdString(d.Deptname));
        item->setData(d.Deptid, kDeptidRole);
        item->setEditable(false);
        parents.resize(static_cast<std::size_t>(e.depth));
        (e.depth == 0 ? model_->invisibleRootItem() : parents.back())->appendRow(item);
        parents.push_back(item);
    }
    view_->expandAll();
    if (model_->rowCount() > 0)
        choose(model_->index(0, 0));
    return st;
}

bool DeptPicker::buildGuarded(QWidget* parent, Database& db, const DeptTreeOptions& options)
{
    const DbStatus st = build(db, options);
    if (!st.ok())
        showWarning(parent,
                    texts::resource(QStringLiteral("ErrorDeptlist"),
                                    QStringLiteral("读取部门列表错误，请重新进行部门管理！")));
    return st.ok();
}

void DeptPicker::restoreRemembered(const QString& remembered)
{
    // Starting from the first top-level row with MatchRecursive, names at any depth can match. A
    // hit count of 1 keeps the first match in search order.
    const QModelIndexList found =
        model_->match(model_->index(0, 0), Qt::DisplayRole, remembered, 1,
                      Qt::MatchExactly | Qt::MatchCaseSensitive | Qt::MatchRecursive);
    if (!found.isEmpty())
        choose(found.first());
    else if (model_->rowCount() > 0)
        choose(model_->index(0, 0));
}

int DeptPicker::currentDeptid() const
{
    const QStandardItem* item = currentItem();
    return item ? item->data(kDeptidRole).toInt() : 0;
}

QString DeptPicker::currentDeptname() const
{
    const QStandardItem* item = currentItem();
    return item ? item->text() : QString();
}

bool DeptPicker::currentIsRoot() const
{
    const QStandardItem* item = currentItem();
    return item && !item->parent();
}

QList<int> DeptPicker::filter(const QString& permittedList) const
{
    const QStandardItem* item = currentItem();
    if (!item || !item->parent())
        return deptListNumbers(permittedList);
    return itemSubtree(item);
}

bool DeptPicker::chooseDeptid(int deptid)
{
    const QModelIndexList found =
        model_->match(model_->index(0, 0), kDeptidRole, deptid, 1, Qt::MatchExactly | Qt::MatchRecursive);
    if (found.isEmpty())
        return false;
    choose(found.first());
    return true;
}

void DeptPicker::showPopup()
{
    // The popup opens on the whole tree with the chosen node made current in the view. The
    // activated handler later reads view_->currentIndex() from that view.
    setRootModelIndex(QModelIndex());
    view_->expandAll();
    if (current_.isValid())
        view_->setCurrentIndex(current_);
    QComboBox::showPopup();
}

void DeptPicker::choose(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    // A persistent index follows the node while the model changes; model_->clear() in build
    // invalidates it, which is why build resets it first.
    current_ = index;
    // The combo box shows the row of its root: show the node's own row, then the whole tree again.
    setRootModelIndex(index.parent());
    setCurrentIndex(index.row());
    setRootModelIndex(QModelIndex());
}

QStandardItem* DeptPicker::currentItem() const
{
    // Null when nothing is current, including after build has cleared the model.
    return current_.isValid() ? model_->itemFromIndex(current_) : nullptr;
}

} // namespace kelvork::ui
