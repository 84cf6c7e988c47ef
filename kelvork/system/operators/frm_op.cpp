/*
 * TFrmop is the operator screen. It lists every operator in DB_OP through an OperatorModel and
 * edits the one shown: his name, check marks in a department tree, and the checks of a 16-item
 * rights list. A ui::RecordEditor drives the five toolbar actions and calls back into
 * showOperator, beginEntry, T_SaveClick and T_DelClick. Saving turns the checks into a 'Y'/'N'
 * authority string and the marks into a department-rights string, writes them through the operator
 * store, then reload() rereads the whole list and selects the saved operator again by Opid. The
 * department tree is built only on first show, so the constructor's reload runs before any tree
 * item exists.
 */
#include "frm_op.h"

#include "apply_texts.h"
#include "dept_tree_widgets.h"
#include "list_grid.h"
#include "message_box.h"
#include "named_widgets.h"
#include "operation_log_point.h"
#include "operator_model.h"
#include "operator_store.h"
#include "password.h"
#include "rights.h"
#include "texts.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace kelvork::operators {

namespace {

using ui::named;

// Builds one of the four select-all/none buttons: a named tool button carrying the given caption.
QToolButton* speedButton(QWidget* parent, const char* name, const QString& text)
{
    auto* b = named<QToolButton>(parent, name);
    b->setText(text);
    return b;
}

// The 16 functions of the rights string, position 1 first.
const QStringList& rightItems()
{
    // Built once and shared. List item i is read from and written to authority character i by
    // showOperator and authorityFromChecks, so this order must match the right positions.
    static const QStringList items {QStringLiteral("管理员设置/管理员操作日志"),
                                    QStringLiteral("系统参数设定"),
                                    QStringLiteral("部门管理"),
                                    QStringLiteral("员工维护"),
                                    QStringLiteral("班次设定"),
                                    QStringLiteral("员工排班"),
                                    QStringLiteral("出勤记录/记录修改日志"),
                                    QStringLiteral("考勤统计报表"),
                                    QStringLiteral("节假日设定"),
                                    QStringLiteral("员工公出/请假"),
                                    QStringLiteral("忘记签到/签退处理 集体签到/签退处理"),
                                    QStringLiteral("集体迟到/早退处理"),
                                    QStringLiteral("导入人员名单"),
                                    QStringLiteral("导入考勤记录"),
                                    QStringLiteral("清除过期数据"),
                                    QStringLiteral("初始化系统")};
    return items;
}

// Sets the check of every item in the rights list; S_all and S_None use it.
void setAllChecked(QListWidget* list, bool checked)
{
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

// The iterator visits every item at every depth, so nested departments are marked or cleared as
// well, in column 0.
void setAllMarked(QTreeWidget* tree, bool marked)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        (*it)->setCheckState(0, marked ? Qt::Checked : Qt::Unchecked);
}

} // namespace

