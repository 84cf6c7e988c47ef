/*
 * Runs the employee-scheduling screen. The department tree and the search box choose which
 * employees DB_User lists, and that choice is recorded in the caller's UclassListMemory so the
 * next opening shows the same list. For the current employee and the SDate…EDate range, showPlan
 * fills the grid with one row per date from plannedDays. T_Arrange opens FrmSelClass with the
 * current employee as template, and T_Shift opens the shift-setting screen and reloads the periods
 * after it. T_Set switches into an editing mode that locks the range, tree and list. The grid then
 * becomes a temporary plan built with T_add, T_Del and T_Clear, which T_Save writes for the
 * employees selected when editing began and T_Cancel drops. The range is saved to selinfo when the
 * dialog closes and read back from it when it opens.
 */
#include "frm_uclass.h"

#include "apply_texts.h"
#include "cycle_grid_model.h"
#include "dept_tree_widgets.h"
#include "frm_appadd.h"
#include "frm_class.h"
#include "frm_sel_class.h"
#include "list_grid.h"
#include "message_box.h"
#include "named_widgets.h"
#include "period_model.h"
#include "period_store.h"
#include "plan_source.h"
#include "rights.h"
#include "sys_config.h"
#include "texts.h"
#include "uclass_model.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace kelvork::uclass {

namespace {

using ui::named;
using ui::namedLabel;

// Used for the date editors and for the dates shown in the confirmation questions.
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

// "mm-dd " and the weekday as the language file names it.
QString dateLabel(const QDate& date)
{
    // Both arrays start at Sunday, matching the index computed below.
    static const char* const keys[] = {"ViewDate3", "ViewDate4", "ViewDate5", "ViewDate6",
                                       "ViewDate7", "ViewDate8", "ViewDate9"};
    static const char* const defaults[] = {"星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"};
    // dayOfWeek runs from 1 for Monday to 7 for Sunday, so % 7 maps Sunday to 0 and leaves Monday
    // through Saturday at 1 to 6. Example: a Sunday gives 7 % 7 = 0, so key ViewDate3 and default
    // 星期日.
    const int weekday = date.dayOfWeek() % 7; // Sunday first
    return date.toString(QStringLiteral("MM-dd ")) +
        texts::resource(QString::fromLatin1(keys[weekday]), QString::fromUtf8(defaults[weekday]));
}

// `text` with its "%s" replaced by `first` and then `second`.
QString withDates(QString text, const QString& first, const QString& second)
{
    // Each "%s" is looked for again after the first is replaced. Example: "从 %s 到 %s" with A and B
    // gives "从 A 到 B". Text with no "%s" comes back unchanged, and any "%s" after the second stays
    // as it is.
    const qsizetype a = text.indexOf(QStringLiteral("%s"));
    if (a >= 0)
        text.replace(a, 2, first);
    const qsizetype b = text.indexOf(QStringLiteral("%s"));
    if (b >= 0)
        text.replace(b, 2, second);
    return text;
}

} // namespace

