/*
 * Builds and runs a four-tab dialog that edits attendance settings held in the database and
 * mirrored in the caller's AttendanceParameters. The basic-parameter tab is written only when OK
 * succeeds. A statistic item is written each time the operator leaves it or presses OK. Leave
 * classes and field values are written as each toolbar or button action completes. Cancel
 * therefore discards only the basic parameters. The dialog holds the database and the parameters
 * by reference, so both must outlive it; params_ changes only after a matching database write
 * succeeds.
 */
#include "frm_set.h"

#include "apply_texts.h"
#include "leave_class_model.h"
#include "list_grid.h"
#include "message_box.h"
#include "named_widgets.h"
#include "operation_log.h"
#include "parameter_store.h"
#include "texts.h"
#include "view_color.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace kelvork::params {

namespace {

using ui::named;

// Creates a named child through ui::named and sets its caption, so T must offer setText (labels,
// buttons, check boxes, radio buttons).
template <class T>
T* captioned(QWidget* parent, const char* name, const QString& text)
{
    auto* w = named<T>(parent, name);
    w->setText(text);
    return w;
}

// The range is set before the value, so the starting value is clamped to it; numberBox(p, name,
// 60, 1200, 30, 480) starts at 480 and steps by 30.
QSpinBox* numberBox(QWidget* parent, const char* name, int min, int max, int step, int value)
{
    auto* box = named<QSpinBox>(parent, name);
    box->setRange(min, max); // keeps its value within the range
    box->setSingleStep(step);
    box->setValue(value);
    return box;
}

// The colours offered for a leave class, as stored (0x00BBGGRR).
const int kColors[] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0x808080,
                       0xC0C0C0, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};

// Fills a 40x14 pixmap with the colour converted by colorOfViewColor and draws a one-pixel grey
// frame; width-1 and height-1 keep the frame inside the pixmap.
QIcon swatch(int viewColor)
{
    QPixmap pixmap(40, 14);
    pixmap.fill(colorOfViewColor(viewColor));
    QPainter painter(&pixmap);
    painter.setPen(Qt::gray);
    painter.drawRect(0, 0, pixmap.width() - 1, pixmap.height() - 1);
    QIcon icon(pixmap);
    icon.addPixmap(pixmap, QIcon::Disabled); // the colour stays visible while not editing
    return icon;
}

// A number as the operator typed it: '.' separates the decimals.
bool readNumber(const QString& text, double& value)
{
    // The C locale reads '.' whatever the system locale is, and trimming accepts " 1.5 " as 1.5;
    // empty text or text such as "1.5x" fails.
    bool ok = false;
    value = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok;
}

// The message comes from texts::resource under NotANumber, with a built-in default, and its %s is
// replaced by the text that failed to read.
QString notANumber(const QString& text)
{
    return texts::resource(QStringLiteral("NotANumber"), QStringLiteral("“%s”不是有效的数值，请重新输入！"))
        .replace(QStringLiteral("%s"), text);
}

} // namespace

TFrmSet::TFrmSet(Database& db, engine::AttendanceParameters& params, QWidget* parent)
    : QDialog(parent)
    , db_(db)
    , params_(params)
{
    setObjectName(QStringLiteral("FrmSet"));
    setWindowTitle(QStringLiteral("系统参数设定"));
    resize(520, 420);

    // Each build function appends its own tab, so the tab order follows the call order below.
    PageControl1 = named<QTabWidget>(this, "PageControl1");
    buildBasicTab();
    buildRulesTab();
    buildLeaveTab();
    buildFieldTab();

    // The OK and Cancel buttons are created after the tabs because the loop below also uses Z_Add
    // and Z_Del, which buildFieldTab creates.
    S_OK = captioned<QPushButton>(this, "S_OK", QStringLiteral("确定(&O)"));
    S_Exit = captioned<QPushButton>(this, "S_Exit", QStringLiteral("取消(&C)"));
    // Enter saves nothing: typed into a field of a tab (a leave class's name, a field value) it
    // must not store the whole screen and drop the entry that is open there.
    for (QPushButton* button : {S_OK, S_Exit, Z_Add, Z_Del})
        button->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(S_OK);
    buttons->addWidget(S_Exit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1, 1);
    layout->addLayout(buttons);

    connect(S_OK, &QPushButton::clicked, this, &TFrmSet::S_OKClick);
    // Cancel only rejects. Statistic items, leave classes and field values already written stay in
    // the database.
    connect(S_Exit, &QPushButton::clicked, this, &QDialog::reject);

    // Opening.
    reloadLeaveClasses(0);
    // The leave list is loaded first because it needs leaveEditor_ from buildLeaveTab; the basic
    // tab is then filled from params_.basePar.
    showBasePar();
    T_xm->setCurrentRow(0); // shows item 0 without storing anything
    // After addItems the combo is already at index 0, so this emits no change signal; Z_typeChange
    // is called directly to fill the value list.
    Z_type->setCurrentIndex(0);
    Z_typeChange();
    // A failed operation-log write only warns; the dialog still opens.
    if (DbStatus st = oplog::write(db_, oplog::WriteOPLog7()); !st.ok())
        ui::showWarning(this, st.message());
}

