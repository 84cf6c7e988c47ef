/*
 * Runs the leave dialog. A department picker fills the employee list, and a kind list holds the
 * business-trip entry followed by each leave class. A RecordEditor drives add, edit, save and
 * delete on the grid DB_Free, whose rows live in a LeaveModel. New and edit go through this
 * class's own handlers, which first fix the employee and kind, while save and delete are hooked
 * into the editor as callbacks. Nothing is listed until the first search sets searched_; after
 * that a save reloads with the same span and employee filters, and a delete edits the model's rows
 * directly.
 */
#include "frm_free.h"

#include "apply_texts.h"
#include "dept_tree_widgets.h"
#include "frm_preview.h"
#include "leave_model.h"
#include "leave_report.h"
#include "leave_store.h"
#include "list_grid.h"
#include "message_box.h"
#include "named_widgets.h"
#include "operation_log.h"
#include "report_document.h"
#include "rights.h"
#include "row_source.h"
#include "texts.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimeEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace kelvork::leaves {

namespace {

using ui::named;
using ui::namedLabel;

// Both formats show the edits and build the span strings: rangeStart and rangeEnd join date and
// time with a space, e.g. 2004-01-31 08:00:00, and T_EditClick parses stored times with the same
// layout.
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
const QString kTimeFormat = QStringLiteral("HH:mm:ss");
// An item of U_code: the number, four spaces, the name.
const QString kCodeSeparator = QStringLiteral("    ");

// Text of U_code's first item, which stands for every employee of the department; chosenUserid
// treats index 0 as no single employee.
QString selAllText() { return texts::resource(QStringLiteral("SelAll"), QStringLiteral("全部")); }
// Name shown for the business-trip kind, both as U_type's first entry and in the grid's type
// column through the model.
QString beawayText() { return texts::resource(QStringLiteral("Beaway"), QStringLiteral("公出")); }

// Looks key up in the FrmFree section of the texts, falling back to defaultText when it is not
// there.
QString sectionText(const char* key, const QString& defaultText)
{
    return texts::lookup(QStringLiteral("FrmFree"), QString::fromLatin1(key), defaultText);
}

} // namespace

