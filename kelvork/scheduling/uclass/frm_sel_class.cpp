/*
 * Builds the cycle-assignment dialog. The cycle list drives the read-only grid of the chosen
 * cycle's days through DB_ClassChange. The template employee's assignments are read into DB_BClass
 * by reloadAssignments, which runs again after every add or delete. S_Add and S_Del write to the
 * database at once, so their changes hold even when the dialog is cancelled. S_OK reads the
 * template's assignments afresh, hands them to copyAssignments for the other chosen employees
 * while moving the progress window, and closes with accept only when that succeeded. Texts from
 * the language file are applied once, at the first show.
 */
#include "frm_sel_class.h"

#include "apply_texts.h"
#include "cycle_grid_model.h"
#include "cycle_store.h"
#include "frm_process.h"
#include "list_grid.h"
#include "message_box.h"
#include "named_widgets.h"
#include "pause.h"
#include "period_model.h"
#include "period_store.h"
#include "sel_class_models.h"
#include "shift_rules.h"
#include "texts.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace kelvork::uclass {

namespace {

using ui::named;
using ui::namedButton;
using ui::namedLabel;

// Format for both the date editors and the BeginDate/EndDate strings handed to addAssignment.
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

} // namespace

// Order matters: the period model is filled before the grid is built over it, and the cycle row is
// selected only after the selection signal is connected, so the grid shows the first cycle's days.
TFrmSelClass::TFrmSelClass(Database& db, QString templateUserid, std::vector<ChosenEmployee> chosen,
                           QWidget* parent)
    : QDialog(parent)
    , db_(db)
    , template_(std::move(templateUserid))
    , chosen_(std::move(chosen))
{
    setObjectName(QStringLiteral("FrmSelClass"));
    setWindowTitle(QStringLiteral("员工考勤班次设定"));
    resize(760, 520);

    Label1 = namedLabel(this, "Label1", QStringLiteral("班次列表:"));
    cycles_ = new CycleChoiceModel(this);
    DB_Class = named<ui::ListGrid>(this, "DB_Class");
    DB_Class->setSourceModel(cycles_);
    DB_Class->setSelectionMode(QAbstractItemView::SingleSelection);
    DB_Class->setColumnWidth(0, 90);
    DB_Class->setColumnWidth(1, 56);
    DB_Class->setColumnWidth(2, 48);

    Label2 = namedLabel(this, "Label2", QStringLiteral("班次时间段:"));
    periods_ = new shifts::PeriodModel(this);
    // The period list is read only here; the grid and the cell hints look periods up in this model
    // for as long as the dialog lives.
    periods_->setPeriods(shifts::periodList(db_));
    grid_ = new shifts::CycleGridModel(*periods_, this);
    B_List = named<QTableView>(this, "B_List");
    B_List->setModel(grid_);
    B_List->setProperty(texts::kNoTextsProperty, true); // headers of the cycle grid's own keys
    B_List->setEditTriggers(QAbstractItemView::NoEditTriggers);
    B_List->verticalHeader()->hide();
    // Widths for the grid's first five columns.
    const int widths[] = {80, 93, 88, 87, 86};
    for (int c = 0; c < 5; ++c)
        B_List->setColumnWidth(c, widths[c]);

    GroupBox1 = named<QGroupBox>(this, "GroupBox1");
    GroupBox1->setTitle(QStringLiteral("起止时间"));
    Label3 = namedLabel(GroupBox1, "Label3", QStringLiteral("启用日期:"));
    SDate = named<QDateEdit>(GroupBox1, "SDate");
    Label4 = namedLabel(GroupBox1, "Label4", QStringLiteral("截止日期:"));
    Edate = named<QDateEdit>(GroupBox1, "Edate");
    for (QDateEdit* d : {SDate, Edate}) {
        d->setDisplayFormat(kDateFormat);
        d->setCalendarPopup(true);
    }
    const QDate today = QDate::currentDate();
    // The range defaults to the 1st of the current month and the day 365 days later. That is the
    // 1st of the same month a year on, unless a 29 February falls in between, in which case it is
    // the last day of the month before.
    SDate->setDate(QDate(today.year(), today.month(), 1));
    Edate->setDate(SDate->date().addDays(365));

    Label5 = namedLabel(this, "Label5", QStringLiteral("当前排班表:"));
    assignments_ = new AssignmentModel(this);
    DB_BClass = named<ui::ListGrid>(this, "DB_BClass");
    DB_BClass->setSourceModel(assignments_);
    DB_BClass->setSelectionMode(QAbstractItemView::SingleSelection);
    DB_BClass->setColumnWidth(0, 144);
    DB_BClass->setColumnWidth(1, 107);
    DB_BClass->setColumnWidth(2, 101);

    S_Add = namedButton(this, "S_Add", QStringLiteral("增加(&A)"));
    S_Del = namedButton(this, "S_Del", QStringLiteral("删除(&D)"));
    S_OK = namedButton(this, "S_OK", QStringLiteral("确定(&O)"));
    S_Exit = namedButton(this, "S_Exit", QStringLiteral("取消(&C)"));

    auto* dates = new QGridLayout(GroupBox1);
    dates->addWidget(Label3, 0, 0);
    dates->addWidget(SDate, 0, 1);
    dates->addWidget(Label4, 1, 0);
    dates->addWidget(Edate, 1, 1);
    auto* left = new QVBoxLayout;
    left->addWidget(Label1);
    left->addWidget(DB_Class, 1);
    left->addWidget(GroupBox1);
    auto* right = new QVBoxLayout;
    right->addWidget(Label2);
    right->addWidget(B_List, 1);
    right->addWidget(Label5);
    right->addWidget(DB_BClass, 1);
    auto* top = new QHBoxLayout;
    top->addLayout(left);
    top->addLayout(right, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {S_Add, S_Del, S_OK, S_Exit})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);

    // A failed read is reported, but the dialog still opens with whatever list the read gave back.
    DbStatus st;
    std::vector<shifts::ShiftCycle> cycles = shifts::cycleList(db_, &st);
    if (!st.ok())
        ui::showWarning(this, st.message());
    // The unit names come from the same text key that FrmClass uses, one per line. Removing every
    // '\r' makes CRLF and LF line ends give the same list.
    cycles_->setCycles(std::move(cycles),
                       texts::lookup(QStringLiteral("FrmClass"), QStringLiteral("B_dw.Items.Text"),
                                     QStringLiteral("天\r\n周\r\n月"))
                           .remove(QLatin1Char('\r'))
                           .split(QLatin1Char('\n')));
    // Every change of the current cycle refills the grid from the database through DB_ClassChange.
    connect(DB_Class->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { DB_ClassChange(); });
    // A cell holding a period shows the period's settings as the grid's hint.
    connect(B_List->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& cell) {
        // When the cell is invalid or find gives no period, the hint is cleared.
        const shifts::TimePeriod* p =
            cell.isValid() ? periods_->find(grid_->timeidAt(cell.row(), cell.column())) : nullptr;
        B_List->setToolTip(p ? shifts::periodHint(*p) : QString());
    });
    connect(S_Add, &QPushButton::clicked, this, &TFrmSelClass::S_AddClick);
    connect(S_Del, &QPushButton::clicked, this, &TFrmSelClass::S_DelClick);
    connect(S_OK, &QPushButton::clicked, this, &TFrmSelClass::S_OKClick);
    connect(S_Exit, &QPushButton::clicked, this, &QDialog::reject);
    // This fires currentRowChanged, connected above, so the first cycle's days fill the grid. With
    // no cycles the grid stays empty.
    if (cycles_->rowCount() > 0)
        DB_Class->setCurrentSourceRow(0);
    reloadAssignments();
}