void TFrmSet::showEvent(QShowEvent* event)
{
    // Screen texts are applied on the first show only; textsApplied_ keeps later shows from
    // applying them again.
    if (!textsApplied_) {
        texts::applyToScreen(this, QStringLiteral("FrmSet"));
        textsApplied_ = true;
    }
    QDialog::showEvent(event);
}

// ---------------------------------------------------------------------------------------------
// TabSheet1: basic parameters

void TFrmSet::buildBasicTab()
{
    TabSheet1 = named<QWidget>(this, "TabSheet1");
    PageControl1->addTab(TabSheet1, QStringLiteral(" 基本参数 "));
    QWidget* p = TabSheet1;

    B_name = named<QLineEdit>(p, "B_name");
    B_name->setMaxLength(50);
    // A working day runs from 60 to 1200 minutes, in steps of 30.
    T_daylong = numberBox(p, "T_daylong", 60, 1200, 30, 480);
    C_Noin = captioned<QCheckBox>(p, "C_Noin", QStringLiteral("上班无签到时记为迟到"));
    T_latetime = numberBox(p, "T_latetime", 1, 480, 5, 60);
    C_Noout = captioned<QCheckBox>(p, "C_Noout", QStringLiteral("下班无签退时记为早退"));
    T_leavetime = numberBox(p, "T_leavetime", 1, 480, 5, 60);
    C_AutoaddIn = captioned<QCheckBox>(p, "C_AutoaddIn", QStringLiteral("上班"));
    // The overtime thresholds allow 0, while the late and early limits start at 1.
    T_AddtimeIn = numberBox(p, "T_AddtimeIn", 0, 480, 5, 60);
    C_Autoadd = captioned<QCheckBox>(p, "C_Autoadd", QStringLiteral("下班"));
    T_Addtime = numberBox(p, "T_Addtime", 0, 480, 5, 60);
    C_DeductIn = captioned<QCheckBox>(p, "C_DeductIn", QStringLiteral("上班是否进行扣除"));
    C_DeductOut = captioned<QCheckBox>(p, "C_DeductOut", QStringLiteral("下班是否进行扣除"));

    // Each row has its caption in column 0, its box in column 1 and its unit in column 2; row++ on
    // the last widget of a row moves on to the next row.
    auto* grid = new QGridLayout;
    int row = 0;
    grid->addWidget(captioned<QLabel>(p, "Label1", QStringLiteral("单位名称：")), row, 0);
    grid->addWidget(B_name, row++, 1, 1, 2);
    grid->addWidget(captioned<QLabel>(p, "Label2", QStringLiteral("一个工作日计为")), row, 0);
    grid->addWidget(T_daylong, row, 1);
    grid->addWidget(captioned<QLabel>(p, "Label3", QStringLiteral("分钟")), row++, 2);
    grid->addWidget(C_Noin, row, 0);
    grid->addWidget(T_latetime, row, 1);
    grid->addWidget(captioned<QLabel>(p, "Label4", QStringLiteral("分钟")), row++, 2);
    grid->addWidget(C_Noout, row, 0);
    grid->addWidget(T_leavetime, row, 1);
    grid->addWidget(captioned<QLabel>(p, "Label5", QStringLiteral("分钟")), row++, 2);
    grid->addWidget(C_AutoaddIn, row, 0);
    grid->addWidget(T_AddtimeIn, row, 1);
    grid->addWidget(captioned<QLabel>(p, "Label6", QStringLiteral("分钟前签到记加班")), row++, 2);
    grid->addWidget(C_Autoadd, row, 0);
    grid->addWidget(T_Addtime, row, 1);
    grid->addWidget(captioned<QLabel>(p, "Label7", QStringLiteral("分钟后签退记加班")), row++, 2);
    grid->addWidget(C_DeductIn, row, 0);
    grid->addWidget(C_DeductOut, row++, 1, 1, 2);

    GroupBox1 = named<QGroupBox>(p, "GroupBox1");
    GroupBox1->setTitle(QStringLiteral("时段跨两日时"));
    // Both radio buttons share GroupBox1, so checking one clears the other.
    B_day1 = captioned<QRadioButton>(GroupBox1, "B_day1", QStringLiteral("计为第一日"));
    B_day2 = captioned<QRadioButton>(GroupBox1, "B_day2", QStringLiteral("计为第二日"));
    auto* days = new QVBoxLayout(GroupBox1);
    days->addWidget(B_day1);
    days->addWidget(B_day2);

    GroupBox2 = named<QGroupBox>(p, "GroupBox2");
    GroupBox2->setTitle(QStringLiteral("加班倍率定义"));
    Overtime_1 = named<QLineEdit>(GroupBox2, "Overtime_1");
    Overtime_2 = named<QLineEdit>(GroupBox2, "Overtime_2");
    Overtime_3 = named<QLineEdit>(GroupBox2, "Overtime_3");
    auto* rates = new QGridLayout(GroupBox2);
    rates->addWidget(captioned<QLabel>(GroupBox2, "Label8", QStringLiteral("平日:")), 0, 0);
    rates->addWidget(Overtime_1, 0, 1);
    rates->addWidget(captioned<QLabel>(GroupBox2, "Label9", QStringLiteral("假日:")), 1, 0);
    rates->addWidget(Overtime_2, 1, 1);
    rates->addWidget(captioned<QLabel>(GroupBox2, "Label10", QStringLiteral("节日:")), 2, 0);
    rates->addWidget(Overtime_3, 2, 1);

    auto* groups = new QHBoxLayout;
    groups->addWidget(GroupBox1);
    groups->addWidget(GroupBox2);
    auto* layout = new QVBoxLayout(p);
    layout->addLayout(grid);
    layout->addLayout(groups);
    layout->addStretch();
}

