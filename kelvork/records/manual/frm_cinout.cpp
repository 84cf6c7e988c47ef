/*
 * Builds the group punch screen and runs it: choosing a department node fills the employee grid,
 * the rows selected there plus the chosen type, date and time make one GroupPunch, and S_OK hands
 * it to addGroupPunches. While that write runs, `running_` is true, the controls are disabled and
 * the progress callback lets window messages through; closeEvent, reject, DeptListClick and
 * S_OKClick all refuse to act in that state. The language texts and the punch-type list are
 * applied once, at the first show.
 */
#include "frm_cinout.h"

#include "apply_texts.h"
#include "cinout_store.h"
#include "dept_tree_widgets.h"
#include "employee_pick_model.h"
#include "list_grid.h"
#include "message_box.h"
#include "named_widgets.h"
#include "punch_types.h"
#include "rights.h"
#include "texts.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTimeEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kelvork::group_punches {

namespace {

using ui::named;
using ui::namedLabel;

} // namespace

TFrmCinout::TFrmCinout(Database& db, QWidget* parent)
    : QDialog(parent)
    , db_(db)
{
    setObjectName(QStringLiteral("FrmCinout"));
    setWindowTitle(QStringLiteral("集体签到/签退处理"));

    Label1 = namedLabel(this, "Label1", QStringLiteral("部门:"));
    DeptList = named<QTreeWidget>(this, "DeptList");
    DeptList->setHeaderHidden(true);
    DeptList->setRootIsDecorated(false);
    DeptList->setProperty(texts::kNoTextsProperty, true);

    Label2 = namedLabel(this, "Label2", QStringLiteral("员工列表:"));
    model_ = new EmployeePickModel(this);
    dxDBGrid = named<ui::ListGrid>(this, "dxDBGrid");
    dxDBGrid->setSourceModel(model_);
    // Header clicks sort by useridOrderKey rather than the shown text, so "9" comes before "10" in
    // the number column.
    dxDBGrid->setSortRole(EmployeePickModel::SortRole);
    // Extended selection lets Ctrl and Shift pick several employees, as the hint text tells the
    // operator.
    dxDBGrid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    dxDBGrid->verticalHeader()->hide();
    // Compact rows on one line each: many employees in view at once.
    dxDBGrid->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    dxDBGrid->setWordWrap(false);
    dxDBGrid->horizontalHeader()->setStretchLastSection(true); // long names use the free width
    dxDBGrid->setColumnWidth(EmployeePickModel::ColUserid, 68);
    dxDBGrid->setColumnWidth(EmployeePickModel::ColName, 76);
    C_Selall = named<QCheckBox>(this, "C_Selall");
    C_Selall->setText(QStringLiteral("全选"));

    Image1 = named<QLabel>(this, "Image1");
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    // clang-format off
    L_Hint = namedLabel(this, "L_Hint", QStringLiteral("   当某一部门部分或全体员工因故没有\n签到/签退，可使用本模块对选择的员工\n进行集体补签出勤记录。\n\n   选择某些员工时可以配合Ctrl键在员\n工列表中分别选取需要的员工；\n\n补签的记录可以在“记录修改日志”模块\n进行查询！"));
    // clang-format on
    L_Hint->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label3 = namedLabel(this, "Label3", QStringLiteral("考勤状态:"));
    U_type = named<QComboBox>(this, "U_type");
    U_type->setProperty(texts::kNoTextsProperty, true); // its entries come from key UType
    Label4 = namedLabel(this, "Label4", QStringLiteral("考勤时间:"));
    U_date = named<QDateEdit>(this, "U_date");
    U_date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    U_date->setCalendarPopup(true);
    // The screen starts on today at 08:00:00 until the operator changes date or time.
    U_date->setDate(QDate::currentDate());
    U_date->setMinimumWidth(U_date->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00")) + 48);
    U_time = named<QTimeEdit>(this, "U_time");
    U_time->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    U_time->setTime(QTime(8, 0, 0));
    S_OK = named<QPushButton>(this, "S_OK");
    S_OK->setText(QStringLiteral("确定(&O)"));
    S_Exit = named<QPushButton>(this, "S_Exit");
    S_Exit->setText(QStringLiteral("取消(&C)"));
    Process = named<QProgressBar>(this, "Process");
    Process->setValue(0);

    auto* deptSide = new QVBoxLayout;
    deptSide->addWidget(Label1);
    deptSide->addWidget(DeptList, 1);
    auto* listSide = new QVBoxLayout;
    listSide->addWidget(Label2);
    listSide->addWidget(dxDBGrid, 1);
    listSide->addWidget(C_Selall);
    auto* hint = new QHBoxLayout;
    hint->addWidget(Image1, 0, Qt::AlignTop);
    hint->addWidget(L_Hint, 1);
    auto* entry = new QGridLayout;
    entry->addWidget(Label3, 0, 0);
    entry->addWidget(U_type, 0, 1, 1, 2);
    entry->addWidget(Label4, 1, 0);
    entry->addWidget(U_date, 1, 1);
    entry->addWidget(U_time, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(S_OK);
    buttons->addWidget(S_Exit);
    auto* punchSide = new QVBoxLayout;
    punchSide->addLayout(hint);
    punchSide->addStretch(1);
    punchSide->addLayout(entry);
    punchSide->addSpacing(12);
    punchSide->addLayout(buttons);
    auto* columns = new QHBoxLayout;
    columns->addLayout(deptSide, 3);
    columns->addLayout(listSide, 3);
    columns->addLayout(punchSide, 4);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addWidget(Process);
    setFixedSize(760, 440);

    connect(C_Selall, &QCheckBox::toggled, this, &TFrmCinout::C_SelallClick);
    connect(S_OK, &QPushButton::clicked, this, &TFrmCinout::S_OKClick);
    // S_Exit goes through the overridden reject, so it is refused while the punches are being
    // written.
    connect(S_Exit, &QPushButton::clicked, this, &QDialog::reject);

    // The tree without a chosen node: the list stays empty until a department is clicked.
    DeptList->blockSignals(true);
    // The tree is built with its signals blocked, and no node is current afterwards, so building
    // it neither loads a list nor leaves a node chosen.
    ui::buildDeptTreeGuarded(this, DeptList, db_,
                             {ui::DeptTreeKind::Permitted, operators::CZY().deptRights, {}, false});
    DeptList->setCurrentItem(nullptr);
    DeptList->blockSignals(false);
    // Connected only after the tree is built, so the first list load comes from the operator's own
    // choice of a department.
    connect(DeptList, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* node) { DeptListClick(node); });
}

void TFrmCinout::showEvent(QShowEvent* event)
{
    if (!textsApplied_) {
        texts::applyToScreen(this, QStringLiteral("FrmCinout"));
        // The entries are rebuilt from manualPunchTypeNames so that each index lines up with the
        // code punchTypeCodeAt gives for it.
        U_type->clear();
        U_type->addItems(records::manualPunchTypeNames()); // the forgotten punch's list too
        U_type->setCurrentIndex(0);
        textsApplied_ = true;
    }
    QDialog::showEvent(event);
}

void TFrmCinout::closeEvent(QCloseEvent* event)
{
    // The progress callback lets window messages through mid-write, so a close request can arrive
    // then; ignoring it keeps the screen open until the transaction has ended.
    if (running_) { // the punches are being written
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TFrmCinout::reject()
{
    if (!running_)
        QDialog::reject();
}

void TFrmCinout::DeptListClick(QTreeWidgetItem* node)
{
    // A null node comes from the tree losing its current item; clicks that arrive through the
    // message pumping during a write are ignored too.
    if (node == nullptr || running_)
        return;
    const QString permitted = operators::CZY().deptList;
    std::vector<PickEmployee> rows;
    const DbStatus st = readDeptEmployees(
        db_, withinPermitted(ui::deptFilter(node, permitted), ui::deptListNumbers(permitted)), rows);
    // On failure the warning is shown and the grid is still reset with the returned rows, which
    // are empty then.
    if (!st.ok())
        ui::showWarning(this, st.message());
    model_->setRows(std::move(rows));
    // Unchecking emits toggled, which clears the selection, so nothing is chosen in a freshly
    // loaded list.
    C_Selall->setChecked(false);
}

void TFrmCinout::C_SelallClick(bool checked)
{
    if (checked)
        dxDBGrid->selectAll();
    else
        dxDBGrid->clearSelection();
}

void TFrmCinout::S_OKClick()
{
    // S_OK is disabled during a write, but this guard also stops a click that slips in through
    // processEvents.
    if (running_)
        return;
    // The employees chosen now: what happens on the screen meanwhile does not change the group.
    QStringList userids;
    // The selected rows are mapped to model rows and their numbers copied now, so re-sorting or
    // reloading the grid later cannot change the group.
    for (int row : dxDBGrid->selectedSourceRows())
        userids << model_->rows()[static_cast<std::size_t>(row)].Userid;
    // With nothing selected the click does nothing and no question is asked.
    if (userids.isEmpty())
        return;
    if (!ui::confirm(this,
                     texts::resource(QStringLiteral("AddRecord"),
                                     QStringLiteral("确定要对选中的员工补签出勤记录吗？"))))
        return;

    // For example 2024-03-05 and 08:00:00 give "2024-03-05 08:00:00", the stored Checktime form.
    const GroupPunch punch {
        U_date->date().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') +
            U_time->time().toString(QStringLiteral("HH:mm:ss")),
        punchTypeCodeAt(U_type->currentIndex()),
        texts::resource(QStringLiteral("RecordEditWhys4"), QStringLiteral("集体签到/签退处理")),
        operators::CZY().name};
    running_ = true;
    for (QWidget* w : std::initializer_list<QWidget*> {S_OK, S_Exit, DeptList, dxDBGrid, C_Selall})
        w->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The callback runs before each employee with positions 0 to n-1 and sets position+1, so the
    // bar reaches n as the last employee is written.
    Process->setRange(0, static_cast<int>(userids.size()));
    Process->setValue(0);
    const GroupPunchResult result = addGroupPunches(db_, userids, punch, [this](int position) {
        Process->setValue(position + 1);
        // Pumping messages keeps the window repainting and the bar moving; it is why `running_`
        // and the disabled widgets guard every entry point.
        QApplication::processEvents();
    });
    QApplication::restoreOverrideCursor();
    for (QWidget* w : std::initializer_list<QWidget*> {S_OK, S_Exit, DeptList, dxDBGrid, C_Selall})
        w->setEnabled(true);
    running_ = false;
    // Only a failure produces a message; on success the screen stays as it is, ready for another
    // punch.
    if (!result.status.ok())
        ui::showWarning(this, result.status.message());
}

} // namespace kelvork::group_punches
