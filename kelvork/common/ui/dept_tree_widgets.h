#pragma once
// The department trees and pickers of every screen, built from one rule (the core's
// department_tree.h: roots first, each department under its parent, children in Deptid order).
//
//   ui::buildDeptTreeGuarded(this, DeptList, dm.db(),       // on failure ErrorDeptlist is shown
//                            {DeptTreeKind::Permitted, CZY().deptRights, company});
//   QList<int> depts = ui::deptFilter(DeptList->currentItem(), CZY().deptList);
//
// Kinds: the permitted tree (the roots, always, and below them the departments the operator may
// see whose parents he may see too) and the full tree (every department). A tree may show marks:
// a check box per node, checked when the department-rights string given permits the department.
// A database without a root department gets one named after the company the first time a tree is
// built. Every node carries its Deptid (kDeptidRole) and shows its Deptname.

#include "database.h"

#include <QComboBox>
#include <QList>
#include <QPersistentModelIndex>
#include <QString>

class QIcon;
class QStandardItem;
class QStandardItemModel;
class QTreeView;
class QTreeWidget;
class QTreeWidgetItem;

namespace kelvork::ui {

enum class DeptTreeKind {
    Permitted, // roots and the permitted departments below them
    Full,      // every department
};

inline constexpr int kDeptidRole = Qt::UserRole;

struct DeptTreeOptions {
    DeptTreeKind kind = DeptTreeKind::Permitted;
    QString deptRights; // the operator's department-rights string: what is permitted and marked
    QString company;    // the name of the root made when there is none (empty: BasePara's)
    bool marks = false; // show a check box per node
};

// Empties `tree` and fills it: every node expanded, the column as wide as the longest name. The permitted tree selects its first node; the
// full tree selects the node that received the last child (none when only roots exist). A
// failure leaves in the tree what was built before it.
DbStatus buildDeptTree(QTreeWidget* tree, Database& db, const DeptTreeOptions& options);
// The same inside the error guard: a failure shows ErrorDeptlist (warning) and returns false.
bool buildDeptTreeGuarded(QWidget* parent, QTreeWidget* tree, Database& db, const DeptTreeOptions& options);

// The picture of a root node and of the nodes below the roots.
QIcon deptNodeIcon(bool root);

// The node's department (0 for none) and whether it is a root (a top-level node).
int deptidOf(const QTreeWidgetItem* node);
bool isRootNode(const QTreeWidgetItem* node);
// The node's department and every department below it, in tree order.
QList<int> deptSubtree(const QTreeWidgetItem* node);
// The departments a list narrowed to `node` shows: the node's subtree, or, when the node is a
// root or nothing is chosen, the operator's permitted list ("1,3,12"; "-1" selects nothing). So
// the root stands for everything the operator may see, even when the root itself is not permitted.
QList<int> deptFilter(const QTreeWidgetItem* node, const QString& permittedList);
// The numbers of a permitted list ("1,3,12" -> 1, 3, 12); entries that are not numbers are left out.
QList<int> deptListNumbers(const QString& permittedList);

// The department picker: a combo box whose popup is the permitted tree.
class DeptPicker : public QComboBox {
    Q_OBJECT
public:
    explicit DeptPicker(QWidget* parent = nullptr);

    // Fills the picker as the permitted tree (kind and marks of `options` are ignored); the
    // current node is the first one.
    DbStatus build(Database& db, const DeptTreeOptions& options);
    bool buildGuarded(QWidget* parent, Database& db, const DeptTreeOptions& options);

    // Makes current the first node whose name is exactly `remembered`, else the first node.
    void restoreRemembered(const QString& remembered);

    // The current node's department (0 when the picker is empty), its name, whether it is a root.
    int currentDeptid() const;
    QString currentDeptname() const;
    bool currentIsRoot() const;
    // deptFilter for the current node.
    QList<int> filter(const QString& permittedList) const;

    // Makes the node of `deptid` current; false when the picker has none.
    bool chooseDeptid(int deptid);

    void showPopup() override;

signals:
    // The operator chose a node in the popup.
    void deptChosen(int deptid);

private:
    void choose(const QModelIndex& index);
    QStandardItem* currentItem() const;

    QStandardItemModel* model_;
    QTreeView* view_;
    QPersistentModelIndex current_;
};

} // namespace kelvork::ui