void TFrmSet::showBasePar()
{
    const engine::TBasePar& b = params_.basePar;
    // 'g' with FloatingPointShortest writes the fewest digits that read back the same value, so
    // 1.5 shows as "1.5" and 2 as "2".
    const auto shortest = [](double v) { return QString::number(v, 'g', QLocale::FloatingPointShortest); };
    B_name->setText(QString::fromStdString(b.Company));
    T_daylong->setValue(b.Workdaylong);
    C_Noin->setChecked(b.Noclockin);
    T_latetime->setValue(b.Latetime);
    C_Noout->setChecked(b.Noclockout);
    T_leavetime->setValue(b.Leavetime);
    C_AutoaddIn->setChecked(b.IsovertimeIn);
    T_AddtimeIn->setValue(b.OvertimeIn);
    C_Autoadd->setChecked(b.Isovertime);
    T_Addtime->setValue(b.Overtime);
    C_DeductIn->setChecked(b.DeductIn);
    C_DeductOut->setChecked(b.DeductOut);
    (b.Twoday == 0 ? B_day1 : B_day2)->setChecked(true);
    Overtime_1->setText(shortest(b.WOvertime));
    Overtime_2->setText(shortest(b.HOvertime));
    Overtime_3->setText(shortest(b.FOvertime));
}