// memory_ belongs to the caller. DeptListChange and T_SelClick write to it, and the constructor
// uses it to rebuild the list that was shown last time.
TFrmUclass::TFrmUclass(Database& db, UclassListMemory& memory, int classShiftType, QWidget* parent)
    : QDialog(parent)
    , db_(db)
    , memory_(memory)
    , classShiftType_(classShiftType)
{
    setObjectName(QStringLiteral("FrmUclass"));
    setWindowTitle(QStringLiteral("员工排班"));
    resize(1340, 800);

    ToolBar1 = named<QToolBar>(this, "ToolBar1");
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    T_All = ui::namedAction(this, "T_All", QStringLiteral("全选(&A)"));
    T_None = ui::namedAction(this, "T_None", QStringLiteral("全消(&X)"));
    T_Arrange = ui::namedAction(this, "T_Arrange", QStringLiteral("排班(&P)"));
    T_Shift = ui::namedAction(this, "T_Shift", QStringLiteral("班次(&B)"));
    ToolBar1->addActions({T_All, T_None, T_Arrange, T_Shift});

    DeptList = named<QTreeWidget>(this, "DeptList");
    DeptList->setHeaderHidden(true);
    DeptList->setProperty(texts::kNoTextsProperty, true);
    Label1 = namedLabel(this, "Label1", QStringLiteral("输入员工信息进行模糊查询"));
    U_Sel = named<QLineEdit>(this, "U_Sel");
    T_Sel = named<QToolButton>(this, "T_Sel");
    T_Sel->setText(QStringLiteral("查询"));

    model_ = new UclassModel(this);
    DB_User = named<ui::ListGrid>(this, "DB_User");
    DB_User->setSourceModel(model_);
    // Sorting uses the model's SortRole rather than the displayed text.
    DB_User->setSortRole(UclassModel::SortRole);
    DB_User->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The array is sized by ColumnCount; it gives one width per list column.
    const int widths[UclassModel::ColumnCount] = {70, 120, 140, 110};
    for (int c = 0; c < UclassModel::ColumnCount; ++c)
        DB_User->setColumnWidth(c, widths[c]);
    DB_User->setListName(QStringLiteral("UserClass"));

    GroupBox1 = named<QGroupBox>(this, "GroupBox1");
    GroupBox1->setTitle(QStringLiteral("选择日期范围，查看员工排班情况或进行临时排班"));
    Label2 = namedLabel(GroupBox1, "Label2", QStringLiteral("从"));
    SDate = named<QDateEdit>(GroupBox1, "SDate");
    Label3 = namedLabel(GroupBox1, "Label3", QStringLiteral("到"));
    EDate = named<QDateEdit>(GroupBox1, "EDate");
    for (QDateEdit* d : {SDate, EDate}) {
        d->setDisplayFormat(kDateFormat);
        d->setCalendarPopup(true);
    }
    ToolBar2 = named<QToolBar>(this, "ToolBar2");
    ToolBar2->setToolButtonStyle(Qt::ToolButtonTextOnly);
    T_Set = ui::namedAction(this, "T_Set", QStringLiteral("临时排班(&L)"));
    T_Delete = ui::namedAction(this, "T_Delete", QStringLiteral("撤消临时班(&G)"));
    T_add = ui::namedAction(this, "T_add", QStringLiteral("增加(&A)"));
    T_Del = ui::namedAction(this, "T_Del", QStringLiteral("删除(&D)"));
    T_Clear = ui::namedAction(this, "T_Clear", QStringLiteral("清除(&C)"));
    T_Save = ui::namedAction(this, "T_Save", QStringLiteral("保存(&S)"));
    T_Cancel = ui::namedAction(this, "T_Cancel", QStringLiteral("取消(&C)"));
    ToolBar2->addActions({T_Set, T_Delete, T_add, T_Del, T_Clear, T_Save, T_Cancel});

    periods_ = new shifts::PeriodModel(this);
    periods_->setPeriods(shifts::periodList(db_));
    grid_ = new shifts::CycleGridModel(*periods_, this);
    B_List = named<QTableView>(this, "B_List");
    B_List->setModel(grid_);
    B_List->setProperty(texts::kNoTextsProperty, true); // headers of the cycle grid's own keys
    B_List->setEditTriggers(QAbstractItemView::NoEditTriggers);
    B_List->setSelectionMode(QAbstractItemView::SingleSelection);
    B_List->verticalHeader()->hide();
    // Compact rows: a month of dates fits on the screen.
    B_List->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    DB_User->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    for (int c = 0; c < shifts::CycleGridModel::ColumnCount; ++c)
        B_List->setColumnWidth(c, 100);

    auto* search = new QHBoxLayout;
    search->addWidget(Label1);
    search->addWidget(U_Sel, 1);
    search->addWidget(T_Sel);
    auto* dates = new QHBoxLayout(GroupBox1);
    dates->addWidget(Label2);
    dates->addWidget(SDate);
    dates->addWidget(Label3);
    dates->addWidget(EDate);
    dates->addStretch(1);
    auto* listSide = new QWidget(this);
    auto* listLayout = new QVBoxLayout(listSide);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->addLayout(search);
    listLayout->addWidget(DB_User, 1);
    auto* planSide = new QWidget(this);
    auto* planLayout = new QVBoxLayout(planSide);
    planLayout->setContentsMargins(0, 0, 0, 0);
    planLayout->addWidget(GroupBox1);
    planLayout->addWidget(ToolBar2);
    planLayout->addWidget(B_List, 1);
    auto* splitter = new QSplitter(this);
    splitter->addWidget(DeptList);
    splitter->addWidget(listSide);
    splitter->addWidget(planSide);
    splitter->setSizes({230, 480, 600});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ToolBar1);
    layout->addWidget(splitter, 1);

    connect(DeptList, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* node) { DeptListChange(node); });
    connect(T_Sel, &QToolButton::clicked, this, &TFrmUclass::T_SelClick);
    connect(U_Sel, &QLineEdit::returnPressed, this, &TFrmUclass::T_SelClick);
    // Moving to another employee redraws the grid for that employee.
    connect(DB_User->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { showPlan(); });
    connect(T_All, &QAction::triggered, DB_User, &QTableView::selectAll);
    connect(T_None, &QAction::triggered, DB_User, &QTableView::clearSelection);
    connect(T_Arrange, &QAction::triggered, this, &TFrmUclass::T_ArrangeClick);
    connect(T_Shift, &QAction::triggered, this, &TFrmUclass::T_ShiftClick);
    connect(T_Set, &QAction::triggered, this, &TFrmUclass::T_SetClick);
    connect(T_Delete, &QAction::triggered, this, &TFrmUclass::T_DeleteClick);
    connect(T_add, &QAction::triggered, this, &TFrmUclass::T_addClick);
    connect(T_Del, &QAction::triggered, this, &TFrmUclass::T_DelClick);
    // A cell holding a period shows the period's settings as the grid's hint.
    connect(B_List->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& cell) {
        const shifts::TimePeriod* p =
            cell.isValid() ? periods_->find(grid_->timeidAt(cell.row(), cell.column())) : nullptr;
        B_List->setToolTip(p ? shifts::periodHint(*p) : QString());
    });
    // Clears every placement in the grid; setEditing keeps this action enabled only while a
    // temporary plan is being edited.
    connect(T_Clear, &QAction::triggered, grid_, &shifts::CycleGridModel::clearAll);
    connect(T_Save, &QAction::triggered, this, &TFrmUclass::T_SaveClick);
    connect(T_Cancel, &QAction::triggered, this, &TFrmUclass::T_CancelClick);

    // Opening: the tree (without choosing a node), the list it had last time, the remembered range.
    const operators::TCZY& czy = operators::CZY();
    // Signals are blocked while the tree is built, so no node change reaches DeptListChange and
    // the remembered list is not replaced by the first node.
    DeptList->blockSignals(true);
    ui::buildDeptTreeGuarded(this, DeptList, db_, {ui::DeptTreeKind::Permitted, czy.deptRights, {}, false});
    DeptList->setCurrentItem(nullptr);
    DeptList->blockSignals(false);
    // A range stored by done at the last close is used; a date not stored falls back to today.
    SDate->setDate(config::selinfo().fromDate.isValid() ? config::selinfo().fromDate : QDate::currentDate());
    EDate->setDate(config::selinfo().endDate.isValid() ? config::selinfo().endDate : QDate::currentDate());
    // Connected only after both dates are set, so the two setDate calls do not run dateChange
    // before the list is loaded. dateChange is called once, explicitly, at the end.
    connect(SDate, &QDateEdit::dateChanged, this, &TFrmUclass::dateChange);
    connect(EDate, &QDateEdit::dateChanged, this, &TFrmUclass::dateChange);
    // Sets the starting state of the toolbar actions and inputs for the non-editing mode.
    setEditing(false);
    reloadList();
    dateChange();
}