TFrmSelClass::~TFrmSelClass() = default;

// The flag makes the texts apply only on the first show, not again each time the dialog is shown.
void TFrmSelClass::showEvent(QShowEvent* event)
{
    if (!textsApplied_) {
        texts::applyToScreen(this, QStringLiteral("FrmSelClass"));
        textsApplied_ = true;
    }
    QDialog::showEvent(event);
}

// The model is refilled even after a failed read, with whatever the read left in rows.
void TFrmSelClass::reloadAssignments()
{
    std::vector<Assignment> rows;
    if (const DbStatus st = readAssignments(db_, template_, rows); !st.ok())
        ui::showWarning(this, st.message());
    assignments_->setRows(std::move(rows));
}

// Units is cast to CycleUnit. That unit and Cycles give the number of grid rows through
// cycleDayCount. The placements are read fresh from the database on every change.
void TFrmSelClass::DB_ClassChange()
{
    const int row = DB_Class->currentSourceRow();
    if (row < 0)
        return;
    const shifts::ShiftCycle& c = cycles_->cycles()[static_cast<std::size_t>(row)];
    const auto unit = static_cast<shifts::CycleUnit>(c.Units);
    grid_->setDays(shifts::cycleDayCount(c.Cycles, unit), unit);
    grid_->setPlacements(shifts::cyclePlacements(db_, c.Schid));
}