void TFrmSet::S_OKClick()
{
    // The shown statistic item is stored first. A bad minimum unit there stops OK before the rates
    // are read or anything else is written.
    if (!storeItem())
        return;
    double rates[3] = {};
    QLineEdit* const rateTexts[3] = {Overtime_1, Overtime_2, Overtime_3};
    // The rates are checked in order; the first unreadable one gets a warning and the focus, and
    // nothing is written.
    for (int i = 0; i < 3; ++i) {
        if (!readNumber(rateTexts[i]->text(), rates[i])) {
            ui::showWarning(this, notANumber(rateTexts[i]->text()));
            rateTexts[i]->setFocus();
            return;
        }
    }
    // The copy starts from the current record, so fields this tab does not show keep their values.
    engine::TBasePar b = params_.basePar;
    b.Company = B_name->text().toStdString();
    b.Workdaylong = T_daylong->value();
    // Only 0 or 1 is saved, whatever Twoday held before.
    b.Twoday = B_day1->isChecked() ? 0 : 1;
    b.Noclockin = C_Noin->isChecked();
    b.Noclockout = C_Noout->isChecked();
    b.Isovertime = C_Autoadd->isChecked();
    b.Latetime = T_latetime->value();
    b.Leavetime = T_leavetime->value();
    b.Overtime = T_Addtime->value();
    b.WOvertime = rates[0];
    b.HOvertime = rates[1];
    b.FOvertime = rates[2];
    b.IsovertimeIn = C_AutoaddIn->isChecked();
    b.OvertimeIn = T_AddtimeIn->value();
    b.DeductIn = C_DeductIn->isChecked();
    b.DeductOut = C_DeductOut->isChecked();
    // When the write fails, the dialog stays open and params_ keeps its old record.
    if (DbStatus st = writeBaseParaAndCompany(db_, b); !st.ok()) {
        ui::showWarning(this, st.message());
        return;
    }
    // The record takes the row as stored (the rates with their one decimal).
    if (DbStatus st = readBasePara(db_, b); !st.ok())
        ui::showWarning(this, st.message());
    // Reached only after a successful write; a failed read-back only warns.
    params_.basePar = b;
    accept();
}

// ---------------------------------------------------------------------------------------------
// TabSheet2: statistic rules

void TFrmSet::buildRulesTab()
{
    TabSheet2 = named<QWidget>(this, "TabSheet2");
    PageControl1->addTab(TabSheet2, QStringLiteral(" 统计规则 "));
    QWidget* p = TabSheet2;

    // The row order is the index into params_.items and engine::kStatItemNames, which storeItem
    // relies on.
    T_xm = named<QListWidget>(p, "T_xm");
    T_xm->addItems({QStringLiteral("正常"), QStringLiteral("迟到"), QStringLiteral("早退"),
                    QStringLiteral("公出"), QStringLiteral("请假"), QStringLiteral("旷工"),
                    QStringLiteral("外出"), QStringLiteral("加班"), QStringLiteral("自由加班")});
    T_name = named<QComboBox>(p, "T_name");
    // The chosen index is saved as the item's Units.
    T_name->addItems({QStringLiteral("分钟"), QStringLiteral("小时"), QStringLiteral("工作日")});
    T_count = named<QLineEdit>(p, "T_count");
    GroupBox3 = named<QGroupBox>(p, "GroupBox3");
    GroupBox3->setTitle(QStringLiteral("舍入控制"));
    T_sr1 = captioned<QRadioButton>(GroupBox3, "T_sr1", QStringLiteral("向下舍弃"));
    T_sr2 = captioned<QRadioButton>(GroupBox3, "T_sr2", QStringLiteral("向上进位"));
    T_sr3 = captioned<QRadioButton>(GroupBox3, "T_sr3", QStringLiteral("四舍五入"));
    // This is the default only until showItem checks the item's own rounding choice.
    T_sr3->setChecked(true);
    auto* rounding = new QVBoxLayout(GroupBox3);
    rounding->addWidget(T_sr1);
    rounding->addWidget(T_sr2);
    rounding->addWidget(T_sr3);
    T_lj = captioned<QCheckBox>(p, "T_lj", QStringLiteral("累计后进行舍入"));
    T_ac = captioned<QCheckBox>(p, "T_ac", QStringLiteral("按次数进行计算"));

    auto* settings = new QGridLayout;
    settings->addWidget(captioned<QLabel>(p, "Label12", QStringLiteral("统计单位:")), 0, 0);
    settings->addWidget(T_name, 0, 1);
    settings->addWidget(captioned<QLabel>(p, "Label13", QStringLiteral("最小单位数:")), 1, 0);
    settings->addWidget(T_count, 1, 1);
    settings->addWidget(GroupBox3, 2, 0, 1, 2);
    settings->addWidget(T_lj, 3, 0, 1, 2);
    settings->addWidget(T_ac, 4, 0, 1, 2);
    settings->setRowStretch(5, 1);
    auto* items = new QVBoxLayout;
    items->addWidget(captioned<QLabel>(p, "Label11", QStringLiteral("统计项目:")));
    items->addWidget(T_xm);
    auto* layout = new QHBoxLayout(p);
    layout->addLayout(items);
    layout->addLayout(settings, 1);

    connect(T_xm, &QListWidget::currentRowChanged, this, &TFrmSet::T_xmClick);
    connect(T_ac, &QCheckBox::toggled, this, &TFrmSet::T_acClick);
}