TFrmUclass::~TFrmUclass() = default;

void TFrmUclass::showEvent(QShowEvent* event)
{
    if (!textsApplied_) {
        texts::applyToScreen(this, QStringLiteral("FrmUclass"));
        U_Sel->setToolTip(texts::lookup(QStringLiteral("FrmUclass"), QStringLiteral("U_sel.Hint"),
                                        QStringLiteral("在此输入员工编号，姓名，电话，职务进行查找")));
        T_Sel->setToolTip(texts::lookup(QStringLiteral("FrmUclass"), QStringLiteral("T_sel.Hint"), QStringLiteral("查询")));
        textsApplied_ = true;
    }
    QDialog::showEvent(event);
}

// Overriding done stores the range however the dialog closes, since accept and reject both end
// here.
void TFrmUclass::done(int result)
{
    config::selinfo().fromDate = SDate->date();
    config::selinfo().endDate = EDate->date();
    QDialog::done(result);
}

void TFrmUclass::DeptListChange(QTreeWidgetItem* node)
{
    // Ignored without a node, while a plan is being edited, or when the operator has no permitted
    // departments.
    if (node == nullptr || editing_ || ui::deptListNumbers(operators::CZY().deptList).isEmpty())
        return;
    memory_.kind = UclassListMemory::Kind::Department;
    memory_.deptid = ui::deptidOf(node);
    // The root flag makes reloadList read every permitted department instead of this node's own
    // id.
    memory_.root = ui::isRootNode(node);
    reloadList();
}

