/*
 * Runs the department management dialog. It shows the tree of departments the operator is
 * permitted to see and adds, renames or deletes them through the dept_store functions. mode_ is
 * the shared state. beginEntry switches to Adding or Renaming, locks the tree and enables Save and
 * Cancel. T_SaveClick sends the entry to saveRename or saveAdd, and finishEntry returns to
 * Browsing. DeptListChange decides which toolbar actions are usable for the current node, and only
 * while Browsing. After each change the tree is updated in place, except when the department turns
 * out to be gone, in which case it is rebuilt from the database.
 */
#include "frm_dept.h"

#include "apply_texts.h"
#include "dept_store.h"
#include "dept_tree_widgets.h"
#include "message_box.h"
#include "named_widgets.h"
#include "operation_log.h"
#include "operator_store.h"
#include "rights.h"
#include "texts.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kelvork::personnel {

using ui::named;

namespace {

// The duplicate-name warning, used by both rename and add. texts::resource is given a key and the
// built-in text.
QString sameDeptText()
{
    return texts::resource(QStringLiteral("SameDept"), QStringLiteral("输入的部门名称与已有部门重复！"));
}

// Shown when the store reports Gone. Its callers rebuild the tree right after showing it.
QString goneText()
{
    return texts::resource(QStringLiteral("DeptChangedMeanwhile"),
                           QStringLiteral("该部门已被其他用户删除或修改，部门列表已重新读取。"));
}

} // namespace

// dm is held by reference. loginType and company are copied. The tree is built last, once every
// signal is connected.
TFrmDept::TFrmDept(TDM& dm, const QString& loginType, const QString& company, QWidget* parent)
    : QDialog(parent)
    , dm_(dm)
    , loginType_(loginType)
    , company_(company)
{
    setObjectName(QStringLiteral("FrmDept"));
    setWindowTitle(QStringLiteral("部门管理"));
    resize(540, 470);

    ToolBar1 = named<QToolBar>(this, "ToolBar1");
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    T_Insert = ui::namedAction(this, "T_Insert", QStringLiteral("增加(&A)"));
    T_Del = ui::namedAction(this, "T_Del", QStringLiteral("删除(&D)"));
    T_Edit = ui::namedAction(this, "T_Edit", QStringLiteral("修改(&E)"));
    T_Save = ui::namedAction(this, "T_Save", QStringLiteral("保存(&S)"));
    T_Cancel = ui::namedAction(this, "T_Cancel", QStringLiteral("取消(&C)"));
    ToolBar1->addActions({T_Insert, T_Del, T_Edit, T_Save, T_Cancel});
    T_Save->setEnabled(false);
    T_Cancel->setEnabled(false);

    L_DeptList = named<QLabel>(this, "L_DeptList");
    L_DeptList->setText(QStringLiteral("部门列表："));
    DeptList = named<QTreeWidget>(this, "DeptList");
    DeptList->setHeaderHidden(true);
    DeptList->setSelectionBehavior(QAbstractItemView::SelectRows);
    DeptList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DeptList->setProperty(texts::kNoTextsProperty, true); // department names from the database
    L_SelDept = named<QLabel>(this, "L_SelDept");
    L_SelDept->setText(QStringLiteral("当前选择的部门名称："));
    SelDept = named<QLineEdit>(this, "SelDept");
    SelDept->setReadOnly(true);
    L_Newdept = named<QLabel>(this, "L_Newdept");
    L_Newdept->setText(QStringLiteral("输入新的部门名称："));
    NewDept = named<QLineEdit>(this, "NewDept");
    NewDept->setReadOnly(true);
    NewDept->setMaxLength(50); // Dept.Deptname
    L_Hint = named<QLabel>(this, "L_Hint");
    L_Hint->setWordWrap(true);
    L_Hint->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    L_Hint->setText(QStringLiteral(
        "增加时，新的部门名称不\n能与已有的部门名称重复；\n\n删除部门时，被删除部门\n下的员工将自动被调入到\n总公司。"));

    auto* entry = new QVBoxLayout;
    entry->addWidget(L_SelDept);
    entry->addWidget(SelDept);
    entry->addSpacing(8);
    entry->addWidget(L_Newdept);
    entry->addWidget(NewDept);
    entry->addSpacing(12);
    entry->addWidget(L_Hint, 1);
    auto* treeColumn = new QVBoxLayout;
    treeColumn->addWidget(L_DeptList);
    treeColumn->addWidget(DeptList, 1);
    auto* body = new QHBoxLayout;
    body->addLayout(treeColumn, 3);
    body->addLayout(entry, 2);
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(ToolBar1);
    layout->addLayout(body);

    // Only the new current item is used. The previous item passed by the signal is ignored.
    connect(DeptList, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* node) { DeptListChange(node); });
    connect(T_Insert, &QAction::triggered, this, [this] { beginEntry(Adding); });
    connect(T_Edit, &QAction::triggered, this, [this] { beginEntry(Renaming); });
    connect(T_Save, &QAction::triggered, this, [this] { T_SaveClick(); });
    connect(T_Cancel, &QAction::triggered, this, [this] { finishEntry(); });
    connect(T_Del, &QAction::triggered, this, [this] { T_DelClick(); });
    // Return only saves during an entry. While Browsing, NewDept is read-only and has nothing to
    // save.
    connect(NewDept, &QLineEdit::returnPressed, this, [this] {
        if (mode_ != Browsing)
            T_SaveClick();
    });

    // Building the tree sets the current item and calls DeptListChange, which leaves the toolbar
    // matching that item.
    buildTree();
}