void TFrmSet::T_xmClick()
{
    const int chosen = T_xm->currentRow();
    // Choosing the shown row again, including after the revert below, does nothing.
    if (chosen == shownItem_)
        return;
    if (!storeItem()) { // the shown item stays chosen
        // The signal is blocked so that moving the selection back does not call T_xmClick again.
        const QSignalBlocker block(T_xm);
        T_xm->setCurrentRow(shownItem_);
        return;
    }
    showItem(chosen);
}

void TFrmSet::showItem(int index)
{
    // shownItem_ is set before the range check, so a row of -1 records that no item is shown and
    // storeItem then skips.
    shownItem_ = index;
    if (index < 0 || index >= int(engine::StatItemCount))
        return;
    const engine::TStatItem& item = params_.items[std::size_t(index)];
    // A Units value outside the combo shows no unit, and storeItem saves it as -1 unless the
    // operator picks one.
    T_name->setCurrentIndex(item.Units >= 0 && item.Units < T_name->count() ? item.Units : -1);
    // The minimum is shown with one decimal: 2 shows as "2.0".
    T_count->setText(QString::asprintf("%.1f", item.MinUnit));
    (item.SRControl == 0 ? T_sr1 : item.SRControl == 1 ? T_sr2 : T_sr3)->setChecked(true);
    T_lj->setChecked(item.Isaddup);
    // The blocker keeps T_acClick from running while the box is set; applyCountMode then runs once
    // with the final state.
    const QSignalBlocker block(T_ac);
    T_ac->setChecked(item.Istimes);
    applyCountMode();
}

bool TFrmSet::storeItem()
{
    // With no item shown there is nothing to store, and this counts as success.
    if (shownItem_ < 0 || shownItem_ >= int(engine::StatItemCount))
        return true;
    // Only the exact text "0" is turned into "1"; "0.0" reads as 0 and fails the check below.
    if (T_count->text() == QLatin1String("0"))
        T_count->setText(QStringLiteral("1"));
    double minUnit = 0;
    if (!readNumber(T_count->text(), minUnit)) {
        ui::showWarning(this, notANumber(T_count->text()));
        return false;
    }
    // Written as !(minUnit > 0) so that a NaN also fails.
    if (!(minUnit > 0)) { // figures are multiples of it: it cannot be 0 or less
        ui::showWarning(this,
                        texts::resource(QStringLiteral("MinUnitNotPositive"),
                                        QStringLiteral("最小单位数必须大于0，请重新输入！")));
        return false;
    }
    // The item starts from the stored one so unseen fields survive, and its name is reset from
    // kStatItemNames by index.
    engine::TStatItem item = params_.items[std::size_t(shownItem_)];
    item.Itemname = engine::kStatItemNames[std::size_t(shownItem_)];
    // The unit, minimum and rounding are saved even when occurrence counting has disabled their
    // widgets.
    item.Units = T_name->currentIndex();
    item.MinUnit = minUnit;
    item.SRControl = T_sr1->isChecked() ? 0 : T_sr2->isChecked() ? 1 : 2;
    item.Isaddup = T_lj->isChecked();
    item.Istimes = T_ac->isChecked();
    if (DbStatus st = writeStatItem(db_, item); !st.ok()) {
        ui::showWarning(this, st.message());
        return false;
    }
    // params_ follows only after the database write succeeded.
    params_.items[std::size_t(shownItem_)] = item;
    return true;
}

void TFrmSet::T_acClick() { applyCountMode(); }

void TFrmSet::applyCountMode()
{
    // An item counted by occurrences has no unit, minimum or rounding.
    const bool counted = T_ac->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*> {T_name, T_count, T_sr1, T_sr2, T_sr3, T_lj})
        w->setEnabled(!counted);
    // The cleared accumulate box is what storeItem saves for a counted item; the disabled widgets
    // keep their values.
    if (counted)
        T_lj->setChecked(false);
}

// ---------------------------------------------------------------------------------------------
// TabSheet3: leave classes