TFrmFree::TFrmFree(Database& db, QWidget* parent)
    : QDialog(parent)
    , db_(db)
{
    setObjectName(QStringLiteral("FrmFree"));
    setWindowTitle(QStringLiteral("公出/请假处理"));
    resize(1120, 560);

    ToolBar1 = named<QToolBar>(this, "ToolBar1");
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    T_Insert = ui::namedAction(this, "T_Insert", QStringLiteral("增加(&A)"));
    T_Del = ui::namedAction(this, "T_Del", QStringLiteral("删除(&D)"));
    T_Edit = ui::namedAction(this, "T_Edit", QStringLiteral("修改(&E)"));
    T_Save = ui::namedAction(this, "T_Save", QStringLiteral("保存(&S)"));
    T_Cancel = ui::namedAction(this, "T_Cancel", QStringLiteral("取消(&C)"));
    T_Search = ui::namedAction(this, "T_Search", QStringLiteral("查询(&F)"));
    T_Report = ui::namedAction(this, "T_Report", QStringLiteral("报表(&P)"));
    ToolBar1->addActions({T_Insert, T_Del, T_Edit, T_Save, T_Cancel, T_Search, T_Report});

    GroupBox1 = named<QGroupBox>(this, "GroupBox1");
    GroupBox1->setTitle(QStringLiteral("请假起止日期"));
    Label1 = namedLabel(this, "Label1", QStringLiteral("工作部门:"));
    U_Dept = named<ui::DeptPicker>(this, "U_Dept");
    U_Dept->setProperty(texts::kNoTextsProperty, true);
    Label2 = namedLabel(this, "Label2", QStringLiteral("员工编号:"));
    U_code = named<QComboBox>(this, "U_code");
    U_code->setProperty(texts::kNoTextsProperty, true);
    U_code->setMinimumContentsLength(18);
    Label3 = namedLabel(this, "Label3", QStringLiteral("请假类型:"));
    U_type = named<QComboBox>(this, "U_type");
    U_type->setProperty(texts::kNoTextsProperty, true);
    U_type->setMinimumContentsLength(10);
    Label4 = namedLabel(GroupBox1, "Label4", QStringLiteral("开始时间:"));
    Sdate = named<QDateEdit>(GroupBox1, "Sdate");
    Stime = named<QTimeEdit>(GroupBox1, "Stime");
    Label5 = namedLabel(GroupBox1, "Label5", QStringLiteral("结束时间:"));
    Edate = named<QDateEdit>(GroupBox1, "Edate");
    Etime = named<QTimeEdit>(GroupBox1, "Etime");
    for (QDateEdit* d : {Sdate, Edate}) {
        d->setDisplayFormat(kDateFormat);
        d->setCalendarPopup(true);
        d->setDate(QDate::currentDate());
    }
    for (QTimeEdit* t : {Stime, Etime})
        t->setDisplayFormat(kTimeFormat);
    // With both dates at today, the first search spans today from 08:00:00 to 17:30:00 unless the
    // operator changes it.
    Stime->setTime(QTime(8, 0));
    Etime->setTime(QTime(17, 30));
    Label6 = namedLabel(this, "Label6", QStringLiteral("请假原因:"));
    U_why = named<QLineEdit>(this, "U_why");
    U_why->setMaxLength(kWhysWidth);

    // The model gets the business-trip text so it can name that kind; every other kind is shown by
    // its class name.
    model_ = new LeaveModel(beawayText(), this);
    DB_Free = named<ui::ListGrid>(this, "DB_Free");
    DB_Free->setSourceModel(model_);
    DB_Free->setSelectionMode(QAbstractItemView::SingleSelection);
    DB_Free->setProperty(texts::kColumnNamesProperty,
                         QStringList {QStringLiteral("DB_FreeColumn1"), QStringLiteral("DB_FreeColumn2"),
                                      QStringLiteral("DB_FreeColumn3"), QStringLiteral("DB_FreeColumn4"),
                                      QStringLiteral("DB_FreeColumn5"), QStringLiteral("DB_FreeColumn6"),
                                      QStringLiteral("DB_FreeColumn7")});
    // One width per model column, in column order.
    const int widths[LeaveModel::ColumnCount] = {120, 110, 120, 143, 142, 86, 300};
    for (int c = 0; c < LeaveModel::ColumnCount; ++c)
        DB_Free->setColumnWidth(c, widths[c]);
    DB_Free->setListName(QStringLiteral("UserLeave"));

    auto* span = new QGridLayout(GroupBox1);
    span->addWidget(Label4, 0, 0);
    span->addWidget(Sdate, 0, 1);
    span->addWidget(Stime, 0, 2);
    span->addWidget(Label5, 1, 0);
    span->addWidget(Edate, 1, 1);
    span->addWidget(Etime, 1, 2);
    auto* who = new QGridLayout;
    who->addWidget(Label1, 0, 0);
    who->addWidget(U_Dept, 0, 1);
    who->addWidget(Label2, 1, 0);
    who->addWidget(U_code, 1, 1);
    who->addWidget(Label3, 2, 0);
    who->addWidget(U_type, 2, 1);
    who->setColumnStretch(1, 1);
    auto* panel = new QHBoxLayout;
    panel->addLayout(who, 1);
    panel->addWidget(GroupBox1);
    auto* reason = new QHBoxLayout;
    reason->addWidget(Label6);
    reason->addWidget(U_why, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ToolBar1);
    layout->addLayout(panel);
    layout->addLayout(reason);
    layout->addWidget(DB_Free, 1);

    // The editor takes over the five edit actions and starts in kEditingOrBrowsing mode.
    editor_ = new ui::RecordEditor(this, DB_Free, {T_Insert, T_Del, T_Edit, T_Save, T_Cancel},
                                   ui::editmode::kEditingOrBrowsing);
    // New and edit check the chosen employee first (and edit takes the record's), so the editor's
    // own opening is replaced.
    disconnect(T_Insert, &QAction::triggered, editor_, nullptr);
    disconnect(T_Edit, &QAction::triggered, editor_, nullptr);
    connect(T_Insert, &QAction::triggered, this, &TFrmFree::T_InsertClick);
    connect(T_Edit, &QAction::triggered, this, &TFrmFree::T_EditClick);
    // Save and delete stay with the editor: it calls these hooks, passing the mode or the grid's
    // source row, and acts on what they return.
    editor_->save = [this](int mode) { return T_SaveClick(mode); };
    editor_->deleteRow = [this](int row) { return T_DelClick(row); };
    connect(T_Search, &QAction::triggered, this, &TFrmFree::T_SearchClick);
    connect(T_Report, &QAction::triggered, this, &TFrmFree::T_ReportClick);
    // A new department refills the employee list, which falls back to the all-employees entry.
    connect(U_Dept, &ui::DeptPicker::deptChosen, this, [this] { U_DeptChange(); });

    // Opening: the department picker and its employees, the leave kinds, an empty list; then
    // the log entry, whether or not anything changes.
    const operators::TCZY& czy = operators::CZY();
    U_Dept->buildGuarded(this, db_, {ui::DeptTreeKind::Permitted, czy.deptRights, {}, false});
    U_DeptChange();
    fillLeaveTypes();
    // A failed log write is only shown; the screen still opens.
    if (const DbStatus logged = oplog::write(db_, oplog::WriteOPLog11()); !logged.ok())
        ui::showWarning(this, logged.message());
}

