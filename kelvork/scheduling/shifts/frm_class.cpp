/*
 * Builds the shift-setting dialog with a time-period tab and a cycle tab. Each tab pairs a
 * ListGrid over its model with a ui::RecordEditor that owns browsing and entry and calls back into
 * showPeriod, beginPeriodEntry, T_SaveClick and T_DelClick or their cycle counterparts. Periods
 * are stored through period_store and cycles through cycle_store. The cycle grid names its places
 * from periodModel_, so every period reload also redraws the grid. Texts are applied on the first
 * show, and closing asks whether to save an open entry on either tab.
 */
#include "frm_class.h"

#include "apply_texts.h"
#include "cycle_grid_model.h"
#include "cycle_model.h"
#include "frm_class_time.h"
#include "list_grid.h"
#include "message_box.h"
#include "named_widgets.h"
#include "period_model.h"
#include "period_store.h"
#include "shift_rules.h"
#include "texts.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kelvork::shifts {

namespace {

using ui::named;
using ui::namedLabel;

// hh:mm; a blank field shows "__:__" and reads as ":" (no time), which the save refuses.
const QString kTimeMask = QStringLiteral("99:99;_");

QLineEdit* timeField(QWidget* parent, const char* name)
{
    auto* e = named<QLineEdit>(parent, name);
    // In the mask a 9 allows a digit to be left out, so the field can hold a partly typed time.
    e->setInputMask(kTimeMask);
    e->setMaximumWidth(70);
    return e;
}

QLineEdit* numberField(QWidget* parent, const char* name, QValidator* validator)
{
    auto* e = named<QLineEdit>(parent, name);
    e->setValidator(validator);
    e->setMaximumWidth(70);
    return e;
}

QToolBar* toolBar(QWidget* parent, const char* name, const std::vector<QAction*>& actions)
{
    auto* bar = named<QToolBar>(parent, name);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (QAction* a : actions)
        bar->addAction(a);
    return bar;
}

// Gives an empty optional when minutesOfDay cannot read the text; callers treat that as no time.
std::optional<int> minutesIn(const QLineEdit* field) { return minutesOfDay(field->text().toStdString()); }

QTime timeIn(const QLineEdit* field)
{
    const auto minutes = minutesIn(field);
    // An unreadable field gives a null QTime, which the isValid checks in T_SaveClick refuse; 510
    // minutes become 08:30.
    return minutes ? QTime(*minutes / 60, *minutes % 60) : QTime();
}

QString hourMinuteText(int minutes)
{
    // Both parts are padded to two digits: 65 minutes give "01:05".
    return QStringLiteral("%1:%2").arg(minutes / 60, 2, 10, QLatin1Char('0')).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

void warnErrorTimeTable(QWidget* parent)
{
    ui::showWarning(parent, texts::resource(QStringLiteral("ErrorTimeTable"), QStringLiteral("时间段设置不正确，请检查！")));
}

} // namespace

// A classShiftType other than 0 allows floating and overtime periods; with 0 their boxes are
// hidden, and every save clears them.
TFrmClass::TFrmClass(Database& db, int classShiftType, QWidget* parent)
    : QDialog(parent)
    , db_(db)
    , floatingAndOvertime_(classShiftType != 0)
{
    setObjectName(QStringLiteral("FrmClass"));
    setWindowTitle(QStringLiteral("班次设定"));
    resize(800, 540);

    // The models come first because the tab builders hand them to their views; grid_ reads names
    // through periodModel_, so periodModel_ is created before it.
    periodModel_ = new PeriodModel(this);
    cycleModel_ = new CycleModel(this);
    grid_ = new CycleGridModel(*periodModel_, this);

    PageControl1 = named<QTabWidget>(this, "PageControl1");
    // The tabs create every widget and action the record editors below are given, so they must be
    // built first.
    TabSheet1 = buildPeriodTab();
    TabSheet2 = buildCycleTab();
    PageControl1->addTab(TabSheet1, QStringLiteral("时间段维护"));
    PageControl1->addTab(TabSheet2, QStringLiteral("班次维护"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);

    // The editor drives DB_Time and the five actions; the callbacks below are how it shows a row,
    // fills the fields for a new entry, saves and deletes.
    periods_ = new ui::RecordEditor(this, DB_Time, {T_Insert, T_Del, T_Edit, T_Save, T_Cancel},
                                    ui::editmode::kEditingOrBrowsing);
    // B_qt is not listed; it follows its container, B_qd's parent, which is.
    periods_->setEntryWidgets({T_name, T_intime, T_outtime, T_in1, T_in2, T_out1, T_Out2, T_late, T_early, T_Day,
                               T_long, B_qd->parentWidget(), B_fd, B_jb});
    periods_->showRow = [this](int row) { showPeriod(row); };
    periods_->beginEntry = [this](int mode) { beginPeriodEntry(mode); };
    // The save callback's result tells the editor whether the entry may close; a refused save
    // keeps it open with what was typed.
    periods_->save = [this](int mode) { return T_SaveClick(mode); };
    periods_->deleteRow = [this](int row) { return T_DelClick(row); };

    cycles_ = new ui::RecordEditor(this, DB_Class, {T_Insert2, T_Del2, T_Edit2, T_Save2, T_Cancel2},
                                   ui::editmode::kEditingOrBrowsing);
    // B_Add, B_Del and B_Clear, the only ways to change the grid, are tied to the entry; B_List
    // itself is not listed.
    cycles_->setEntryWidgets({B_name, B_zq, B_dw, cbAutoClass, B_Add, B_Del, B_Clear});
    cycles_->showRow = [this](int row) { showCycle(row); };
    cycles_->beginEntry = [this](int mode) { beginCycleEntry(mode); };
    cycles_->save = [this](int mode) { return T_Save2Click(mode); };
    cycles_->deleteRow = [this](int row) { return T_Del2Click(row); };

    // The boxes are only hidden here; T_SaveClick still clears them so a stored period cannot
    // carry these flags.
    if (!floatingAndOvertime_) {
        B_fd->hide();
        B_jb->hide();
    }
    // Periods are loaded before cycles so the first cycle shown already finds its period names;
    // each reload selects the first row.
    reloadPeriods(0);
    reloadCycles(0);
}

QWidget* TFrmClass::buildPeriodTab()
{
    auto* tab = named<QWidget>(this, "TabSheet1");
    // The actions belong to the dialog, not the tab, and are added to the tab's tool bar.
    T_Insert = ui::namedAction(this, "T_Insert", QStringLiteral("增加(&A)"));
    T_Del = ui::namedAction(this, "T_Del", QStringLiteral("删除(&D)"));
    T_Edit = ui::namedAction(this, "T_Edit", QStringLiteral("修改(&E)"));
    T_Save = ui::namedAction(this, "T_Save", QStringLiteral("保存(&S)"));
    T_Cancel = ui::namedAction(this, "T_Cancel", QStringLiteral("取消(&C)"));
    ToolBar1 = toolBar(tab, "ToolBar1", {T_Insert, T_Del, T_Edit, T_Save, T_Cancel});

    // currentSourceRow() of this view is the row that T_SaveClick updates when editing.
    DB_Time = named<ui::ListGrid>(tab, "DB_Time");
    DB_Time->setSourceModel(periodModel_);
    DB_Time->setColumnWidth(PeriodModel::ColName, 90);
    DB_Time->setColumnWidth(PeriodModel::ColIntime, 100);
    DB_Time->setColumnWidth(PeriodModel::ColOuttime, 100);
    DB_Time->setMinimumWidth(320);

    T_name = named<QLineEdit>(tab, "T_name");
    T_name->setMaxLength(50);
    T_intime = timeField(tab, "T_intime");
    T_outtime = timeField(tab, "T_outtime");
    T_in1 = timeField(tab, "T_in1");
    T_in2 = timeField(tab, "T_in2");
    T_out1 = timeField(tab, "T_out1");
    T_Out2 = timeField(tab, "T_Out2");
    // Grace minutes and credited time are whole minutes within one day, 0 to 1440.
    T_late = numberField(tab, "T_late", new QIntValidator(0, 1440, this));
    T_early = numberField(tab, "T_early", new QIntValidator(0, 1440, this));
    // Work days accept one decimal from 0 to 99 in the C locale, so "1.5" is typed with a dot
    // whatever the system locale; this matches the QLocale::c() read in T_SaveClick.
    auto* days = new QDoubleValidator(0, 99, 1, this);
    days->setLocale(QLocale::c());
    T_Day = numberField(tab, "T_Day", days);
    T_long = numberField(tab, "T_long", new QIntValidator(0, 1440, this));

    // The must-punch boxes sit in a box of their own: the entry enables the box, the floating
    // switch the boxes themselves.
    auto* mustPunch = new QWidget(tab);
    B_qd = named<QCheckBox>(mustPunch, "B_qd");
    B_qd->setText(QStringLiteral("必须签到"));
    B_qt = named<QCheckBox>(mustPunch, "B_qt");
    B_qt->setText(QStringLiteral("必须签退"));
    auto* mustPunchRow = new QHBoxLayout(mustPunch);
    mustPunchRow->setContentsMargins(0, 0, 0, 0);
    mustPunchRow->addWidget(B_qd);
    mustPunchRow->addWidget(B_qt);
    mustPunchRow->addStretch();
    B_fd = named<QCheckBox>(tab, "B_fd");
    B_fd->setText(QStringLiteral("浮动时段"));
    B_jb = named<QCheckBox>(tab, "B_jb");
    B_jb->setText(QStringLiteral("加班时段"));

    auto* panel = new QGridLayout;
    int row = 0;
    // Each call fills one grid row with a caption, a field and an optional unit label, then moves
    // on to the next row.
    auto addRow = [&](QLabel* caption, QWidget* field, QLabel* unit = nullptr) {
        panel->addWidget(caption, row, 0);
        panel->addWidget(field, row, 1);
        if (unit)
            panel->addWidget(unit, row, 2);
        ++row;
    };
    addRow(namedLabel(tab, "Label1", QStringLiteral("时间段名称:")), T_name);
    addRow(namedLabel(tab, "Label2", QStringLiteral("上班时间:")), T_intime);
    addRow(namedLabel(tab, "Label3", QStringLiteral("下班时间:")), T_outtime);
    addRow(namedLabel(tab, "Label4", QStringLiteral("开始签到时间:")), T_in1);
    addRow(namedLabel(tab, "Label5", QStringLiteral("结束签到时间:")), T_in2);
    addRow(namedLabel(tab, "Label6", QStringLiteral("开始签退时间:")), T_out1);
    addRow(namedLabel(tab, "Label7", QStringLiteral("结束签退时间:")), T_Out2);
    addRow(namedLabel(tab, "Label8", QStringLiteral("记迟到时间:")), T_late,
           namedLabel(tab, "Label9", QStringLiteral("分钟")));
    addRow(namedLabel(tab, "Label10", QStringLiteral("记早退时间:")), T_early,
           namedLabel(tab, "Label11", QStringLiteral("分钟")));
    addRow(namedLabel(tab, "Label12", QStringLiteral("记多少工作日:")), T_Day);
    addRow(namedLabel(tab, "Label13", QStringLiteral("记多少工作时长:")), T_long,
           namedLabel(tab, "Label14", QStringLiteral("分钟")));
    panel->addWidget(mustPunch, row++, 0, 1, 3);
    auto* kinds = new QHBoxLayout;
    kinds->addWidget(B_fd);
    kinds->addWidget(B_jb);
    kinds->addStretch();
    panel->addLayout(kinds, row++, 0, 1, 3);
    panel->setRowStretch(row, 1);
    panel->setColumnStretch(1, 1);

    auto* body = new QHBoxLayout;
    body->addWidget(DB_Time, 1);
    body->addLayout(panel);
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(ToolBar1);
    layout->addLayout(body, 1);

    // Focus leaving the start or end field is caught in eventFilter to fill the windows around it.
    T_intime->installEventFilter(this);
    T_outtime->installEventFilter(this);
    // Any text change in either field, including the setText calls from showPeriod, calls
    // recomputeLongtime, which acts only while adding.
    connect(T_intime, &QLineEdit::textChanged, this, &TFrmClass::recomputeLongtime);
    connect(T_outtime, &QLineEdit::textChanged, this, &TFrmClass::recomputeLongtime);
    // toggled also fires on setChecked, so showing a stored period enables or disables its window
    // fields too.
    connect(B_fd, &QCheckBox::toggled, this, &TFrmClass::B_fdClick);
    return tab;
}

QWidget* TFrmClass::buildCycleTab()
{
    auto* tab = named<QWidget>(this, "TabSheet2");
    T_Insert2 = ui::namedAction(this, "T_Insert2", QStringLiteral("增加(&A)"));
    T_Del2 = ui::namedAction(this, "T_Del2", QStringLiteral("删除(&D)"));
    T_Edit2 = ui::namedAction(this, "T_Edit2", QStringLiteral("修改(&E)"));
    T_Save2 = ui::namedAction(this, "T_Save2", QStringLiteral("保存(&S)"));
    T_Cancel2 = ui::namedAction(this, "T_Cancel2", QStringLiteral("取消(&C)"));
    ToolBar2 = toolBar(tab, "ToolBar2", {T_Insert2, T_Del2, T_Edit2, T_Save2, T_Cancel2});

    DB_Class = named<ui::ListGrid>(tab, "DB_Class");
    DB_Class->setSourceModel(cycleModel_);
    DB_Class->setColumnWidth(0, 88);
    DB_Class->horizontalHeader()->setStretchLastSection(true);
    DB_Class->setFixedWidth(150);

    B_name = named<QLineEdit>(tab, "B_name");
    B_name->setMaxLength(50);
    B_zq = named<QSpinBox>(tab, "B_zq");
    // The length counts units of B_dw; rebuildGridDays turns it into a number of days.
    B_zq->setRange(1, 100);
    B_dw = named<QComboBox>(tab, "B_dw");
    // The item index is stored as Units (0 day, 1 week, 2 month) and read back as a CycleUnit.
    B_dw->addItems({QStringLiteral("天"), QStringLiteral("周"), QStringLiteral("月")});
    cbAutoClass = named<QCheckBox>(tab, "cbAutoClass");
    cbAutoClass->setText(QStringLiteral("自动排班"));

    B_List = named<QTableView>(tab, "B_List");
    B_List->setProperty(texts::kNoTextsProperty, true); // headers and day labels from section Resource
    B_List->setModel(grid_);
    // Only one cell can be current, because B_DelClick and the hint work on the current cell
    // alone.
    B_List->setSelectionMode(QAbstractItemView::SingleSelection);
    B_List->setSelectionBehavior(QAbstractItemView::SelectItems);
    // The grid changes only through B_Add's dialog and the clear buttons, never by typing into a
    // cell.
    B_List->setEditTriggers(QAbstractItemView::NoEditTriggers);
    B_List->verticalHeader()->hide();
    // Widths for the label column and then the period columns.
    const int widths[] = {80, 100, 97, 96, 96};
    for (int c = 0; c < CycleGridModel::ColumnCount; ++c)
        B_List->setColumnWidth(c, widths[c]);

    B_Add = named<QToolButton>(tab, "B_Add");
    B_Add->setText(QStringLiteral("增加时间段"));
    B_Del = named<QToolButton>(tab, "B_Del");
    B_Del->setText(QStringLiteral("删除时间段"));
    B_Clear = named<QToolButton>(tab, "B_Clear");
    B_Clear->setText(QStringLiteral("清除时间段"));

    // The name on a line of its own (names run up to 50 characters), the length below it.
    auto* fields = new QGridLayout;
    fields->addWidget(namedLabel(tab, "Label15", QStringLiteral("班次名称:")), 0, 0);
    fields->addWidget(B_name, 0, 1, 1, 5);
    fields->addWidget(namedLabel(tab, "Label16", QStringLiteral("周期数:")), 1, 0);
    fields->addWidget(B_zq, 1, 1);
    fields->addWidget(namedLabel(tab, "Label17", QStringLiteral("周期单位:")), 1, 2);
    fields->addWidget(B_dw, 1, 3);
    fields->addWidget(cbAutoClass, 1, 4);
    fields->setColumnStretch(5, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(B_Add);
    buttons->addWidget(B_Del);
    buttons->addWidget(B_Clear);
    buttons->addStretch();
    auto* entry = new QVBoxLayout;
    entry->addLayout(fields);
    entry->addWidget(B_List, 1);
    entry->addLayout(buttons);
    auto* body = new QHBoxLayout;
    body->addWidget(DB_Class);
    body->addLayout(entry, 1);
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(ToolBar2);
    layout->addLayout(body, 1);

    // Changing the length or the unit rebuilds the days at once, keeping the places of the days
    // that remain.
    connect(B_zq, &QSpinBox::valueChanged, this, &TFrmClass::rebuildGridDays);
    connect(B_dw, &QComboBox::currentIndexChanged, this, &TFrmClass::rebuildGridDays);
    connect(B_Add, &QToolButton::clicked, this, &TFrmClass::B_AddClick);
    connect(B_Del, &QToolButton::clicked, this, &TFrmClass::B_DelClick);
    // B_Clear empties every place directly on the model, without asking.
    connect(B_Clear, &QToolButton::clicked, grid_, &CycleGridModel::clearAll);
    connect(B_List->selectionModel(), &QItemSelectionModel::currentChanged, this, &TFrmClass::B_ListSelectCell);
    return tab;
}

void TFrmClass::showEvent(QShowEvent* event)
{
    // Texts are applied on the first show only, after every widget exists; later shows keep them.
    if (!opened_) {
        opened_ = true;
        texts::applyToScreen(this, QStringLiteral("FrmClass"));
        // The first show opens on the period tab.
        PageControl1->setCurrentIndex(0);
    }
    QDialog::showEvent(event);
}

void TFrmClass::reject()
{
    // With no open entry the dialog closes at once, and a "no" to the question closes it without
    // saving.
    if (periods_->entryOpen() || cycles_->entryOpen()) {
        if (ui::confirm(this, texts::resource(QStringLiteral("MondifyData"), QStringLiteral("数据已改动，是否要保存？")))) {
            // The tabs are saved in turn, periods first.
            periods_->saveEntry();
            cycles_->saveEntry();
            if (periods_->entryOpen() || cycles_->entryOpen())
                return; // a refused save keeps the screen open with what was typed
        }
    }
    // Reached when no entry is open, after a "no", or after both saves closed their entries.
    QDialog::reject();
}

bool TFrmClass::eventFilter(QObject* watched, QEvent* event)
{
    // Only focus leaving the two time fields is handled; every event still goes on to the base
    // filter.
    if (event->type() == QEvent::FocusOut) {
        if (watched == T_intime)
            timeFieldLeft(T_intime, T_in1, T_in2);
        else if (watched == T_outtime)
            timeFieldLeft(T_outtime, T_out1, T_Out2);
    }
    return QDialog::eventFilter(watched, event);
}

// ---- Time periods ----

void TFrmClass::reloadPeriods(int showTimeid)
{
    DbStatus status;
    // A failed read is reported, but the model still takes whatever periodList returned.
    periodModel_->setPeriods(periodList(db_, &status));
    if (!status.ok())
        ui::showWarning(this, status.message());
    // The cycle grid reads its names from periodModel_, so it is redrawn after every reload.
    grid_->periodsChanged();
    const int row = periodModel_->rowOf(showTimeid);
    // A Timeid that rowOf does not find selects the first row instead.
    periods_->showSourceRow(row >= 0 ? row : 0);
}

void TFrmClass::showPeriod(int row)
{
    // An empty list or an out-of-range row leaves the fields as they were.
    if (row < 0 || row >= periodModel_->rowCount())
        return;
    const TimePeriod& p = periodModel_->at(row);
    T_name->setText(p.Timename);
    T_intime->setText(hourMinute(p.Intime));
    T_outtime->setText(hourMinute(p.Outtime));
    T_in1->setText(hourMinute(p.BIntime));
    T_in2->setText(hourMinute(p.EIntime));
    T_out1->setText(hourMinute(p.BOuttime));
    T_Out2->setText(hourMinute(p.EOuttime));
    T_late->setText(QString::number(p.Latetime));
    T_early->setText(QString::number(p.Leavetime));
    // One decimal is always shown: 1 shows as "1.0" and 0.5 as "0.5".
    T_Day->setText(QString::number(p.WorkDays, 'f', 1));
    T_long->setText(QString::number(p.Longtime));
    B_qd->setChecked(p.MustIn);
    B_qt->setChecked(p.MustOut);
    B_fd->setChecked(p.IsFreetime);
    B_jb->setChecked(p.IsOvertime);
}

void TFrmClass::beginPeriodEntry(int mode)
{
    // Only a new period gets defaults; editing keeps the fields that showPeriod filled.
    if (mode == ui::editmode::kAdding) {
        T_name->clear();
        // Setting the times can fire recomputeLongtime; T_long is set afterwards, so it ends at
        // 480, the eight hours from 09:00 to 17:00.
        T_intime->setText(QStringLiteral("09:00"));
        T_outtime->setText(QStringLiteral("17:00"));
        // Blank windows are filled by timeFieldLeft once the start or end field is left.
        for (QLineEdit* window : {T_in1, T_in2, T_out1, T_Out2})
            window->clear();
        T_late->setText(QStringLiteral("0"));
        T_early->setText(QStringLiteral("0"));
        T_Day->setText(QStringLiteral("1.0"));
        T_long->setText(QStringLiteral("480"));
        B_qd->setChecked(true);
        B_qt->setChecked(true);
        B_fd->setChecked(false);
        B_jb->setChecked(false);
    }
    T_name->setFocus();
}

// Leaving a start or end of work fills the blank window fields around it (30 minutes before and
// after, modulo 24 hours); a window already typed stays as typed.
void TFrmClass::timeFieldLeft(QLineEdit* field, QLineEdit* before, QLineEdit* after)
{
    // Outside an entry the fields only show a row, so leaving them does nothing.
    if (!periods_->entryOpen())
        return;
    const auto minutes = minutesIn(field);
    // An unreadable start or end warns on each focus-out and leaves the windows as they are.
    if (!minutes) {
        warnErrorTimeTable(this);
        return;
    }
    // Only a window left fully blank, whose text is just ":", is filled; a partly typed one is
    // kept as typed.
    if (!minutesIn(before) && before->text().trimmed() == QLatin1String(":"))
        before->setText(hourMinuteText(shiftedTimeOfDay(*minutes, -kWindowMargin)));
    // A start of 09:00 gives windows of 08:30 and 09:30, and a start of 00:10 wraps to 23:40
    // before it.
    if (!minutesIn(after) && after->text().trimmed() == QLatin1String(":"))
        after->setText(hourMinuteText(shiftedTimeOfDay(*minutes, kWindowMargin)));
}

// Only while a new period is entered does the credited time follow the start and end of work.
void TFrmClass::recomputeLongtime()
{
    // The null check covers a text change before the constructor has created periods_; editing an
    // existing period never rewrites T_long.
    if (periods_ == nullptr || periods_->mode() != ui::editmode::kAdding)
        return;
    const auto in = minutesIn(T_intime);
    const auto out = minutesIn(T_outtime);
    // An unreadable start or end sets 0 instead of keeping the old value.
    T_long->setText(QString::number(in && out ? creditedMinutes(*in, *out) : 0));
}

// A floating period has no windows, grace minutes or must-punch flags.
void TFrmClass::B_fdClick()
{
    // Disabling does not clear the fields; their values are still read on save.
    const bool fixed = !B_fd->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*> {T_in1, T_in2, T_out1, T_Out2, T_late, T_early, B_qd, B_qt})
        w->setEnabled(fixed);
}

ui::EntrySaved TFrmClass::T_SaveClick(int mode)
{
    // The mode comes from the editor; any mode other than adding updates the current row.
    const bool adding = mode == ui::editmode::kAdding;
    // The boxes are cleared even while hidden, so a period loaded with these flags loses them when
    // it is saved here.
    if (!floatingAndOvertime_) {
        B_fd->setChecked(false);
        B_jb->setChecked(false);
    }
    TimePeriod p;
    if (!adding)
        p.Timeid = periodModel_->at(DB_Time->currentSourceRow()).Timeid;
    // The name is trimmed, so "  Day " is stored and checked as "Day".
    p.Timename = T_name->text().trimmed();
    p.Intime = timeIn(T_intime);
    p.Outtime = timeIn(T_outtime);
    p.BIntime = timeIn(T_in1);
    p.EIntime = timeIn(T_in2);
    p.BOuttime = timeIn(T_out1);
    p.EOuttime = timeIn(T_Out2);
    p.IsFreetime = B_fd->isChecked();
    p.IsOvertime = B_jb->isChecked();
    bool late = true, early = true, workDays = true, longtime = true;
    p.Latetime = T_late->text().toInt(&late);
    p.Leavetime = T_early->text().toInt(&early);
    // Read with the C locale to match T_Day's validator: "1.5" gives 1.5 whatever the system
    // locale.
    p.WorkDays = QLocale::c().toDouble(T_Day->text(), &workDays);
    p.Longtime = T_long->text().toInt(&longtime);
    p.MustIn = B_qd->isChecked();
    p.MustOut = B_qt->isChecked();
    // All six times must be readable, the windows included, whatever the kind of period.
    const bool timesRead = p.Intime.isValid() && p.Outtime.isValid() && p.BIntime.isValid() && p.EIntime.isValid() &&
        p.BOuttime.isValid() && p.EOuttime.isValid();
    // The grace minutes of a floating period are not stored, so they need not be readable.
    const bool numbersRead = workDays && longtime && (p.IsFreetime || (late && early));
    // A single warning covers every unreadable time or number, and the entry stays open.
    if (!timesRead || !numbersRead) {
        warnErrorTimeTable(this);
        return ui::EntrySaved::No;
    }
    // Cycles and temporary shifts keep a period by its Timeid; the operator tells periods apart by
    // name, so a name must be given and must differ from the other periods' names.
    if (p.Timename.isEmpty()) {
        ui::showWarning(this, texts::resource(QStringLiteral("TimeNameEmpty"), QStringLiteral("请输入时间段名称！")));
        return ui::EntrySaved::No;
    }
    DbStatus status;
    // A failed lookup is checked first and refuses the save with the database's message instead of
    // the duplicate-name warning.
    if (periodNameTaken(db_, p.Timename, p.Timeid, &status) || !status.ok()) {
        if (!status.ok())
            return periods_->refuse(status);
        ui::showWarning(this, texts::resource(QStringLiteral("TimeNameSame"), QStringLiteral("已有同名的时间段，请换一个名称！")));
        return ui::EntrySaved::No;
    }
    if (adding) {
        // p.Timeid is handed to insertPeriod to receive the new key, which the reload below
        // selects.
        status = insertPeriod(db_, p, &p.Timeid);
    } else {
        bool found = true;
        status = updatePeriod(db_, p, &found);
        // The row was deleted elsewhere: the list is read again from its first row, and the entry
        // ends without a write.
        if (status.ok() && !found) {
            ui::showWarning(this, texts::resource(QStringLiteral("TimeTableGone"), QStringLiteral("该时间段已被删除，未能保存！")));
            reloadPeriods(0);
            return ui::EntrySaved::Yes; // nothing left to edit: back to browsing the list as it is
        }
    }
    if (!status.ok())
        return periods_->refuse(status);
    // The saved period is selected again by its Timeid.
    reloadPeriods(p.Timeid);
    return ui::EntrySaved::Yes;
}

bool TFrmClass::T_DelClick(int row)
{
    if (!ui::confirm(this, texts::resource(QStringLiteral("DeleteTimeTable"), QStringLiteral("确定要删除选中的时间段吗？"))))
        return false;
    // A failed delete keeps the list and the selection as they were.
    if (DbStatus status = deletePeriod(db_, periodModel_->at(row).Timeid); !status.ok()) {
        ui::showWarning(this, status.message());
        return false;
    }
    // The neighbour is read before the reload, while the model still holds the deleted row: the
    // row after it, else the row before, else 0. Deleting the last of three rows selects the
    // middle one.
    const int next = row + 1 < periodModel_->rowCount() ? periodModel_->at(row + 1).Timeid
        : row > 0                                      ? periodModel_->at(row - 1).Timeid
                                                       : 0;
    reloadPeriods(next);
    // The period left every cycle: show the cycle as it is stored now.
    if (!cycles_->entryOpen() && DB_Class->currentSourceRow() >= 0)
        showCycle(DB_Class->currentSourceRow());
    return true;
}

// ---- Shift cycles ----

void TFrmClass::reloadCycles(int showSchid)
{
    DbStatus status;
    // As with periods, a failed read still leaves whatever rows came back.
    cycleModel_->setCycles(cycleList(db_, &status));
    if (!status.ok())
        ui::showWarning(this, status.message());
    const int row = cycleModel_->rowOf(showSchid);
    cycles_->showSourceRow(row >= 0 ? row : 0);
    // showCycle does nothing for an empty list, so the grid and the name are emptied here; the
    // length and unit fields keep their values.
    if (cycleModel_->rowCount() == 0) {
        grid_->setDays(0, CycleUnit::Week);
        B_name->clear();
    }
}

void TFrmClass::showCycle(int row)
{
    if (row < 0 || row >= cycleModel_->rowCount())
        return;
    const ShiftCycle& c = cycleModel_->at(row);
    {
        // The blockers stop B_zq and B_dw from rebuilding the grid on each set; rebuildGridDays
        // below runs once with the final values.
        const QSignalBlocker zq(B_zq), dw(B_dw);
        B_name->setText(c.Schname);
        // A stored Units outside 0 to 2 is shown as the nearest unit, so 5 shows as month.
        B_dw->setCurrentIndex(std::clamp(c.Units, 0, 2));
        B_zq->setValue(c.Cycles);
        cbAutoClass->setChecked(c.AutoClass);
    }
    // The days are set before the placements, because setPlacements drops any day beyond the
    // current length.
    rebuildGridDays();
    DbStatus status;
    grid_->setPlacements(cyclePlacements(db_, c.Schid, &status));
    if (!status.ok())
        ui::showWarning(this, status.message());
    // The hint belonged to a cell of the cycle shown before.
    B_List->setToolTip(QString());
}

void TFrmClass::beginCycleEntry(int mode)
{
    // Editing starts from the grid of the cycle already shown.
    if (mode == ui::editmode::kAdding) {
        const QSignalBlocker zq(B_zq), dw(B_dw);
        B_name->clear();
        B_zq->setValue(1);
        B_dw->setCurrentIndex(int(CycleUnit::Week));
        cbAutoClass->setChecked(false);
        grid_->setDays(0, CycleUnit::Week); // no period of the cycle shown before carries over
        rebuildGridDays();
    }
    B_name->setFocus();
}

void TFrmClass::rebuildGridDays()
{
    // An index of -1 (no item) clamps to 0, a cycle of days.
    const auto unit = CycleUnit(std::clamp(B_dw->currentIndex(), 0, 2));
    // cycleDayCount turns the length and the unit into the number of grid rows.
    grid_->setDays(cycleDayCount(B_zq->value(), unit), unit);
}

void TFrmClass::B_AddClick()
{
    // The dialog works on grid_ itself; nothing reaches the database until T_Save2Click.
    TFrmClassTime dialog(periodModel_->periods(), *grid_, this);
    dialog.exec();
}

void TFrmClass::B_DelClick()
{
    const QModelIndex cell = B_List->currentIndex();
    // Without a current cell nothing is cleared; on the label column clearPlace does nothing.
    if (cell.isValid())
        grid_->clearPlace(cell.row(), cell.column());
    // The cell may now be empty, so the hint is brought up to date.
    B_ListSelectCell();
}

// A cell holding a period shows its settings as the grid's hint; any other cell clears it.
void TFrmClass::B_ListSelectCell()
{
    const QModelIndex cell = B_List->currentIndex();
    // periodHint builds the text from the period found; a cell whose Timeid find does not know
    // clears the hint.
    const TimePeriod* p = cell.isValid() ? periodModel_->find(grid_->timeidAt(cell.row(), cell.column())) : nullptr;
    if (!p) {
        B_List->setToolTip(QString());
        return;
    }
    B_List->setToolTip(periodHint(*p));
}

ui::EntrySaved TFrmClass::T_Save2Click(int mode)
{
    ShiftCycle c;
    // Any mode other than adding updates the cycle on the list's current row.
    if (mode != ui::editmode::kAdding)
        c.Schid = cycleModel_->at(DB_Class->currentSourceRow()).Schid;
    c.Schname = B_name->text();
    c.Cycles = B_zq->value();
    c.Units = B_dw->currentIndex();
    c.AutoClass = cbAutoClass->isChecked();
    bool found = true;
    // placements() leaves out places whose period is no longer listed, so a period deleted
    // meanwhile is not saved back.
    const DbStatus status = saveCycle(db_, c, grid_->placements(), &found);
    // A failed save keeps the entry open with what was typed.
    if (!status.ok())
        return cycles_->refuse(status);
    // The cycle was deleted elsewhere: the list is read again from its first row, and nothing was
    // stored.
    if (!found) {
        ui::showWarning(this, texts::resource(QStringLiteral("ScheduleGone"), QStringLiteral("该班次已被删除，未能保存！")));
        reloadCycles(0);
        return ui::EntrySaved::Yes; // nothing left to edit: back to browsing the list as it is
    }
    // After an insert, c.Schid holds the new key, so the new cycle is selected.
    reloadCycles(c.Schid);
    return ui::EntrySaved::Yes;
}

bool TFrmClass::T_Del2Click(int row)
{
    // deleteCycle also removes every employee's assignment of this cycle, so this one question
    // covers those as well.
    if (!ui::confirm(this, texts::resource(QStringLiteral("DeleteSchedule"), QStringLiteral("确定要删除选中的班次吗？"))))
        return false;
    if (DbStatus status = deleteCycle(db_, cycleModel_->at(row).Schid); !status.ok()) {
        ui::showWarning(this, status.message());
        return false;
    }
    // The neighbour is picked before the reload, as in T_DelClick: the next row, else the previous
    // one, else 0 for an emptied list.
    const int next = row + 1 < cycleModel_->rowCount() ? cycleModel_->at(row + 1).Schid
        : row > 0                                     ? cycleModel_->at(row - 1).Schid
                                                      : 0;
    reloadCycles(next);
    return true;
}

} // namespace kelvork::shifts