void TFrmSet::buildLeaveTab()
{
    TabSheet3 = named<QWidget>(this, "TabSheet3");
    PageControl1->addTab(TabSheet3, QStringLiteral(" 假类设置 "));
    QWidget* p = TabSheet3;

    ToolBar1 = named<QToolBar>(p, "ToolBar1");
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    T_Insert = ui::namedAction(this, "T_Insert", QStringLiteral("增加(&A)"));
    T_Del = ui::namedAction(this, "T_Del", QStringLiteral("删除(&D)"));
    T_Edit = ui::namedAction(this, "T_Edit", QStringLiteral("修改(&E)"));
    T_Save = ui::namedAction(this, "T_Save", QStringLiteral("保存(&S)"));
    T_Cancel = ui::namedAction(this, "T_Cancel", QStringLiteral("取消(&C)"));
    ToolBar1->addActions({T_Insert, T_Del, T_Edit, T_Save, T_Cancel});

    // The model has the dialog as its QObject parent.
    leaveModel_ = new LeaveClassModel(this);
    DB_Leave = named<ui::ListGrid>(p, "DB_Leave");
    DB_Leave->setSourceModel(leaveModel_);
    DB_Leave->setProperty(texts::kColumnNamesProperty,
                          QStringList {QStringLiteral("DB_LeaveColumn1"), QStringLiteral("DB_LeaveColumn2")});
    DB_Leave->setColumnWidth(LeaveClassModel::ColName, 110);
    DB_Leave->setColumnWidth(LeaveClassModel::ColColor, 73);

    L_name = named<QLineEdit>(p, "L_name");
    L_name->setMaxLength(50);
    L_Color = named<QComboBox>(p, "L_Color");
    L_Color->setProperty(texts::kNoTextsProperty, true); // colour swatches, no texts
    L_Color->setIconSize(QSize(40, 14));
    // Each entry carries its stored colour value as item data; chosenViewColor reads that value
    // back.
    for (int c : kColors)
        L_Color->addItem(swatch(c), QString(), c);
    L_Show = named<QLineEdit>(p, "L_Show");
    L_Show->setMaxLength(2);

    auto* entry = new QGridLayout;
    entry->addWidget(captioned<QLabel>(p, "Label14", QStringLiteral("假类名称:")), 0, 0);
    entry->addWidget(L_name, 0, 1);
    entry->addWidget(captioned<QLabel>(p, "Label15", QStringLiteral("表示颜色:")), 1, 0);
    entry->addWidget(L_Color, 1, 1);
    entry->addWidget(captioned<QLabel>(p, "Label16", QStringLiteral("表示字符:")), 2, 0);
    entry->addWidget(L_Show, 2, 1);
    entry->setRowStretch(3, 1);
    auto* body = new QHBoxLayout;
    body->addWidget(DB_Leave, 1);
    body->addLayout(entry);
    auto* layout = new QVBoxLayout(p);
    layout->addWidget(ToolBar1);
    layout->addLayout(body, 1);

    leaveEditor_ = new ui::RecordEditor(this, DB_Leave, {T_Insert, T_Del, T_Edit, T_Save, T_Cancel},
                                        ui::editmode::kEditingOrBrowsing);
    leaveEditor_->setEntryWidgets({L_name, L_Show, L_Color});
    // The record editor drives the toolbar and calls back into these four handlers; save and
    // deleteRow report whether their step succeeded.
    leaveEditor_->showRow = [this](int row) { showLeaveClass(row); };
    leaveEditor_->beginEntry = [this](int mode) { beginLeaveEntry(mode); };
    leaveEditor_->save = [this](int mode) { return T_SaveClick(mode); };
    leaveEditor_->deleteRow = [this](int row) { return T_DelClick(row); };
}

// Rereads the table, copies it into params_ and the model, and selects the row of selectClassid,
// or the first row when that id is absent, as with 0 at opening.
void TFrmSet::reloadLeaveClasses(int selectClassid)
{
    std::vector<engine::TLeaveClass> classes;
    // A read failure only warns; the model and params_ still take the list as read.
    if (DbStatus st = readLeaveClasses(db_, classes); !st.ok())
        ui::showWarning(this, st.message());
    // Copied before the vector is moved into the model below.
    params_.leaveClasses = classes; // the calculation's leave classes follow the table
    leaveModel_->setClasses(std::move(classes));
    const int row = leaveModel_->rowOf(selectClassid);
    // Row 0 is asked for even when the model is empty; showLeaveClass ignores rows out of range.
    leaveEditor_->showSourceRow(row >= 0 ? row : 0);
}