TFrmFree::~TFrmFree() = default;

void TFrmFree::showEvent(QShowEvent* event)
{
    // Texts are applied on the first show only, so later shows keep whatever text was set since.
    if (!textsApplied_) {
        texts::applyToScreen(this, QStringLiteral("FrmFree"));
        textsApplied_ = true;
    }
    QDialog::showEvent(event);
}

void TFrmFree::reject()
{
    // The dialog closes only when the editor's mayClose agrees; otherwise it stays open.
    if (editor_->mayClose())
        QDialog::reject();
}

bool TFrmFree::chooseEmployee(const QString& userid)
{
    // Starts at 1 to skip the all-employees entry; when the id is not among the listed employees
    // it returns false and the choice is unchanged.
    for (int i = 1; i < U_code->count(); ++i)
        if (U_code->itemData(i).toString() == userid) {
            U_code->setCurrentIndex(i);
            return true;
        }
    return false;
}

void TFrmFree::U_DeptChange()
{
    std::vector<LeaveEmployee> employees;
    // A read failure is shown, but the list is still rebuilt from whatever employees were read;
    // each item shows number and name and carries the bare Userid as data, which chosenUserid
    // returns.
    if (const DbStatus st = readDeptEmployees(db_, U_Dept->filter(operators::CZY().deptList), employees); !st.ok())
        ui::showWarning(this, st.message());
    U_code->clear();
    U_code->addItem(selAllText());
    for (const LeaveEmployee& e : employees)
        U_code->addItem(e.Userid + kCodeSeparator + e.Name, e.Userid);
    U_code->setCurrentIndex(0);
}

void TFrmFree::fillLeaveTypes()
{
    // Refills U_type from classes_: the business-trip entry first with kBusinessTrip as data, then
    // one entry per class with its Classid as data, which T_SaveClick stores as LeaveClassid.
    if (const DbStatus st = readLeaveClasses(db_, classes_); !st.ok())
        ui::showWarning(this, st.message());
    U_type->clear();
    U_type->addItem(beawayText(), kBusinessTrip);
    for (const LeaveClassRow& c : classes_)
        U_type->addItem(c.Classname, c.Classid);
}

// Empty while the all-employees entry at index 0 is chosen; add and save refuse then.
QString TFrmFree::chosenUserid() const { return U_code->currentIndex() > 0 ? U_code->currentData().toString() : QString(); }

QString TFrmFree::rangeStart() const
{
    return Sdate->date().toString(kDateFormat) + QLatin1Char(' ') + Stime->time().toString(kTimeFormat);
}

QString TFrmFree::rangeEnd() const
{
    return Edate->date().toString(kDateFormat) + QLatin1Char(' ') + Etime->time().toString(kTimeFormat);
}

