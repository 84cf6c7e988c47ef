/*
 * Runs the employee transfer dialog. It shows the full department tree and, on OK, moves the
 * stored employee ids into the chosen department through moveEmployees. The dialog accepts only
 * when the move succeeded. A failure shows the database message and leaves the dialog open, so the
 * operator can retry.
 */
#include "frm_sdept.h"

#include "apply_texts.h"
#include "dept_store.h"
#include "dept_tree_widgets.h"
#include "message_box.h"
#include "named_widgets.h"
#include "rights.h"
#include "texts.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kelvork::personnel {

using ui::named;

// userids is taken by value and moved into the member. db is held by reference.
TFrmSdept::TFrmSdept(Database& db, QStringList userids, const QString& company, QWidget* parent)
    : QDialog(parent)
    , db_(db)
    , userids_(std::move(userids))
{
    setObjectName(QStringLiteral("FrmSdept"));
    setWindowTitle(QStringLiteral("员工调动"));
    resize(280, 420);

    Label1 = named<QLabel>(this, "Label1");
    Label1->setText(QStringLiteral("请选择要调动到的部门："));
    DeptList = named<QTreeWidget>(this, "DeptList");
    DeptList->setHeaderHidden(true);
    DeptList->setProperty(texts::kNoTextsProperty, true);
    S_OK = named<QToolButton>(this, "S_OK");
    S_OK->setText(QStringLiteral("确定(&O)"));
    S_Exit = named<QToolButton>(this, "S_Exit");
    S_Exit->setText(QStringLiteral("取消(&C)"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(S_OK);
    buttons->addWidget(S_Exit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(DeptList, 1);
    layout->addLayout(buttons);

    connect(S_OK, &QToolButton::clicked, this, [this] { S_OKClick(); });
    connect(S_Exit, &QToolButton::clicked, this, &QDialog::reject);

    // The Full tree kind lists every department whatever the operator's rights. The tests confirm
    // this with an operator who holds only department 1.
    ui::buildDeptTreeGuarded(this, DeptList, db_,
                             {ui::DeptTreeKind::Full, operators::CZY().deptRights, company, false});
    texts::applyToScreen(this, QStringLiteral("FrmSdept"));
}

void TFrmSdept::S_OKClick()
{
    QTreeWidgetItem* node = DeptList->currentItem();
    if (!node)
        return;
    // The wait cursor and the disabled OK button cover the whole transfer, which may run many
    // batches.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    S_OK->setEnabled(false);
    // The move goes by the node's Deptid. With no current node, the function returned earlier and
    // nothing moves.
    const DbStatus st = moveEmployees(db_, userids_, ui::deptidOf(node));
    QApplication::restoreOverrideCursor();
    S_OK->setEnabled(true);
    if (!st.ok()) {
        ui::showWarning(this, st.message());
        return;
    }
    accept();
}

} // namespace kelvork::personnel