void TFrmSet::showLeaveClass(int row)
{
    if (row < 0 || row >= leaveModel_->rowCount())
        return;
    const engine::TLeaveClass& c = leaveModel_->at(row);
    L_name->setText(QString::fromStdString(c.Classname));
    selectColor(c.ViewColor);
    L_Show->setText(QString::fromStdString(c.Showas));
}

void TFrmSet::selectColor(int viewColor)
{
    int index = L_Color->findData(viewColor);
    if (index < 0) { // a colour from elsewhere keeps its place in the list
        L_Color->addItem(swatch(viewColor), QString(), viewColor);
        index = L_Color->count() - 1;
    }
    L_Color->setCurrentIndex(index);
}

int TFrmSet::chosenViewColor() const { return L_Color->currentData().toInt(); }

// Adding clears the name and display character but keeps the colour chosen for the previous row.
void TFrmSet::beginLeaveEntry(int mode)
{
    if (mode == ui::editmode::kAdding) {
        L_name->clear();
        L_Show->clear();
    }
    L_name->setFocus();
}

ui::EntrySaved TFrmSet::T_SaveClick(int mode)
{
    const bool adding = mode == ui::editmode::kAdding;
    engine::TLeaveClass c;
    // Editing starts from the current row's class, so its Classid and any unseen fields are kept.
    if (!adding)
        c = leaveModel_->at(DB_Leave->currentSourceRow());
    const QString name = L_name->text().trimmed();
    // The name is trimmed before checking and storing. Each problem warns, focuses the name field
    // and returns No, so the entry stays open.
    switch (checkLeaveClassName(leaveModel_->classes(), c.Classid, name)) {
    case LeaveNameProblem::None:
        break;
    case LeaveNameProblem::Empty:
        ui::showWarning(
            this, texts::resource(QStringLiteral("LeaveNameEmpty"), QStringLiteral("请输入假类名称！")));
        L_name->setFocus();
        return ui::EntrySaved::No;
    case LeaveNameProblem::SameAsClass:
        ui::showWarning(this,
                        texts::resource(QStringLiteral("LeaveNameExists"),
                                        QStringLiteral("该假类名称已经存在，请重新输入！")));
        L_name->setFocus();
        return ui::EntrySaved::No;
    case LeaveNameProblem::FixedField:
        ui::showWarning(this,
                        texts::resource(QStringLiteral("LeaveNameReserved"),
                                        QStringLiteral("假类名称“%s”是统计表的固定字段名，请重新输入！"))
                            .replace(QStringLiteral("%s"), name));
        L_name->setFocus();
        return ui::EntrySaved::No;
    }
    c.Classname = name.toStdString();
    c.ViewColor = chosenViewColor();
    c.Showas = L_Show->text().toStdString();
    const DbStatus st = adding ? addLeaveClass(db_, c) : updateLeaveClass(db_, c);
    if (!st.ok()) // the entry stays open with what was typed
        return leaveEditor_->refuse(st);
    // The reload selects the saved class by c.Classid, or the first row when that id is not found.
    reloadLeaveClasses(c.Classid);
    return ui::EntrySaved::Yes;
}