// Records a search as the list kind, so reopening the screen repeats the same search.
void TFrmUclass::T_SelClick()
{
    if (editing_)
        return;
    memory_.kind = UclassListMemory::Kind::Search;
    memory_.text = U_Sel->text();
    reloadList();
}

void TFrmUclass::reloadList()
{
    // The current employee's Userid is kept so the same person stays current after the reload when
    // still listed.
    const QString current = DB_User->currentSourceRow() >= 0
        ? model_->rows()[static_cast<std::size_t>(DB_User->currentSourceRow())].Userid
        : QString();
    const QList<int> permitted = ui::deptListNumbers(operators::CZY().deptList);
    const QString today = QDate::currentDate().toString(kDateFormat);
    std::vector<UclassEmployee> rows;
    DbStatus st;
    switch (memory_.kind) {
    // No list chosen yet: the list stays empty.
    case UclassListMemory::Kind::Nobody:
        break;
    case UclassListMemory::Kind::Department:
        // The root stands for everything the operator may see; a department below it for itself
        // alone, without the departments below it.
        st = readUclassEmployees(db_, memory_.root ? permitted : QList<int> {memory_.deptid}, today, rows);
        break;
    case UclassListMemory::Kind::Search:
        st = searchUclassEmployees(db_, memory_.text, permitted, today, rows);
        break;
    }
    // The model is refilled even after a failed read, with whatever the read left in rows.
    if (!st.ok())
        ui::showWarning(this, st.message());
    model_->setRows(std::move(rows));
    // rowOf gives a negative value when the former current employee is no longer listed, and the
    // first row is chosen instead.
    const int row = model_->rowOf(current);
    if (model_->rowCount() > 0)
        DB_User->setCurrentSourceRow(row >= 0 ? row : 0);
    else
        showPlan();
}

// Reports a reversed range to the user; equal dates count as valid, giving one day.
bool TFrmUclass::rangeValid()
{
    if (EDate->date() >= SDate->date())
        return true;
    ui::showWarning(this, texts::resource(QStringLiteral("DateRangeError"), QStringLiteral("截止日期不能早于开始日期！")));
    return false;
}

void TFrmUclass::dateChange()
{
    if (EDate->date() < SDate->date())
        return; // the grid keeps the last valid range
    QStringList labels;
    int widest = 0;
    // One label per date, both ends included; SDate to EDate two days later gives three rows.
    for (QDate d = SDate->date(); d <= EDate->date(); d = d.addDays(1)) {
        labels << dateLabel(d);
        widest = std::max(widest, B_List->fontMetrics().horizontalAdvance(labels.back()));
    }
    grid_->setDayLabels(labels);
    // The first column is at least 100 pixels, or the widest label plus 16.
    B_List->setColumnWidth(0, std::max(100, widest + 16)); // long weekday names stay whole
    showPlan();
}