// Screen texts are applied on the first show only. textsApplied_ keeps later shows from applying
// them again.
void TFrmDept::showEvent(QShowEvent* event)
{
    if (!textsApplied_) {
        textsApplied_ = true;
        texts::applyToScreen(this, QStringLiteral("FrmDept"));
    }
    QDialog::showEvent(event);
}

void TFrmDept::buildTree()
{
    // No error guard here: this screen is where the departments are put right, so the database's
    // own message is shown.
    const DbStatus st = ui::buildDeptTree(
        DeptList, dm_.db(), {ui::DeptTreeKind::Permitted, operators::CZY().deptRights, company_, false});
    if (!st.ok())
        ui::showWarning(this, st.message());
    // The rebuild may leave a different current item or none, so the actions are recomputed.
    DeptListChange(DeptList->currentItem());
}

// Insert, Edit and Delete need a current node and Browsing mode. The root can be neither edited
// nor deleted. Delete also needs no child visible in the tree, and the store checks again for
// hidden children.
void TFrmDept::DeptListChange(QTreeWidgetItem* node)
{
    SelDept->setText(node ? node->text(0) : QString());
    const bool chosen = node != nullptr && mode_ == Browsing;
    T_Insert->setEnabled(chosen);
    T_Edit->setEnabled(chosen && !ui::isRootNode(node));
    T_Del->setEnabled(chosen && !ui::isRootNode(node) && node->childCount() == 0);
}

// Does nothing without a current node. The tree is disabled so the target department cannot change
// while the name is being typed.
void TFrmDept::beginEntry(Mode mode)
{
    if (!DeptList->currentItem())
        return;
    DeptList->setEnabled(false);
    T_Insert->setEnabled(false);
    T_Edit->setEnabled(false);
    T_Del->setEnabled(false);
    T_Save->setEnabled(true);
    T_Cancel->setEnabled(true);
    NewDept->setReadOnly(false);
    NewDept->clear();
    NewDept->setFocus();
    mode_ = mode;
}

// An empty name or Browsing mode returns without a message, and an open entry stays open.
void TFrmDept::T_SaveClick()
{
    const QString name = NewDept->text();
    QTreeWidgetItem* node = DeptList->currentItem();
    if (name.isEmpty() || mode_ == Browsing)
        return;
    // An add under a node whose deptid reads 0 is refused before any statement runs.
    if (mode_ == Adding && ui::deptidOf(node) == 0) {
        ui::showWarning(
            this,
            texts::resource(QStringLiteral("ErrorDeptRight"),
                            QStringLiteral("该用户对上级部门没有操纵权限，请先授权该用户对上级部门权限！")));
        return;
    }
    // The entry closes only when the save reports success. On a refusal the name stays for
    // correction.
    if (mode_ == Renaming ? saveRename(node, name) : saveAdd(node, name))
        finishEntry();
}