bool TFrmSet::T_DelClick(int row)
{
    // If the operator declines, the method returns false and nothing is deleted.
    if (!ui::confirm(
            this,
            texts::resource(QStringLiteral("DeleteHDtype"), QStringLiteral("确定要删除选中的假类吗？"))))
        return false;
    if (DbStatus st = deleteLeaveClass(db_, leaveModel_->at(row).Classid); !st.ok()) {
        ui::showWarning(this, st.message());
        return false;
    }
    // The model still holds the old list here. Deleting row 2 of 5 selects the class at row 3;
    // deleting row 4 of 5 selects the class at row 3; deleting the only row passes 0.
    const int next = row + 1 < leaveModel_->rowCount() ? leaveModel_->at(row + 1).Classid
        : row > 0                                      ? leaveModel_->at(row - 1).Classid
                                                       : 0;
    reloadLeaveClasses(next);
    // With no rows left, showLeaveClass returns early, so the entry fields are cleared here.
    if (leaveModel_->rowCount() == 0) {
        L_name->clear();
        L_Show->clear();
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// TabSheet4: field values

void TFrmSet::buildFieldTab()
{
    TabSheet4 = named<QWidget>(this, "TabSheet4");
    PageControl1->addTab(TabSheet4, QStringLiteral(" 字段定义 "));
    QWidget* p = TabSheet4;

    // The chosen index is passed to fieldNameOfType to pick the stored field.
    Z_type = named<QComboBox>(p, "Z_type");
    Z_type->addItems(
        {QStringLiteral("职务"), QStringLiteral("学历"), QStringLiteral("专业"), QStringLiteral("民族")});
    Z_List = named<QListWidget>(p, "Z_List");
    Z_List->setProperty(texts::kNoTextsProperty, true); // values from the database
    Z_Text = named<QLineEdit>(p, "Z_Text");
    Z_Text->setMaxLength(50);
    Z_Add = captioned<QPushButton>(p, "Z_Add", QStringLiteral("增加(&A)"));
    Z_Del = captioned<QPushButton>(p, "Z_Del", QStringLiteral("删除(&D)"));

    auto* grid = new QGridLayout(p);
    grid->addWidget(captioned<QLabel>(p, "Label17", QStringLiteral("字段名称:")), 0, 0);
    grid->addWidget(Z_type, 0, 1);
    grid->addWidget(Z_List, 1, 0, 1, 2);
    grid->addWidget(captioned<QLabel>(p, "Label18", QStringLiteral("输入新的字段值:")), 2, 0, 1, 2);
    grid->addWidget(Z_Text, 3, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Z_Add);
    buttons->addWidget(Z_Del);
    grid->addLayout(buttons, 4, 0, 1, 2);

    // Each change of field type rereads that field's values.
    connect(Z_type, &QComboBox::currentIndexChanged, this, &TFrmSet::Z_typeChange);
    connect(Z_Add, &QPushButton::clicked, this, &TFrmSet::Z_AddClick);
    connect(Z_Del, &QPushButton::clicked, this, &TFrmSet::Z_DelClick);
}

void TFrmSet::Z_typeChange()
{
    // Typed text and the old values are cleared even when no type is chosen.
    Z_Text->clear();
    Z_List->clear();
    if (Z_type->currentIndex() < 0)
        return;
    QStringList values;
    // A read failure only warns; the list shows whatever was read.
    if (DbStatus st = readFieldValues(db_, fieldNameOfType(Z_type->currentIndex()), values); !st.ok())
        ui::showWarning(this, st.message());
    Z_List->addItems(values);
}

void TFrmSet::Z_AddClick()
{
    const QString value = Z_Text->text();
    // Only completely empty text is refused; the value is not trimmed.
    if (value.isEmpty() || Z_type->currentIndex() < 0) {
        Z_Text->setFocus();
        return;
    }
    // A value already shown, matched exactly, is refused and the typed text is cleared.
    if (!Z_List->findItems(value, Qt::MatchExactly).isEmpty()) {
        ui::showWarning(this,
                        texts::resource(QStringLiteral("SameValue"),
                                        QStringLiteral("输入的字段值已经存在，请重新输入！")));
        Z_Text->clear();
        return;
    }
    if (DbStatus st = addFieldValue(db_, fieldNameOfType(Z_type->currentIndex()), value); !st.ok()) {
        ui::showWarning(this, st.message());
        return;
    }
    // The list gains the value only after the database accepted it.
    Z_List->addItem(value);
    Z_Text->clear();
    Z_Text->setFocus();
}

void TFrmSet::Z_DelClick()
{
    const QList<QListWidgetItem*> selected = Z_List->selectedItems();
    if (selected.isEmpty() || Z_type->currentIndex() < 0)
        return;
    if (!ui::confirm(
            this, texts::resource(QStringLiteral("DeleteValue"), QStringLiteral("您确定要删除该字段值吗？"))))
        return;
    // Only the first selected value is deleted.
    QListWidgetItem* item = selected.first();
    if (DbStatus st = deleteFieldValue(db_, fieldNameOfType(Z_type->currentIndex()), item->text());
        !st.ok()) {
        ui::showWarning(this, st.message());
        return;
    }
    // Deleting the item also removes it from Z_List.
    delete item;
}

} // namespace kelvork::params