TFrmop::TFrmop(TDM& dm, QWidget* parent)
    : QDialog(parent)
    , dm_(dm)
{
    setObjectName(QStringLiteral("Frmop"));
    setWindowTitle(QStringLiteral("管理员设置"));
    resize(700, 460);

    ToolBar1 = named<QToolBar>(this, "ToolBar1");
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    T_Insert = ui::namedAction(this, "T_Insert", QStringLiteral("增加(&A)"));
    T_Del = ui::namedAction(this, "T_Del", QStringLiteral("删除(&D)"));
    T_Edit = ui::namedAction(this, "T_Edit", QStringLiteral("修改(&E)"));
    T_Save = ui::namedAction(this, "T_Save", QStringLiteral("保存(&S)"));
    T_Cancel = ui::namedAction(this, "T_Cancel", QStringLiteral("取消(&C)"));
    ToolBar1->addActions({T_Insert, T_Del, T_Edit, T_Save, T_Cancel});

    model_ = new OperatorModel(this);
    DB_OP = named<ui::ListGrid>(this, "DB_OP");
    DB_OP->setSourceModel(model_);
    DB_OP->setProperty(texts::kColumnNamesProperty, QStringList {QStringLiteral("DB_OPColumn1")});
    DB_OP->setColumnWidth(OperatorModel::ColName, 84);
    DB_OP->horizontalHeader()->setStretchLastSection(true);
    DB_OP->setFixedWidth(150);

    Label2 = named<QLabel>(this, "Label2");
    Label2->setText(QStringLiteral("管理员姓名:"));
    U_Name = named<QLineEdit>(this, "U_Name");
    Label4 = named<QLabel>(this, "Label4");
    Label4->setText(QStringLiteral("可操作部门:"));
    DeptList = named<QTreeWidget>(this, "DeptList");
    DeptList->setHeaderHidden(true);
    DeptList->setProperty(texts::kNoTextsProperty, true); // department names from the database
    SpeedButton1 = speedButton(this, "SpeedButton1", QStringLiteral("全选"));
    SpeedButton2 = speedButton(this, "SpeedButton2", QStringLiteral("全不选"));
    Label1 = named<QLabel>(this, "Label1");
    Label1->setText(QStringLiteral("可操作项目:"));
    C_limit = named<QListWidget>(this, "C_limit");
    // One checkable item per right. Each starts unchecked and gets its real state from
    // showOperator.
    for (const QString& item : rightItems()) {
        auto* entry = new QListWidgetItem(item, C_limit);
        entry->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        entry->setCheckState(Qt::Unchecked);
    }
    S_all = speedButton(this, "S_all", QStringLiteral("全选"));
    S_None = speedButton(this, "S_None", QStringLiteral("全不选"));
    Label3 = named<QLabel>(this, "Label3");
    Label3->setText(QStringLiteral("注意，新增管理员的密码缺省是517306，请及时更改！"));
    Label3->setStyleSheet(QStringLiteral("color: blue;"));

    // Name on top; below it the departments and the functions side by side, each with its two
    // speed buttons underneath.
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(Label2);
    nameRow->addWidget(U_Name, 1);
    // Builds one column: the caption, the list taking all spare height, and the two buttons pushed
    // left by a trailing stretch.
    auto column = [](QLabel* label, QWidget* list, QToolButton* all, QToolButton* none) {
        auto* buttons = new QHBoxLayout;
        buttons->addWidget(all);
        buttons->addWidget(none);
        buttons->addStretch();
        auto* box = new QVBoxLayout;
        box->addWidget(label);
        box->addWidget(list, 1);
        box->addLayout(buttons);
        return box;
    };
    auto* lists = new QHBoxLayout;
    // The stretch factors 2 and 3 give the department column two fifths and the rights column
    // three fifths of the spare width.
    lists->addLayout(column(Label4, DeptList, SpeedButton1, SpeedButton2), 2);
    lists->addLayout(column(Label1, C_limit, S_all, S_None), 3);
    auto* entry = new QVBoxLayout;
    entry->addLayout(nameRow);
    entry->addLayout(lists, 1);
    auto* body = new QHBoxLayout;
    body->addWidget(DB_OP);
    body->addLayout(entry, 1);
    auto* layout = new QVBoxLayout(this);
    // Set as the layout's menu bar, the toolbar sits above the list and the entry fields rather
    // than inside them.
    layout->setMenuBar(ToolBar1);
    layout->addLayout(body);
    layout->addWidget(Label3);

    connect(SpeedButton1, &QToolButton::clicked, this, [this] { setAllMarked(DeptList, true); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { setAllMarked(DeptList, false); });
    connect(S_all, &QToolButton::clicked, this, [this] { setAllChecked(C_limit, true); });
    connect(S_None, &QToolButton::clicked, this, [this] { setAllChecked(C_limit, false); });

    // The editor handles the five actions and reaches this screen only through the four callbacks
    // set below.
    editor_ = new ui::RecordEditor(this, DB_OP, {T_Insert, T_Del, T_Edit, T_Save, T_Cancel});
    editor_->setEntryWidgets({C_limit});
    editor_->showRow = [this](int row) { showOperator(row); };
    editor_->beginEntry = [this](int mode) { beginEntry(mode); };
    editor_->save = [this](int mode) { return T_SaveClick(mode); };
    editor_->deleteRow = [this](int row) { return T_DelClick(row); };
    // reject() consults this through editor_->mayClose(), so closing with an open entry is not
    // immediate.
    editor_->askBeforeClosing = true;

    // reload looks up Opid 0. When no row has that Opid, rowOf returns -1 and row 0 is shown,
    // which is the first operator.
    reload(0);
}

void TFrmop::showEvent(QShowEvent* event)
{
    // Building the tree and applying the texts happen on the first show only. Later shows keep the
    // tree and its marks as they are.
    if (!opened_) {
        opened_ = true;
        buildDeptList();
        texts::applyToScreen(this, QStringLiteral("Frmop"));
        // Shown again because the constructor's showOperator ran against an empty tree, so no
        // department marks could be set then.
        showOperator(DB_OP->currentSourceRow());
    }
    QDialog::showEvent(event);
}

void TFrmop::buildDeptList()
{
    // The full department tree is read from the database, with the logged-in operator's department
    // rights passed in the options.
    ui::buildDeptTreeGuarded(this, DeptList, dm_.db(),
                             {ui::DeptTreeKind::Full, CZY().deptRights, QString(), true});
}

// Reads the list again and shows operator `showOpid` (the first when he is not listed).
void TFrmop::reload(int showOpid)
{
    // When the read fails, a warning is shown but the model still takes whatever list operatorList
    // returned.
    DbStatus status;
    model_->setOperators(operatorList(dm_.db(), &status));
    if (!status.ok())
        ui::showWarning(this, status.message());
    // Example: if showOpid 7 sits at row 2, row 2 is shown. If 7 is no longer listed, row 0 is
    // shown instead.
    const int row = model_->rowOf(showOpid);
    editor_->showSourceRow(row >= 0 ? row : 0);
}

void TFrmop::showOperator(int row)
{
    // An out-of-range row, such as -1 or any row of an empty list, leaves the fields showing what
    // they held before.
    if (row < 0 || row >= model_->rowCount())
        return;
    const OperatorRow& shown = model_->at(row);
    U_Name->setText(shown.name);
    QString authority = shown.authority;
    // An empty stored authority is shown as right::kUsedPositions 'Y' characters, so every listed
    // right appears checked.
    if (authority.isEmpty())
        authority = QString(right::kUsedPositions, QLatin1Char('Y'));
    for (int i = 0; i < C_limit->count(); ++i) {
        // Characters past the end of the string count as not granted. Example: with "YNY", items 0
        // and 2 are checked and items 1 and 3 onwards are not.
        const bool granted = i < authority.size() && authority.at(i) == QLatin1Char('Y');
        C_limit->item(i)->setCheckState(granted ? Qt::Checked : Qt::Unchecked);
    }
    // Each department is marked when deptPermitted finds its deptid in the shown operator's
    // deptpower string.
    for (QTreeWidgetItemIterator it(DeptList); *it; ++it)
        (*it)->setCheckState(0,
                             deptPermitted(shown.deptpower, ui::deptidOf(*it)) ? Qt::Checked : Qt::Unchecked);
}

void TFrmop::beginEntry(int mode)
{
    // Only the name is cleared. The rights and department marks of the operator shown before stay
    // as the new operator's starting values.
    if (mode == ui::editmode::kAdding)
        U_Name->clear(); // marks and checks stay: a new operator starts with those shown
    U_Name->setFocus();
}

QString TFrmop::authorityFromChecks() const
{
    // Starts from right::kLength 'N' characters and sets 'Y' at each checked index. Example: with
    // items 0 and 3 checked the string starts "YNNY" and is 'N' after that. Items at index kLength
    // or above are ignored.
    QString authority(right::kLength, QLatin1Char('N'));
    for (int i = 0; i < C_limit->count() && i < right::kLength; ++i)
        if (C_limit->item(i)->checkState() == Qt::Checked)
            authority[i] = QLatin1Char('Y');
    return authority;
}

QString TFrmop::deptpowerFromMarks() const
{
    // Collects the deptid of every marked item in tree order, and deptRightsOf turns that list
    // into the stored string.
    QList<int> marked;
    for (QTreeWidgetItemIterator it(DeptList); *it; ++it)
        if ((*it)->checkState(0) == Qt::Checked)
            marked << ui::deptidOf(*it);
    return deptRightsOf(marked);
}

ui::EntrySaved TFrmop::T_SaveClick(int mode)
{
    const bool adding = mode == ui::editmode::kAdding;
    OperatorRow row;
    row.name = U_Name->text(); // stored as it is, even empty or another operator's name
    row.authority = authorityFromChecks();
    row.deptpower = deptpowerFromMarks();
    DbStatus status;
    if (adding) {
        // Only a new operator gets a password: the default one, scrambled. insertOperator writes
        // the new Opid back into row.Opid.
        row.pwd = scramblePassword(kDefaultOperatorPassword);
        status = insertOperator(dm_.db(), row, &row.Opid);
    } else {
        // An edit targets the operator of the currently selected source row.
        row.Opid = model_->at(DB_OP->currentSourceRow()).Opid;
        status = updateOperator(dm_.db(), row);
    }
    // On a failed write the editor's refuse result is returned, and the list is neither reloaded
    // nor logged.
    if (!status.ok())
        return editor_->refuse(status);

    // Saving the logged-in operator rereads his stored row into CZY(): name, unscrambled password,
    // rights cut to right::kLength characters, and department rights. The signal is emitted only
    // when that row is found again.
    if (CZY().loggedIn && row.Opid == CZY().Opid) {
        if (const auto stored = findOperatorById(dm_.db(), row.Opid)) {
            TCZY& record = CZY();
            record.name = stored->name;
            record.password = unscramblePassword(stored->pwd);
            record.rights = stored->authority.left(right::kLength);
            record.setDeptRights(stored->deptpower);
            emit loggedInOperatorChanged();
        }
    }

    // Rereads the list and reselects the saved operator. For an insert this is the Opid that
    // insertOperator returned.
    reload(row.Opid);
    // An add is logged. An edit is not.
    if (adding)
        writeOperationLog(texts::resource(QStringLiteral("WriteOPLog4"), QStringLiteral("增加管理员 ")) +
                          row.name);
    return ui::EntrySaved::Yes;
}

bool TFrmop::T_DelClick(int row)
{
    const OperatorRow chosen = model_->at(row);
    // The logged-in operator is refused before any confirmation is asked.
    if (CZY().loggedIn && chosen.Opid == CZY().Opid) {
        ui::showWarning(
            this, texts::resource(QStringLiteral("DelOpSelf"), QStringLiteral("管理员不能删除自己的资料！")));
        return false;
    }
    if (!ui::confirm(this,
                     texts::resource(QStringLiteral("DeleteOP"), QStringLiteral(" 确定要删除该管理员吗？"))))
        return false;
    // On a failed delete a warning is shown and nothing is logged or reloaded.
    if (DbStatus status = deleteOperator(dm_.db(), chosen.Opid); !status.ok()) {
        ui::showWarning(this, status.message());
        return false;
    }
    writeOperationLog(texts::resource(QStringLiteral("WriteOPLog3"), QStringLiteral("删除管理员 ")) +
                      chosen.name);
    // The row after the deleted one, else the one before.
    const int next = row + 1 < model_->rowCount() ? model_->at(row + 1).Opid
        : row > 0                                 ? model_->at(row - 1).Opid
                                                  : 0;
    // The neighbour is taken from the model before the reload, while it still holds the deleted
    // row. Example: with rows A, B, C, deleting B (row 1) shows C and deleting C (row 2) shows B.
    // Deleting a lone row passes 0, which falls back to row 0.
    reload(next);
    return true;
}

// Closing the screen (close box, Escape) with an entry open asks whether to save it first.
void TFrmop::reject()
{
    // The dialog closes only when the editor allows it. Otherwise the screen stays open.
    if (editor_->mayClose())
        QDialog::reject();
}

} // namespace kelvork::operators