void TFrmUclass::showPlan()
{
    // While editing, the grid holds the unsaved plan, so it is not replaced. A reversed range
    // leaves the grid as it was.
    if (editing_ || EDate->date() < SDate->date())
        return;
    // Cleared before the row check, so with no current employee the grid stays empty.
    grid_->clearAll();
    const int row = DB_User->currentSourceRow();
    if (row < 0)
        return;
    // The wait cursor is restored after the read whether it failed or not, and before any warning
    // is shown.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::vector<PlannedDay> days;
    const DbStatus st =
        plannedDays(db_, model_->rows()[static_cast<std::size_t>(row)].Userid, SDate->date(), EDate->date(), days);
    std::vector<shifts::CyclePlacement> placements;
    // Row d of the grid is SDate plus d days. Each nonzero Timeid of that day becomes a placement,
    // and a 0 leaves its place empty. Example: days[2] = {5, 0, 7, 0} gives placements (2, 5) and
    // (2, 7).
    for (std::size_t d = 0; d < days.size(); ++d)
        for (int timeid : days[d])
            if (timeid != 0)
                placements.push_back({static_cast<int>(d), timeid});
    grid_->setPlacements(placements);
    QApplication::restoreOverrideCursor();
    if (!st.ok())
        ui::showWarning(this, st.message());
}

// Userids of every selected row, in the order selectedSourceRows returns them.
QStringList TFrmUclass::chosenUserids() const
{
    QStringList ids;
    for (int row : DB_User->selectedSourceRows())
        ids << model_->rows()[static_cast<std::size_t>(row)].Userid;
    return ids;
}

void TFrmUclass::T_ArrangeClick()
{
    const QList<int> rows = DB_User->selectedSourceRows();
    const int current = DB_User->currentSourceRow();
    // There must be both a selection and a current row, because the current row's employee is
    // passed as the template.
    if (rows.isEmpty() || model_->rowCount() == 0 || current < 0) {
        ui::showWarning(this, texts::resource(QStringLiteral("NoSelectUser1"),
                                              QStringLiteral("尚未选择员工，请首先选择要进行排班的员工！")));
        return;
    }
    std::vector<ChosenEmployee> chosen;
    for (int row : rows) {
        const UclassEmployee& e = model_->rows()[static_cast<std::size_t>(row)];
        chosen.push_back({e.Userid, e.Name});
    }
    TFrmSelClass dialog(db_, model_->rows()[static_cast<std::size_t>(current)].Userid, std::move(chosen), this);
    dialog.exec();
    // Assignments added or deleted in the dialog are stored even when it was cancelled.
    reloadList();
    showPlan();
}

void TFrmUclass::T_ShiftClick()
{
    // The shift screen opens only for an operator holding kShifts.
    if (!operators::hasRight(operators::right::kShifts)) {
        ui::showWarning(this, texts::resource(QStringLiteral("NoRight"),
                                              QStringLiteral("您没有该功能的使用权限，请与管理员联系！")));
        return;
    }
    {
        shifts::TFrmClass screen(db_, classShiftType_, this);
        screen.exec();
    }
    // Periods may have changed in the shift screen; the model is refilled and the grid told, so
    // its cells name the periods as stored now.
    periods_->setPeriods(shifts::periodList(db_));
    grid_->periodsChanged();
    reloadList();
}

// Locking the range, tree, list, search and upper toolbar keeps the employees and dates fixed
// while a temporary plan is edited, since T_SaveClick reads SDate and editingFor_.
void TFrmUclass::setEditing(bool on)
{
    editing_ = on;
    for (QAction* a : {T_Set, T_Delete})
        a->setEnabled(!on);
    for (QAction* a : {T_add, T_Del, T_Clear, T_Save, T_Cancel})
        a->setEnabled(on);
    for (QWidget* w : std::initializer_list<QWidget*> {SDate, EDate, DeptList, DB_User, ToolBar1, U_Sel, T_Sel})
        w->setEnabled(!on);
}