// Renames by the node's Deptid. On success, only this node and SelDept are updated.
bool TFrmDept::saveRename(QTreeWidgetItem* node, const QString& name)
{
    DeptRefusal refusal = DeptRefusal::None;
    const DbStatus st = renameDepartment(dm_.db(), ui::deptidOf(node), name, &refusal);
    if (!st.ok()) {
        ui::showWarning(this, st.message());
        return false;
    }
    if (refusal == DeptRefusal::SameName) {
        ui::showWarning(this, sameDeptText());
        return false;
    }
    if (refusal == DeptRefusal::Gone) {
        ui::showWarning(this, goneText());
        // mode_ is set to Browsing before the rebuild, so DeptListChange inside buildTree can
        // enable the actions. The function returns false so that T_SaveClick does not call
        // finishEntry a second time.
        mode_ = Browsing;
        buildTree();
        finishEntry();
        return false;
    }
    node->setText(0, name);
    SelDept->setText(name);
    return true;
}

// Adds under the chosen node and appends a child item carrying the new Deptid in kDeptidRole, so
// later rename or delete of that item goes by number. addDepartment never reports Gone, so only
// SameName is checked.
bool TFrmDept::saveAdd(QTreeWidgetItem* node, const QString& name)
{
    operators::TCZY& czy = operators::CZY();
    DeptRefusal refusal = DeptRefusal::None;
    int newDeptid = 0;
    const DbStatus st = addDepartment(dm_.db(), ui::deptidOf(node), name, czy.Opid, &newDeptid, &refusal);
    if (!st.ok()) {
        ui::showWarning(this, st.message());
        return false;
    }
    if (refusal == DeptRefusal::SameName) {
        ui::showWarning(this, sameDeptText());
        return false;
    }
    auto* child = new QTreeWidgetItem(QStringList {name});
    child->setData(0, ui::kDeptidRole, newDeptid);
    child->setIcon(0, ui::deptNodeIcon(false));
    node->addChild(child);
    node->setExpanded(true);
    // With loginType "1", the in-memory operator record gets every right and the department rights
    // reloaded from the database. Other login types leave the record unchanged.
    if (loginType_ == QLatin1String("1")) {
        // Every department, the new one with them, is this operator's at once.
        czy.rights = operators::kAllRights;
        czy.setDeptRights(operators::allDeptRights(dm_.db()));
    }
    return true;
}

// Runs only while Browsing, on a non-root current node. The department name is taken from SelDept
// for the messages and the log.
void TFrmDept::T_DelClick()
{
    QTreeWidgetItem* node = DeptList->currentItem();
    if (mode_ != Browsing || !node || ui::isRootNode(node))
        return;
    const QString name = SelDept->text();
    // The refusal text is built once, with "%s" replaced by the name, because both the tree check
    // and the database check use it.
    const QString hasChildren =
        texts::resource(
            QStringLiteral("DeleteDept1"),
            QStringLiteral(
                "选择的部门“%s ”有下属部门，不能进行删除！\r\n请首先删除该部门的所有下属部门后再删除该部门。"))
            .replace(QLatin1String("%s"), name);
    // The first check uses the children visible in the tree, before asking for confirmation.
    if (node->childCount() > 0) {
        ui::showNotice(this, hasChildren);
        return;
    }
    if (!ui::confirm(
            this,
            texts::resource(QStringLiteral("DeleteDept2"), QStringLiteral(" 确定要删除当前选择的部门吗？"))))
        return;
    DeptRefusal refusal = DeptRefusal::None;
    const DbStatus st = deleteDepartment(dm_.db(), ui::deptidOf(node), &refusal);
    if (!st.ok()) {
        ui::showWarning(this, st.message());
        return;
    }
    if (refusal == DeptRefusal::HasChildren) {
        // Departments the operator may not see hang below it.
        ui::showNotice(this, hasChildren);
        return;
    }
    if (refusal == DeptRefusal::Gone) {
        ui::showWarning(this, goneText());
        buildTree();
        return;
    }
    // Deleting the item removes it from the tree, and the actions are then recomputed for whatever
    // item becomes current.
    delete node;
    T_Save->setEnabled(false);
    T_Cancel->setEnabled(false);
    DeptListChange(DeptList->currentItem());
    // The log entry is written only after the database delete succeeded.
    oplog::write(dm_.db(), oplog::WriteOPLog5(name));
}

// Always returns to Browsing and unlocks the tree, whether the entry was saved or cancelled.
void TFrmDept::finishEntry()
{
    mode_ = Browsing;
    DeptList->setEnabled(true);
    T_Save->setEnabled(false);
    T_Cancel->setEnabled(false);
    NewDept->clear();
    NewDept->setReadOnly(true);
    DeptListChange(DeptList->currentItem());
}

} // namespace kelvork::personnel
