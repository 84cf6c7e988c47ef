/*
 * Builds the group late arrival / early leave dialog, fills its employee list and runs the
 * correction on the chosen employees. The list comes either from the department picker
 * (U_DeptChange) or from a shift cycle on Sdate's day (U_ClassChange). Both paths go through
 * showEmployees into model_, which dxDBGrid displays. cycles_ keeps the cycles in U_Class order.
 * running_ is set by setWorking for the length of applyGroupCorrection, and while it is set,
 * reloading, closing and a second S_OKClick do nothing. The first showEvent applies the texts,
 * restores the remembered department and loads the first list.
 */
#include "frm_group.h"

#include "apply_texts.h"
#include "dept_tree_widgets.h"
#include "employee_pick_model.h"
#include "list_grid.h"
#include "message_box.h"
#include "named_widgets.h"
#include "rights.h"
#include "sys_config.h"
#include "texts.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace kelvork::group_punches {

namespace {

using ui::named;

// Fixed-width, zero-padded formats make the punch-time strings sort as text in time order, so
// S_OKClick can compare spanFrom and spanTo with ">".
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
const QString kTimeFormat = QStringLiteral("HH:mm:ss");

QDateEdit* dateEdit(QWidget* parent, const char* name)
{
    auto* d = named<QDateEdit>(parent, name);
    d->setDisplayFormat(kDateFormat);
    d->setCalendarPopup(true);
    d->setDate(QDate::currentDate());
    // Wide enough for a full date in kDateFormat plus 48 pixels.
    d->setMinimumWidth(d->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00")) + 48);
    return d;
}

QTimeEdit* timeEdit(QWidget* parent, const char* name, QTime time)
{
    auto* t = named<QTimeEdit>(parent, name);
    t->setDisplayFormat(kTimeFormat);
    t->setTime(time);
    return t;
}

// Works for any widget type with setText: radio buttons, labels, the check box and push buttons
// below.
template <class T>
T* captioned(QWidget* parent, const char* name, const QString& text)
{
    auto* w = named<T>(parent, name);
    w->setText(text);
    return w;
}

// For example, a Ftime of 07:50:00 gives "<Fdate as yyyy-MM-dd> 07:50:00".
QString punchTime(const QDateEdit* date, const QTimeEdit* time)
{
    return date->date().toString(kDateFormat) + QLatin1Char(' ') + time->time().toString(kTimeFormat);
}

} // namespace

TFrmGroup::TFrmGroup(Database& db, QWidget* parent)
    : QDialog(parent)
    , db_(db)
{
    setObjectName(QStringLiteral("FrmGroup"));
    setWindowTitle(QStringLiteral("集体迟到/早退处理"));

    GroupBox1 = named<QGroupBox>(this, "GroupBox1");
    GroupBox1->setTitle(QStringLiteral("处理类型"));
    RB1 = captioned<QRadioButton>(GroupBox1, "RB1", QStringLiteral("集体迟到"));
    RB2 = captioned<QRadioButton>(GroupBox1, "RB2", QStringLiteral("集体早退"));
    // Late arrival is the default handling.
    RB1->setChecked(true);

    GroupBox2 = named<QGroupBox>(this, "GroupBox2");
    GroupBox2->setTitle(QStringLiteral("忽略签到记录"));
    Label1 = captioned<QLabel>(GroupBox2, "Label1", QStringLiteral("从"));
    Sdate = dateEdit(GroupBox2, "Sdate");
    // Default span 08:00:00 to 10:00:00 (Etime below), with a corrected punch at 07:50:00 (Ftime).
    Stime = timeEdit(GroupBox2, "Stime", QTime(8, 0, 0));
    Label2 = captioned<QLabel>(GroupBox2, "Label2", QStringLiteral("到"));
    Edate = dateEdit(GroupBox2, "Edate");
    Edate->setEnabled(false); // the span lies within the day of Sdate
    Etime = timeEdit(GroupBox2, "Etime", QTime(10, 0, 0));

    GroupBox3 = named<QGroupBox>(this, "GroupBox3");
    GroupBox3->setTitle(QStringLiteral("修改后的签到时间"));
    Fdate = dateEdit(GroupBox3, "Fdate");
    Ftime = timeEdit(GroupBox3, "Ftime", QTime(7, 50, 0));

    GroupBox4 = named<QGroupBox>(this, "GroupBox4");
    GroupBox4->setTitle(QStringLiteral("员工条件检索"));
    RB3 = captioned<QRadioButton>(GroupBox4, "RB3", QStringLiteral("选择部门"));
    // The department search is the default, so the first list comes from U_Dept.
    RB3->setChecked(true);
    U_Dept = named<ui::DeptPicker>(GroupBox4, "U_Dept");
    U_Dept->setProperty(texts::kNoTextsProperty, true); // the department tree
    RB4 = captioned<QRadioButton>(GroupBox4, "RB4", QStringLiteral("员工班次"));
    U_Class = named<QComboBox>(GroupBox4, "U_Class");
    U_Class->setProperty(texts::kNoTextsProperty, true); // the cycles' own names

    Label3 = captioned<QLabel>(this, "Label3", QStringLiteral("员工列表："));
    // Owned by the dialog. showEmployees replaces its rows, and S_OKClick reads them back by
    // source row.
    model_ = new EmployeePickModel(this);
    dxDBGrid = named<ui::ListGrid>(this, "dxDBGrid");
    dxDBGrid->setSourceModel(model_);
    dxDBGrid->setSortRole(EmployeePickModel::SortRole);
    // Several employees can be chosen at once, and S_OKClick takes every selected row.
    dxDBGrid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    dxDBGrid->verticalHeader()->hide();
    // Compact rows on one line each: many employees in view at once.
    dxDBGrid->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    dxDBGrid->setWordWrap(false);
    dxDBGrid->horizontalHeader()->setStretchLastSection(true); // long names use the free width
    // The name column also stretches as the last section, and 90 and 97 are the starting widths.
    dxDBGrid->setColumnWidth(EmployeePickModel::ColUserid, 90);
    dxDBGrid->setColumnWidth(EmployeePickModel::ColName, 97);
    C_Selall = captioned<QCheckBox>(this, "C_Selall", QStringLiteral("全选"));
    S_OK = captioned<QPushButton>(this, "S_OK", QStringLiteral("确定(&O)"));
    S_Exit = captioned<QPushButton>(this, "S_Exit", QStringLiteral("取消(&C)"));
    Process = named<QProgressBar>(this, "Process");
    Process->setValue(0);

    auto* kinds = new QHBoxLayout(GroupBox1);
    kinds->addWidget(RB1);
    kinds->addWidget(RB2);
    kinds->addStretch(1);
    auto* span = new QGridLayout(GroupBox2);
    span->addWidget(Label1, 0, 0);
    span->addWidget(Sdate, 0, 1);
    span->addWidget(Stime, 0, 2);
    span->addWidget(Label2, 1, 0);
    span->addWidget(Edate, 1, 1);
    span->addWidget(Etime, 1, 2);
    auto* corrected = new QHBoxLayout(GroupBox3);
    corrected->addWidget(Fdate);
    corrected->addWidget(Ftime);
    corrected->addStretch(1);
    auto* search = new QGridLayout(GroupBox4);
    search->addWidget(RB3, 0, 0);
    search->addWidget(U_Dept, 0, 1);
    search->addWidget(RB4, 1, 0);
    search->addWidget(U_Class, 1, 1);
    search->setColumnStretch(1, 1);
    auto* left = new QVBoxLayout;
    left->addWidget(GroupBox1);
    left->addWidget(GroupBox2);
    left->addWidget(GroupBox3);
    left->addWidget(GroupBox4);
    left->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addWidget(Label3);
    right->addWidget(dxDBGrid, 1);
    right->addWidget(C_Selall);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 3);
    columns->addLayout(right, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(S_OK);
    buttons->addWidget(S_Exit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addLayout(buttons);
    layout->addWidget(Process);
    setFixedSize(680, 470);

    // Whether the tree was built is not checked here. showEvent restores the remembered department
    // in either case.
    U_Dept->buildGuarded(this, db_, {ui::DeptTreeKind::Permitted, operators::CZY().deptRights, {}, false});
    // Entries by position; each entry also holds its cycle's Schid, so two cycles of one name
    // never stand for each other.
    if (const DbStatus st = readCycles(db_, cycles_); !st.ok())
        ui::showWarning(this, st.message());
    for (const CycleChoice& c : cycles_)
        U_Class->addItem(c.Schname, c.Schid);
    // With no cycles U_Class has no current entry, and U_ClassChange returns on the -1.
    U_Class->setCurrentIndex(cycles_.empty() ? -1 : 0);

    // The connections come after the widgets are filled, so the setDate and addItem calls above do
    // not run the slots.
    connect(Sdate, &QDateEdit::dateChanged, this, &TFrmGroup::SdateChange);
    connect(U_Dept, &ui::DeptPicker::deptChosen, this, &TFrmGroup::U_DeptChange);
    connect(U_Class, &QComboBox::currentIndexChanged, this, &TFrmGroup::U_ClassChange);
    // C_Selall mirrors onto the grid's selection. showEmployees unchecks it, which clears the
    // selection too.
    connect(C_Selall, &QCheckBox::toggled, this, [this](bool checked) {
        if (checked)
            dxDBGrid->selectAll();
        else
            dxDBGrid->clearSelection();
    });
    connect(S_OK, &QPushButton::clicked, this, &TFrmGroup::S_OKClick);
    connect(S_Exit, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmGroup::showEvent(QShowEvent* event)
{
    // Runs on the first show only, so reopening keeps the operator's department and list.
    if (!textsApplied_) {
        texts::applyToScreen(this, QStringLiteral("FrmGroup"));
        U_Dept->restoreRemembered(config::selinfo().dept);
        U_DeptChange();
        textsApplied_ = true;
    }
    QDialog::showEvent(event);
}

void TFrmGroup::closeEvent(QCloseEvent* event)
{
    if (running_) { // the punches are being written
        // Ignoring the event keeps the dialog open until setWorking(false).
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TFrmGroup::reject()
{
    // S_Exit, Escape and the window's close all end here. While running_ is set, the dialog stays.
    if (!running_)
        QDialog::reject();
}

void TFrmGroup::SdateChange()
{
    // Edate is disabled and only follows Sdate. Fdate is moved too but stays editable.
    Edate->setDate(Sdate->date());
    Fdate->setDate(Sdate->date());
}

void TFrmGroup::showEmployees(std::vector<PickEmployee> rows, const DbStatus& status)
{
    if (!status.ok())
        ui::showWarning(this, status.message());
    // The rows are replaced even after a failed read, so the grid shows what the read returned.
    model_->setRows(std::move(rows));
    C_Selall->setChecked(false);
}

void TFrmGroup::U_DeptChange()
{
    const QString permitted = operators::CZY().deptList;
    // An operator with no department numbers gets no list at all.
    const QList<int> permittedDepts = ui::deptListNumbers(permitted);
    // Also skipped while a correction runs: the picker can still emit its signal.
    if (!RB3->isChecked() || running_ || permittedDepts.isEmpty())
        return;
    std::vector<PickEmployee> rows;
    const DbStatus st =
        readDeptEmployees(db_, withinPermitted(U_Dept->filter(permitted), permittedDepts), rows);
    showEmployees(std::move(rows), st);
}

void TFrmGroup::U_ClassChange()
{
    const int entry = U_Class->currentIndex();
    if (!RB4->isChecked() || running_ || entry < 0)
        return;
    std::vector<PickEmployee> rows;
    const DbStatus st =
        readCycleEmployees(db_, U_Class->itemData(entry).toInt(), Sdate->date().toString(kDateFormat),
                           ui::deptListNumbers(operators::CZY().deptList), rows);
    showEmployees(std::move(rows), st);
}

void TFrmGroup::setWorking(bool on)
{
    running_ = on;
    // Every input, including S_Exit, is disabled, so processEvents during the run cannot start
    // another action.
    for (QWidget* w : std::initializer_list<QWidget*> {S_OK, S_Exit, GroupBox1, GroupBox2, GroupBox3,
                                                       GroupBox4, dxDBGrid, C_Selall})
        w->setEnabled(!on);
    // Each setOverrideCursor is matched by one restoreOverrideCursor, because S_OKClick calls this
    // in on/off pairs.
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void TFrmGroup::S_OKClick()
{
    if (running_)
        return;
    // The employees chosen now: what happens on the screen meanwhile does not change the group.
    QStringList userids;
    // Selected grid rows are mapped to model rows and copied into userids before the work starts.
    for (int row : dxDBGrid->selectedSourceRows())
        userids << model_->rows()[static_cast<std::size_t>(row)].Userid;
    if (userids.isEmpty())
        return;
    GroupCorrection correction;
    // RB2 is the only other choice, so an unchecked RB1 means early leave.
    correction.handling = RB1->isChecked() ? GroupHandling::LateArrival : GroupHandling::EarlyLeave;
    correction.spanFrom = punchTime(Sdate, Stime);
    correction.spanTo = punchTime(Edate, Etime);
    correction.correctedTime = punchTime(Fdate, Ftime);
    correction.Whys = texts::resource(QStringLiteral("RecordEditWhys2"), QStringLiteral("集体迟到/早退处理"));
    correction.OPname = operators::CZY().name;
    // An empty span would set nothing aside and still add the corrected punch.
    if (correction.spanFrom > correction.spanTo) {
        ui::showWarning(this,
                        texts::resource(QStringLiteral("GroupSpanError"),
                                        QStringLiteral("忽略签到记录的结束时间不能早于开始时间！")));
        return;
    }
    const QString question = correction.handling == GroupHandling::LateArrival
        ? texts::resource(QStringLiteral("DoLate"),
                          QStringLiteral("确实要对选中的员工进行 “集体迟到” 处理吗？"))
        : texts::resource(QStringLiteral("DoEarly"),
                          QStringLiteral("确实要对选中的员工进行 “集体早退” 处理吗？"));
    // Nothing is written unless the operator confirms.
    if (!ui::confirm(this, question))
        return;

    setWorking(true);
    // The range is the employee count. The callback gets a 0-based position and shows position +
    // 1, so with 4 employees the bar reads 1, 2, 3, 4.
    Process->setRange(0, static_cast<int>(userids.size()));
    Process->setValue(0);
    const GroupCorrectionResult result = applyGroupCorrection(db_, userids, correction, [this](int position) {
        Process->setValue(position + 1);
        // Keeps the bar painting during the loop. running_ and the disabled widgets keep the
        // events it delivers from starting anything.
        QApplication::processEvents();
    });
    // Runs before any warning, so the dialog is usable again when the message shows.
    setWorking(false);
    // Only a failure is reported. The counts in `result` are not shown here.
    if (!result.status.ok())
        ui::showWarning(this, result.status.message());
}

} // namespace kelvork::group_punches