void TFrmUclass::T_SetClick()
{
    if (editing_)
        return;
    if (DB_User->selectedSourceRows().isEmpty() || model_->rowCount() == 0) {
        ui::showWarning(this, texts::resource(QStringLiteral("NoSelectUser2"),
                                              QStringLiteral("尚未选择员工，请首先选择要进行临时排班的员工！")));
        return;
    }
    // A range whose end is before its start would leave the old grid, and a save would copy it
    // to the wrong dates.
    if (!rangeValid())
        return;
    // The question shows the range with the first "%s" as the start date and the second as the end
    // date.
    const QString question = withDates(
        texts::resource(QStringLiteral("TempSchedule"), QStringLiteral("确定对选择的员工从 %s 到 %s  \\r\\n期间进行临时排班吗？")),
        SDate->date().toString(kDateFormat), EDate->date().toString(kDateFormat));
    if (!ui::confirm(this, question))
        return;
    // The selected employees are fixed here; T_SaveClick writes to these ids, not to the selection
    // at save time.
    editingFor_ = chosenUserids();
    setEditing(true);
}

void TFrmUclass::T_addClick()
{
    if (!editing_)
        return;
    // The dialog is given the grid itself and writes its placements straight into it. The period
    // list is read fresh from the database for it.
    TFrmappadd dialog(shifts::periodList(db_), *grid_, this);
    dialog.exec();
}

void TFrmUclass::T_DelClick()
{
    const QModelIndex cell = B_List->currentIndex();
    // Only cells in the period columns, from ColFirstPeriod on, are cleared; columns before that
    // hold no period.
    if (editing_ && cell.isValid() && cell.column() >= shifts::CycleGridModel::ColFirstPeriod)
        grid_->clearPlace(cell.row(), cell.column());
}

void TFrmUclass::T_SaveClick()
{
    if (!editing_ || editingFor_.isEmpty())
        return;
    // One PlanDay per grid row, with four places read from the four columns that start at
    // ColFirstPeriod. Only SDate is passed, so row d is saved as SDate plus d days; three rows
    // from SDate are saved as SDate, SDate+1 and SDate+2.
    std::vector<PlanDay> days(static_cast<std::size_t>(grid_->dayCount()));
    for (int d = 0; d < grid_->dayCount(); ++d)
        for (int place = 0; place < 4; ++place)
            days[static_cast<std::size_t>(d)][static_cast<std::size_t>(place)] =
                grid_->timeidAt(d, shifts::CycleGridModel::ColFirstPeriod + place);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const DbStatus st = saveTempPlan(db_, editingFor_, SDate->date(), days);
    QApplication::restoreOverrideCursor();
    if (!st.ok()) {
        ui::showWarning(this, st.message()); // nothing stored; the plan stays open for another try
        return;
    }
    // Editing ends only after a successful save; showPlan then reads back the stored plan for the
    // current employee.
    setEditing(false);
    showPlan();
}

// Drops the edited grid by leaving editing mode and reading the stored plan again.
void TFrmUclass::T_CancelClick()
{
    if (!editing_)
        return;
    setEditing(false);
    showPlan();
}

void TFrmUclass::T_DeleteClick()
{
    // The ids are taken before the checks; while editing, or with no selection or a reversed
    // range, nothing is asked or deleted.
    const QStringList ids = chosenUserids();
    if (editing_ || ids.isEmpty() || !rangeValid())
        return;
    const QString question = withDates(
        texts::resource(QStringLiteral("DeleteTempSchedule"),
                        QStringLiteral("确定要取消选择的员工从 %s 到 %s  \\r\\n期间的临时排班吗？")),
        SDate->date().toString(kDateFormat), EDate->date().toString(kDateFormat));
    if (!ui::confirm(this, question))
        return;
    // Removes the temporary plans of the selected employees over SDate…EDate. The grid is redrawn
    // afterwards whether or not this failed.
    if (const DbStatus st = deleteTempPlans(db_, ids, SDate->date(), EDate->date()); !st.ok())
        ui::showWarning(this, st.message());
    showPlan();
}

} // namespace kelvork::uclass