// Adds one assignment for the template only, and only when a cycle is chosen. Equal start and end
// dates pass the check, giving a one-day range. The list is reloaded after a failure as well.
void TFrmSelClass::S_AddClick()
{
    const int row = DB_Class->currentSourceRow();
    if (row < 0)
        return;
    if (Edate->date() < SDate->date()) {
        ui::showWarning(this, texts::resource(QStringLiteral("DateRangeError"),
                                              QStringLiteral("截止日期不能早于开始日期！")));
        return;
    }
    Assignment a;
    a.Schid = cycles_->cycles()[static_cast<std::size_t>(row)].Schid;
    a.BeginDate = SDate->date().toString(kDateFormat);
    a.EndDate = Edate->date().toString(kDateFormat);
    if (const DbStatus st = addAssignment(db_, template_, a); !st.ok())
        ui::showWarning(this, st.message());
    reloadAssignments();
}

// The row index is used directly on assignments_->rows(), which is the model that DB_BClass shows
// through its source rows.
void TFrmSelClass::S_DelClick()
{
    const int row = DB_BClass->currentSourceRow();
    if (row < 0)
        return;
    if (const DbStatus st = deleteAssignment(db_, template_, assignments_->rows()[static_cast<std::size_t>(row)]); !st.ok())
        ui::showWarning(this, st.message());
    reloadAssignments();
}

// With no chosen employees the click does nothing and the dialog stays open.
void TFrmSelClass::S_OKClick()
{
    if (chosen_.empty())
        return;
    setEnabled(false); // one click, one run
    // others holds the ids to copy to; the template is left out because it is the source.
    QStringList others;
    for (const ChosenEmployee& e : chosen_)
        if (e.Userid != template_)
            others << e.Userid;
    ui::TFrmProcess progress(this);
    progress.setWindowTitle(texts::resource(QStringLiteral("SaveUserShiftCaption"), QStringLiteral("系统进程：员工排班")));
    progress.setText(texts::resource(QStringLiteral("SaveUserShiftProcess1"), QStringLiteral("正在保存员工排班记录，请稍等……")));
    // The gauge counts every chosen employee, including the template. Example: chosen A, T, B with
    // T as template gives a maximum of 3. T moves the gauge to 1 at once in the loop below, then
    // the callback indices 0 and 1 move it to 2 and 3.
    progress.gauge()->setMaximum(static_cast<int>(chosen_.size()));
    progress.gauge()->show();
    progress.show();
    const QString step = texts::resource(QStringLiteral("SaveUserShiftProcess2"), QStringLiteral("正在保存员工 %s 的排班记录……"));
    int shown = 0;
    auto advance = [&](const ChosenEmployee& e) {
        // step is copied before replace, so its "%s" is still there for the next employee; it
        // becomes "Name(Userid)".
        progress.setText(QString(step).replace(QStringLiteral("%s"), e.Name + QLatin1Char('(') + e.Userid + QLatin1Char(')')));
        progress.gauge()->setValue(++shown);
    };
    // Kept in the same order as others, so the index that copyAssignments passes to the callback
    // names the right employee.
    std::vector<ChosenEmployee> others_in_order;
    for (const ChosenEmployee& e : chosen_)
        if (e.Userid != template_)
            others_in_order.push_back(e);
        else
            advance(e);
    std::vector<Assignment> rows;
    // The template's rows are read again here instead of taken from the model, so what is copied
    // is what is stored now.
    DbStatus st = readAssignments(db_, template_, rows);
    if (st.ok())
        st = copyAssignments(db_, rows, others, [&](int i) { advance(others_in_order[static_cast<std::size_t>(i)]); });
    // On failure the progress window is hidden and the dialog is enabled again, and it stays open
    // for another try.
    if (!st.ok()) {
        progress.hide();
        setEnabled(true);
        ui::showWarning(this, st.message());
        return;
    }
    progress.setText(texts::resource(QStringLiteral("SaveUserShiftProcess3"), QStringLiteral("保存员工排班记录完成！")));
    // Leaves the completion text visible for 1000 ms before the dialog closes.
    ui::pauseShowing(1000);
    setEnabled(true);
    accept();
}

} // namespace kelvork::uclass