void TFrmFree::T_InsertClick()
{
    if (editor_->entryOpen())
        return;
    if (chosenUserid().isEmpty()) {
        ui::showWarning(this, sectionText("InsertError", QStringLiteral("请选择的单个员工处理！")));
        return;
    }
    // editingLsh_ 0 marks the entry as new; dates and times keep what is shown, and only the
    // reason is cleared.
    editingLsh_ = 0;
    U_why->clear();
    editor_->open(ui::editmode::kAdding);
}

void TFrmFree::T_EditClick()
{
    // -1 when there is no current row, so edit does nothing on an empty list.
    const int row = DB_Free->currentSourceRow();
    if (editor_->entryOpen() || row < 0)
        return;
    const LeaveRow& leave = model_->rows()[static_cast<std::size_t>(row)];
    // The record's own employee and kind, never whatever the two lists happen to show: a changed
    // end must not move the leave to another employee or kind.
    if (!chooseEmployee(leave.Userid)) {
        // The record's employee may not belong to the department picked now; adding him as an
        // extra item lets chosenUserid return his id on save.
        U_code->addItem(leave.Userid + kCodeSeparator + leave.Username, leave.Userid);
        U_code->setCurrentIndex(U_code->count() - 1);
    }
    const int type = U_type->findData(leave.LeaveClassid);
    // After the warning U_type keeps its current entry until the operator picks another.
    if (type < 0) {
        ui::showWarning(this, texts::resource(QStringLiteral("LeaveClassGone"),
                                              QStringLiteral("该记录的请假类型已不存在，请重新选择请假类型！")));
    } else {
        U_type->setCurrentIndex(type);
    }
    const QDateTime begin = QDateTime::fromString(leave.BeginTime, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const QDateTime end = QDateTime::fromString(leave.EndTime, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    Sdate->setDate(begin.date());
    Stime->setTime(begin.time());
    Edate->setDate(end.date());
    Etime->setTime(end.time());
    U_why->setText(leave.Whys);
    // Remembered so that T_SaveClick in edit mode updates this record instead of adding one.
    editingLsh_ = leave.Lsh;
    editor_->open(ui::editmode::kEditingOrBrowsing);
}

ui::EntrySaved TFrmFree::T_SaveClick(int mode)
{
    LeaveRow row;
    // Lsh 0 stands for a new record. The employee check is repeated here because the department
    // and employee lists can be changed while the entry is open.
    row.Lsh = mode == ui::editmode::kAdding ? 0 : editingLsh_;
    row.Userid = chosenUserid();
    if (row.Userid.isEmpty()) {
        ui::showWarning(this, sectionText("InsertError", QStringLiteral("请选择的单个员工处理！")));
        return ui::EntrySaved::No;
    }
    row.BeginTime = rangeStart();
    row.EndTime = rangeEnd();
    row.LeaveClassid = U_type->currentData().toInt();
    row.Whys = U_why->text();
    LeaveRefusal refusal = LeaveRefusal::None;
    // A database error comes back in st and a refusal through refusal; st is checked first and
    // handed to the editor.
    const DbStatus st = saveLeave(db_, row, &refusal);
    if (!st.ok())
        return editor_->refuse(st);
    // Each refusal keeps the entry open by returning No, except Gone, which closes the entry and
    // lists again because the record no longer exists.
    switch (refusal) {
    case LeaveRefusal::None:
        break;
    case LeaveRefusal::EndNotAfterStart:
        ui::showWarning(this, texts::resource(QStringLiteral("LeaveTimeError"),
                                              QStringLiteral("请假的结束时间必须晚于开始时间！")));
        return ui::EntrySaved::No;
    case LeaveRefusal::Repeated:
        ui::showWarning(this, texts::resource(QStringLiteral("LeaveError"),
                                              QStringLiteral("选择的请假时间范围与已有的请假记录重复！")));
        return ui::EntrySaved::No;
    case LeaveRefusal::Gone:
        ui::showWarning(this, texts::resource(QStringLiteral("LeaveGone"),
                                              QStringLiteral("该请假记录已被删除，列表将重新读取！")));
        editor_->cancelEntry();
        reload(0);
        return ui::EntrySaved::No;
    }
    editingLsh_ = 0;
    // Lists again with the current search and selects the saved record by its Lsh.
    reload(row.Lsh);
    // A new leave outside the span searched is shown too, so the operator sees what he stored.
    if (model_->indexOfLsh(row.Lsh) < 0) {
        std::vector<LeaveRow> rows = model_->rows();
        // Searches only the saved span and employee, with no department filter, and appends the
        // one row whose Lsh matches; when the search fails, rows stay as they were.
        LeaveSearch one {row.BeginTime, row.EndTime, row.Userid, {}};
        std::vector<LeaveRow> found;
        if (searchLeaves(db_, one, found).ok())
            for (LeaveRow& r : found)
                if (r.Lsh == row.Lsh)
                    rows.push_back(std::move(r));
        model_->setRows(std::move(rows));
        editor_->showSourceRow(model_->indexOfLsh(row.Lsh));
    }
    return ui::EntrySaved::Yes;
}

bool TFrmFree::T_DelClick(int row)
{
    // A cancelled confirmation returns false, so the editor keeps the row.
    if (!ui::confirm(this, texts::resource(QStringLiteral("DeleteLeave"), QStringLiteral("确定要删除该员工的请假记录吗？"))))
        return false;
    if (const DbStatus st = deleteLeave(db_, model_->rows()[static_cast<std::size_t>(row)].Lsh); !st.ok())
        ui::showWarning(this, st.message());
    // The row is taken out of a copy of the model's rows instead of searching again, and the
    // selection moves to the same index, or to the new last row when the last one went.
    std::vector<LeaveRow> rows = model_->rows();
    rows.erase(rows.begin() + row);
    model_->setRows(std::move(rows));
    if (model_->rowCount() > 0)
        editor_->showSourceRow(std::min(row, model_->rowCount() - 1));
    return true;
}

void TFrmFree::T_SearchClick()
{
    // Ignored while an entry is open or when the start lies after the end; the fixed-width text
    // sorts in time order, e.g. 2004-01-31 08:00:00 before 2004-02-01 00:00:00.
    if (editor_->entryOpen() || rangeStart() > rangeEnd())
        return;
    searched_ = true;
    reload(0);
}

void TFrmFree::reload(int selectLsh)
{
    // Before the first search the list is left alone, so T_SaveClick shows a saved leave by
    // appending it on its own.
    if (!searched_)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    LeaveSearch search {rangeStart(), rangeEnd(), chosenUserid(), {}};
    // With one employee chosen, the department filter is dropped; with all employees, the search
    // is limited to the departments U_Dept's filter gives for the operator's department list.
    if (search.userid.isEmpty())
        search.deptids = U_Dept->filter(operators::CZY().deptList);
    std::vector<LeaveRow> rows;
    const DbStatus st = searchLeaves(db_, search, rows);
    QApplication::restoreOverrideCursor();
    if (!st.ok())
        ui::showWarning(this, st.message());
    // A failed search still replaces the list with the rows read and selects the first row.
    model_->setRows(std::move(rows));
    // selectLsh 0 means nothing to select; an Lsh no longer listed also falls back to row 0.
    const int row = selectLsh ? model_->indexOfLsh(selectLsh) : -1;
    editor_->showSourceRow(row >= 0 ? row : 0);
}

void TFrmFree::T_ReportClick()
{
    if (editor_->entryOpen())
        return;
    // The rows in the order the list shows them.
    report::ModelRowSource rows(*DB_Free->model(), LeaveModel::columnNames());
    // The report header gets the company, the operator's name and the span's two dates, without
    // their times.
    const report::VariableTable vars =
        leaveReportVariables(companyName(db_), operators::CZY().name, Sdate->date().toString(kDateFormat),
                             Edate->date().toString(kDateFormat));
    report::ReportDocument doc(leaveReportDefinition(), rows, vars.lookup());
    report::showPreview(this, doc);
}

} // namespace kelvork::leaves
