/*
 * Builds and runs the attendance result screen: a toolbar, department and employee pickers, a date
 * and time span, and four tabbed grids over working tables that the calculation fills.
 * S_CountClick runs the calculation into tables_ behind a progress window that can cancel it, then
 * reloads the models and reapplies the category filters. Each model reads tables_ through a
 * row-count callback, so tables_ and the models must be reloaded together. Right-click menus on
 * the grids export, print, filter and hide columns; retype or delete punches and save them;
 * explain a row by tracing one employee; or edit a period's overtime. While a run works on
 * tables_, running_ blocks a second run, closing and a re-show.
 */
#include "frm_check.h"

#include "add_time_store.h"
#include "apply_texts.h"
#include "category_filters.h"
#include "cell_button_delegate.h"
#include "check_store.h"
#include "column_visibility.h"
#include "dept_tree_widgets.h"
#include "frm_preview.h"
#include "frm_process.h"
#include "grid_printout.h"
#include "list_export.h"
#include "list_grid.h"
#include "menu_rights.h"
#include "message_box.h"
#include "named_widgets.h"
#include "parameter_loader.h"
#include "pause.h"
#include "punch_handling.h"
#include "remembered_selection.h"
#include "result_columns.h"
#include "rights.h"
#include "run_texts.h"
#include "set_add_time_form.h"
#include "texts.h"
#include "trace_format.h"
#include "unit_texts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTabWidget>
#include <QTimeEdit>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <sstream>

namespace kelvork::check {

namespace {

// The section in which texts::lookup finds this screen's keys; applyToScreen is given the same
// one.
const QString kSection = QStringLiteral("FrmCheck");
constexpr int kAddTimeColumn = 11; // DB_ClassColumn12, the period's overtime TAdd

// Looks up a key in this screen's section, with the built-in text as the fallback.
QString frmText(const char* key, const QString& defaultText)
{
    return texts::lookup(kSection, QLatin1String(key), defaultText);
}

// Adapts string_view to the texts resource lookup, in the shape CalcTexts::FromLookup expects. The
// views are converted by explicit size because they need not end in a null.
std::string resourceText(std::string_view key, std::string_view builtIn)
{
    return texts::resource(QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())),
                           QString::fromUtf8(builtIn.data(), static_cast<qsizetype>(builtIn.size())))
        .toStdString();
}

// Each field's built-in value is passed as the fallback, so a missing resource key keeps the
// default wording.
results::RunTexts runTexts()
{
    results::RunTexts t;
    auto get = [](const char* key, std::string& text) { text = resourceText(key, text); };
    get("CheckRecordCaption", t.CheckRecordCaption);
    get("CheckRecordProcess1", t.CheckRecordProcess1);
    get("CheckRecordProcess2", t.CheckRecordProcess2);
    get("CheckRecordProcess3", t.CheckRecordProcess3);
    get("NoUser", t.NoUser);
    return t;
}

QString q(const std::string& s) { return QString::fromStdString(s); }

// The engine's day number for a calendar date; the run request uses it for both ends of the span.
engine::DayNumber dayOf(const QDate& date)
{
    return engine::DayFromCivil(date.year(), date.month(), date.day());
}

// Seconds since midnight: 00:00:01 gives 1, and 23:59:59 gives 86399.
int secondsOf(const QTime& time) { return time.hour() * 3600 + time.minute() * 60 + time.second(); }

// A checkable item starts checked and a plain one unchecked, so every filter and column item
// begins in the on state.
QAction* item(QMenu* menu, const char* name, const QString& caption, bool checkable = false)
{
    QAction* a = ui::namedAction(menu, name, caption);
    a->setCheckable(checkable);
    a->setChecked(checkable);
    menu->addAction(a);
    return a;
}

QMenu* submenu(QMenu* parent, const char* name, const QString& caption)
{
    auto* m = new QMenu(caption, parent);
    m->setObjectName(QLatin1String(name));
    parent->addMenu(m);
    return m;
}

// customContextMenuRequested reports positions in viewport coordinates for a scroll area, so the
// point is mapped from the viewport before the menu pops up there.
void showPopupOnRightClick(ui::ListGrid* grid, QMenu* menu)
{
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(grid, &QWidget::customContextMenuRequested, menu,
                     [grid, menu](const QPoint& at) { menu->popup(grid->viewport()->mapToGlobal(at)); });
}

// A header click sorts in the grid's model, which reads each value once: half a million punch
// rows sort in a fraction of a second, where sorting through the view's proxy would take seconds.
void sortInModel(ui::ListGrid* grid)
{
    // The view's own sorting stays off; otherwise the proxy would sort as well as the model.
    grid->setSortingEnabled(false);
    QHeaderView* header = grid->horizontalHeader();
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    // Section -1 shows no indicator, so rows start in the table's own order.
    header->setSortIndicator(-1, Qt::AscendingOrder);
    // The header has turned its indicator already when it reports the click.
    QObject::connect(header, &QHeaderView::sectionClicked, grid, [grid, header] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Sorts the source model by the section and order the header already shows, under a wait
        // cursor for the length of the sort.
        grid->sourceModel()->sort(header->sortIndicatorSection(), header->sortIndicatorOrder());
        QApplication::restoreOverrideCursor();
    });
}

// Hides or shows the column and, when the grid has a list name, stores the choice under that list
// and column name so a later opening can restore it.
void setColumnShown(ui::ListGrid* grid, int column, bool shown)
{
    grid->setColumnHidden(column, !shown);
    if (!grid->listName().isEmpty())
        ui::setColumnVisible(ui::columnRegistryPath(grid->listName(), grid->columnName(column)), shown);
}

} // namespace

// The three fixed models are built over tables_ before buildControls, which attaches them to the
// grids. The totals model comes last from rebuildStatGrid, because it fills the totals column menu
// that buildMenus creates.
TFrmCheck::TFrmCheck(Database& db, QWidget* parent)
    : QDialog(parent)
    , db_(db)
{
    setObjectName(QStringLiteral("FrmCheck"));
    setWindowTitle(QStringLiteral("考勤统计报表"));
    // The engine's output texts come from the same resource lookup as the rest of the screen.
    texts_ = engine::CalcTexts::FromLookup(resourceText);
    // The totals start with no leave class names; showEvent defines them from the loaded
    // attendance parameters.
    tables_.MemStat.leaveClassNames.clear();
    // Each model's row-count callback reads the current size of its table in tables_, so a reload
    // shows whatever the last run put there.
    recordModel_ = new ResultTableModel(recordColumns(tables_), [this] { return tables_.MemRecord2.rows.size(); }, this);
    periodModel_ = new ResultTableModel(periodColumns(tables_), [this] { return tables_.MemUClass.size(); }, this);
    abnorModel_ = new ResultTableModel(abnorColumns(tables_, texts_), [this] { return tables_.MemAbnor.rows.size(); }, this);
    buildControls();
    buildMenus();
    rebuildStatGrid();
}

TFrmCheck::~TFrmCheck() = default;

void TFrmCheck::buildControls()
{
    ToolBar1 = ui::named<QToolBar>(this, "ToolBar1");
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    S_Count = ui::namedAction(this, "S_Count", QStringLiteral("查询计算"));
    S_Report = ui::namedAction(this, "S_Report", QStringLiteral("报表预览"));
    S_Export = ui::namedAction(this, "S_Export", QStringLiteral("数据导出"));
    S_Exception = ui::namedAction(this, "S_Exception", QStringLiteral("异常处理"));
    ToolBar1->addActions({S_Count, S_Report, S_Export, S_Exception});
    connect(S_Count, &QAction::triggered, this, &TFrmCheck::S_CountClick);
    // Export acts on the grid of the tab shown; the report and handling buttons pop up their menus
    // at the cursor.
    connect(S_Export, &QAction::triggered, this, [this] { exportGrid(activeGrid()); });
    connect(S_Report, &QAction::triggered, this, [this] { PopupMenu5->popup(QCursor::pos()); });
    connect(S_Exception, &QAction::triggered, this, [this] { PopupMenu6->popup(QCursor::pos()); });

    GroupBox1 = ui::named<QGroupBox>(this, "GroupBox1");
    GroupBox1->setTitle(QStringLiteral("起止时间"));
    Label1 = ui::named<QLabel>(this, "Label1");
    Label1->setText(QStringLiteral("工作部门:"));
    U_Dept = ui::named<ui::DeptPicker>(this, "U_Dept");
    U_Dept->setMinimumWidth(160);
    U_Dept->setProperty(texts::kNoTextsProperty, true); // the department tree
    Label2 = ui::named<QLabel>(this, "Label2");
    Label2->setText(QStringLiteral("员工编号:"));
    U_Code = ui::named<QComboBox>(this, "U_Code");
    U_Code->setProperty(texts::kNoTextsProperty, true); // filled from the database
    U_Code->setMinimumWidth(160);
    Label3 = ui::named<QLabel>(GroupBox1, "Label3");
    Label3->setText(QStringLiteral("从"));
    S_Date = ui::named<QDateEdit>(GroupBox1, "S_Date");
    S_Time = ui::named<QTimeEdit>(GroupBox1, "S_Time");
    Label4 = ui::named<QLabel>(GroupBox1, "Label4");
    Label4->setText(QStringLiteral("到"));
    E_Date = ui::named<QDateEdit>(GroupBox1, "E_Date");
    E_Time = ui::named<QTimeEdit>(GroupBox1, "E_Time");
    for (QDateEdit* d : {S_Date, E_Date}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    for (QTimeEdit* t : {S_Time, E_Time})
        t->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    S_Time->setTime(QTime(0, 0, 1));
    E_Time->setTime(QTime(23, 59, 59));
    // Picking a department refills the employee list from it.
    connect(U_Dept, &ui::DeptPicker::deptChosen, this, [this](int) { fillEmployees(); });

    auto* span = new QHBoxLayout(GroupBox1);
    for (QWidget* w : std::initializer_list<QWidget*> {Label3, S_Date, S_Time, Label4, E_Date, E_Time})
        span->addWidget(w);
    auto* top = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*> {Label1, U_Dept, Label2, U_Code, GroupBox1})
        top->addWidget(w);
    top->addStretch();

    PageControl1 = ui::named<QTabWidget>(this, "PageControl1");
    // Builds one tab with its grid. A grid given a model also gets the model's column names,
    // widths and list name. The totals grid is given none here, because rebuildStatGrid supplies
    // all of these.
    auto addTab = [this](const char* tabName, const QString& caption, const char* gridName,
                         ResultTableModel* model, const QString& listName) {
        auto* page = ui::named<QWidget>(PageControl1, tabName);
        auto* grid = ui::named<ui::ListGrid>(page, gridName);
        grid->setSortRole(kSortRole);
        sortInModel(grid);
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(grid);
        PageControl1->addTab(page, caption);
        if (model) {
            grid->setSourceModel(model);
            grid->setProperty(texts::kColumnNamesProperty, model->columnNames());
            for (int c = 0; c < model->columnCount(); ++c)
                grid->setColumnWidth(c, model->columns()[static_cast<std::size_t>(c)].width);
            grid->setListName(listName);
        }
        return std::pair {page, grid};
    };
    std::tie(TabSheet1, DB_Rec) =
        addTab("TabSheet1", QStringLiteral("考勤记录异常情况"), "DB_Rec", recordModel_, QStringLiteral("BeforeCheck"));
    std::tie(TabSheet2, DB_Class) =
        addTab("TabSheet2", QStringLiteral("班次异常情况"), "DB_Class", periodModel_, QStringLiteral("ClassAbnor"));
    std::tie(TabSheet3, DB_abnor) =
        addTab("TabSheet3", QStringLiteral("其它异常情况"), "DB_abnor", abnorModel_, QStringLiteral("OtherAbnor"));
    std::tie(TabSheet4, DB_Count) = addTab("TabSheet4", QStringLiteral("考勤统计"), "DB_Count", nullptr, {});
    DB_Count->setProperty(texts::kNoTextsProperty, true); // captioned by rebuildStatGrid
    // The delegate's parent is DB_Class, so it is deleted with the grid.
    auto* addTimeButton = new CellButtonDelegate(DB_Class);
    DB_Class->setItemDelegateForColumn(kAddTimeColumn, addTimeButton);
    connect(addTimeButton, &CellButtonDelegate::clicked, this, [this](const QModelIndex& index) {
        // The clicked row is made current first, because the handler reads the current row rather
        // than the index.
        DB_Class->setCurrentIndex(index);
        DB_ClassColumn12ButtonClick();
    });
    // Whole-row, multi-row selection lets the retype, delete and save items act on several punches
    // at once.
    DB_Rec->setSelectionBehavior(QAbstractItemView::SelectRows);
    DB_Rec->setSelectionMode(QAbstractItemView::ExtendedSelection);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ToolBar1);
    layout->addLayout(top);
    layout->addWidget(PageControl1, 1);
    resize(1000, 640);
}

// Each listed column gets a checked item captioned with the model's header; toggling it shows or
// hides the column and stores that choice. The show-all item goes into the parent menu, not the
// submenu.
QMenu* TFrmCheck::buildColumnMenu(QMenu* parent, const char* name, const QString& caption, ui::ListGrid* grid,
                                  const std::vector<std::pair<const char*, int>>& items, const char* showAllName)
{
    QMenu* menu = submenu(parent, name, caption);
    std::vector<std::pair<QAction*, int>> checks;
    for (const auto& [itemName, column] : items) {
        const int c = column;
        QAction* a = item(menu, itemName, grid->sourceModel()->headerData(c, Qt::Horizontal).toString(), true);
        connect(a, &QAction::toggled, grid, [grid, c](bool on) { setColumnShown(grid, c, on); });
        checks.emplace_back(a, c);
    }
    // The checks follow the columns as they stand (the kept layout) each time the menu opens.
    connect(menu, &QMenu::aboutToShow, grid, [grid, checks] {
        for (const auto& [a, c] : checks) {
            // The blocker stops the check's update from firing toggled and writing the column
            // state back.
            const QSignalBlocker quiet(a);
            a->setChecked(!grid->isColumnHidden(c));
        }
    });
    QAction* all = item(parent, showAllName, QStringLiteral("显示全部数据列"));
    connect(all, &QAction::triggered, grid, [grid, checks] {
        // Each check that was off and is now set on fires toggled, which shows its column again.
        for (const auto& [a, c] : checks)
            a->setChecked(true);
    });
    return menu;
}

void TFrmCheck::buildMenus()
{
    // The punch grid.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    connect(item(PopupMenu1, "N31", QStringLiteral("导出数据")), &QAction::triggered, this,
            [this] { exportGrid(DB_Rec); });
    connect(item(PopupMenu1, "N30", QStringLiteral("生成当前数据报表")), &QAction::triggered, this,
            [this] { printList(DB_Rec); });
    QAction* whyRec = item(PopupMenu1, "N_WhyRec", QStringLiteral("为什么?"));
    connect(whyRec, &QAction::triggered, this, [this] { WhyClick(DB_Rec); });
    QMenu* n26 = submenu(PopupMenu1, "N26", QStringLiteral("修改考勤状态为"));
    // Each retype item names the punch type the selected rows get; markSelected maps the item name
    // to that type.
    const std::pair<const char*, const char*> retypes[] = {{"N11", "上班签到"}, {"N18", "下班签退"},
                                                           {"N19", "加班到"},   {"N20", "加班退"},
                                                           {"N21", "外出"},     {"N22", "返回"}};
    for (const auto& [name, caption] : retypes) {
        const QString itemName = QLatin1String(name);
        connect(item(n26, name, QString::fromUtf8(caption)), &QAction::triggered, this,
                [this, itemName] { markSelected(itemName); });
    }
    QAction* n23 = item(PopupMenu1, "N23", QStringLiteral("删除该记录"));
    n23->setShortcut(QKeySequence::Delete);
    QAction* n25 = item(PopupMenu1, "N25", QStringLiteral("取消本记录处理"));
    n25->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    QAction* n29 = item(PopupMenu1, "N29", QStringLiteral("处理保存"));
    n29->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    // With WidgetWithChildrenShortcut, added to DB_Rec, Delete, Ctrl+Z and Ctrl+S fire only while
    // the punch grid or one of its children has focus, not on the other tabs.
    for (QAction* a : {n23, n25, n29}) {
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        DB_Rec->addAction(a);
    }
    connect(n23, &QAction::triggered, this, [this] { markSelected(QStringLiteral("N23")); });
    connect(n25, &QAction::triggered, this, [this] { markSelected(QStringLiteral("N25")); });
    connect(n29, &QAction::triggered, this, &TFrmCheck::SaveClick);
    recordFilterMenu_ = submenu(PopupMenu1, "N13", QStringLiteral("过滤记录"));
    // applyRecordFilter reads these checks by position, so they must stay in this order: normal,
    // duplicate, invalid, wrong type, by hand.
    const std::pair<const char*, const char*> recordItems[] = {
        {"N14", "正常记录"}, {"N15", "重复记录"}, {"N16", "无效记录"}, {"N17", "状态错误"}, {"N27", "手工处理"}};
    // Toggling any one item rebuilds the whole record filter from all five checks.
    for (const auto& [name, caption] : recordItems)
        connect(item(recordFilterMenu_, name, QString::fromUtf8(caption), true), &QAction::toggled, this,
                &TFrmCheck::applyRecordFilter);
    // Column 8 of the punch list has no item here, so this menu cannot show or hide it.
    buildColumnMenu(PopupMenu1, "N1", QStringLiteral("数据列"), DB_Rec,
                    {{"N2", 0}, {"N3", 1}, {"N4", 2}, {"N5", 3}, {"N6", 4}, {"N9", 5}, {"N10", 6}, {"N8", 7}, {"N110", 9}},
                    "N28");
    // The item for column 6 takes its own caption instead of the model's header.
    findChild<QAction*>(QStringLiteral("N10"))->setText(QStringLiteral("错误提示"));
    showPopupOnRightClick(DB_Rec, PopupMenu1);

    // The period grid.
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    connect(item(PopupMenu2, "N7", QStringLiteral("导出数据")), &QAction::triggered, this,
            [this] { exportGrid(DB_Class); });
    connect(item(PopupMenu2, "N32", QStringLiteral("生成当前数据报表")), &QAction::triggered, this,
            [this] { printList(DB_Class); });
    connect(item(PopupMenu2, "N_WhyClass", QStringLiteral("为什么?")), &QAction::triggered, this,
            [this] { WhyClick(DB_Class); });
    periodFilterMenu_ = submenu(PopupMenu2, "N34", QStringLiteral("过滤记录"));
    // These six, then the two period kinds after the separator, follow the flag order that
    // applyPeriodFilter reads by position.
    const std::pair<const char*, const char*> periodItems[] = {{"N93", "正常"},   {"N94", "迟到"},
                                                               {"N95", "早退"},   {"N96", "旷工"},
                                                               {"N97", "未签到"}, {"N98", "未签退"}};
    for (const auto& [name, caption] : periodItems)
        connect(item(periodFilterMenu_, name, QString::fromUtf8(caption), true), &QAction::toggled, this,
                &TFrmCheck::applyPeriodFilter);
    periodFilterMenu_->addSeparator();
    for (const auto& [name, caption] :
         {std::pair {"N78", QStringLiteral("加班时段")}, std::pair {"N79", QStringLiteral("浮动时段")}})
        connect(item(periodFilterMenu_, name, caption, true), &QAction::toggled, this, &TFrmCheck::applyPeriodFilter);
    buildColumnMenu(PopupMenu2, "N35", QStringLiteral("数据列"), DB_Class,
                    {{"N41", 0},  {"N42", 1},  {"N43", 2},  {"N44", 3},  {"N49", 4},  {"N55", 5},
                     {"N56", 6},  {"N57", 7},  {"N58", 8},  {"N59", 9},  {"N60", 10}, {"N61", 11},
                     {"N62", 12}, {"N63", 13}, {"N64", 14}, {"N65", 15}, {"N66", 16}, {"N67", 17},
                     {"N68", 18}, {"N69", 19}, {"N108", 20}, {"N109", 21}},
                    "N36");
    showPopupOnRightClick(DB_Class, PopupMenu2);

    // The other abnormalities; their filter items never had an effect and stay hidden.
    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    connect(item(PopupMenu3, "N45", QStringLiteral("导出数据")), &QAction::triggered, this,
            [this] { exportGrid(DB_abnor); });
    connect(item(PopupMenu3, "N46", QStringLiteral("生成当前数据报表")), &QAction::triggered, this,
            [this] { printList(DB_abnor); });
    QMenu* n47 = submenu(PopupMenu3, "N47", QStringLiteral("过滤记录"));
    n47->menuAction()->setVisible(false);
    buildColumnMenu(PopupMenu3, "N48", QStringLiteral("数据列"), DB_abnor,
                    {{"N70", 0}, {"N71", 1}, {"N72", 2}, {"N73", 3}, {"N74", 4}, {"N75", 5}, {"N76", 6}, {"N77", 7}},
                    "M1");
    showPopupOnRightClick(DB_abnor, PopupMenu3);

    // The totals: the column items are made with the columns (rebuildStatGrid).
    PopupMenu4 = new QMenu(this);
    PopupMenu4->setObjectName(QStringLiteral("PopupMenu4"));
    connect(item(PopupMenu4, "N50", QStringLiteral("导出数据")), &QAction::triggered, this,
            [this] { exportGrid(DB_Count); });
    connect(item(PopupMenu4, "N51", QStringLiteral("生成当前数据报表")), &QAction::triggered, this,
            [this] { printList(DB_Count); });
    statColumnsMenu_ = submenu(PopupMenu4, "N53", QStringLiteral("数据列"));
    // The items of this submenu take their captions from the column headers, so the texts leave
    // them alone.
    statColumnsMenu_->setProperty(texts::kNoTextsProperty, true);
    // Setting each check on fires the toggles that show the totals columns that were hidden.
    connect(item(PopupMenu4, "N54", QStringLiteral("显示全部数据列")), &QAction::triggered, this, [this] {
        for (QAction* a : statColumnsMenu_->actions())
            a->setChecked(true);
    });
    showPopupOnRightClick(DB_Count, PopupMenu4);

    // The reports over the last run's tables, and the list printout of the active tab's grid.
    PopupMenu5 = new QMenu(this);
    PopupMenu5->setObjectName(QStringLiteral("PopupMenu5"));
    const std::tuple<const char*, QString, reports::ResultReport> reportItems[] = {
        {"N37", QStringLiteral("员工考勤记录表"), reports::ResultReport::Punches},
        {"N107", QStringLiteral("每日考勤记录表"), reports::ResultReport::Daily},
        {"N38", QStringLiteral("考勤统计总表"), reports::ResultReport::Totals},
        {"N39", QStringLiteral("异常考勤报表"), reports::ResultReport::Abnormal},
    };
    // The report kind is captured by value, so each item prints its own report.
    for (const auto& [name, caption, which] : reportItems)
        connect(item(PopupMenu5, name, caption), &QAction::triggered, this,
                [this, report = which] { printReport(report); });
    connect(item(PopupMenu5, "N40", QStringLiteral("生成当前数据报表")), &QAction::triggered, this,
            [this] { printList(activeGrid()); });

    // The handling screens, enabled by the operator's rights each time the menu opens.
    PopupMenu6 = new QMenu(this);
    PopupMenu6->setObjectName(QStringLiteral("PopupMenu6"));
    // Each handling command has the right it needs; testRight decides whether openHandlingScreen
    // checks that right before opening.
    struct Handling {
        const char* name;
        QString caption;
        int right;
        bool testRight;
    };
    const Handling handling[] = {
        {"N102", QStringLiteral("忘记签到/签退处理"), operators::right::kForgottenPunches, true},
        {"N103", QStringLiteral("集体迟到/早退处理"), operators::right::kGroupLateEarly, false},
        {"N52", QStringLiteral("员工公出/请假处理"), operators::right::kLeaves, true},
        {"N105", QStringLiteral("记录修改日志"), operators::right::kRecords, false},
    };
    std::vector<std::pair<QAction*, int>> gated;
    for (const Handling& h : handling) {
        QAction* a = item(PopupMenu6, h.name, h.caption);
        const int right = h.right;
        const bool testRight = h.testRight;
        const QString name = QString::fromLatin1(h.name);
        connect(a, &QAction::triggered, this,
                [this, name, right, testRight] { openHandlingScreen(name, right, testRight); });
        // Every item, whether tested or not, is enabled only while the operator holds its right,
        // and this is rechecked each time the menu opens.
        gated.emplace_back(a, right);
    }
    connect(PopupMenu6, &QMenu::aboutToShow, this, [gated] {
        for (const auto& [a, right] : gated)
            a->setEnabled(operators::hasRight(right));
    });
}

// Replaces the totals model with one whose columns follow tables_.MemStat. It captions the keyed
// columns from the language files, with the built-in text as fallback, sizes the columns, and
// rebuilds the column menu to match.
void TFrmCheck::rebuildStatGrid()
{
    auto model = std::make_unique<ResultTableModel>(statColumns(tables_), [this] { return tables_.MemStat.table.rows.size(); });
    const int count = model->columnCount();
    static const char* const defaults[] = {"",     "部门", "编号", "姓名", "应到", "实到", "迟到",
                                           "早退", "旷工", "加班", "平日加班", "假日加班", "节日加班",
                                           "自由加班", "未签到", "未签退", "外出", "公出", "请假",
                                           "工作时间", "出勤率"};
    for (int c = 0; c < count; ++c) {
        // Key 0 keeps the model's own header. Any other key indexes into defaults, which is
        // ordered by key rather than by column.
        const int key = statCaptionKey(c, count);
        if (key == 0)
            continue;
        const QByteArray name = "DB_CountColumn" + QByteArray::number(key) + ".Caption";
        model->setHeaderData(c, Qt::Horizontal, frmText(name.constData(), QString::fromUtf8(defaults[key])));
    }
    DB_Count->setSourceModel(model.get());
    statModel_ = std::move(model); // the old model goes only once the grid has let go of it
    DB_Count->setListName(QStringLiteral("CheckStat"));
    // Column 0 stays hidden and gets no menu item; the loops below start at 1.
    DB_Count->setColumnHidden(0, true);
    const int widths[] = {0, 80, 100, 100};
    // A column is at least as wide as its caption: English captions are longer than the Chinese.
    const QFontMetrics captionFont = DB_Count->horizontalHeader()->fontMetrics();
    for (int c = 1; c < count; ++c) {
        // The width is the caption's pixel width plus 16, but at least the fixed width. A
        // 120-pixel caption in column 2 gives max(100, 136) = 136; from column 4 on, the minimum
        // is 64.
        const int caption = captionFont.horizontalAdvance(statModel_->headerData(c, Qt::Horizontal).toString()) + 16;
        DB_Count->setColumnWidth(c, std::max(c < 4 ? widths[c] : 64, caption));
    }

    // One check item per column from column 1 on, captioned like the column.
    statColumnsMenu_->clear();
    // The clear above deletes the previous model's items, which the menu owned, so the items
    // always match the current columns one for one.
    for (int c = 1; c < count; ++c) {
        QAction* a = statColumnsMenu_->addAction(statModel_->headerData(c, Qt::Horizontal).toString());
        a->setCheckable(true);
        a->setChecked(true);
        connect(a, &QAction::toggled, DB_Count, [this, c](bool on) { setColumnShown(DB_Count, c, on); });
        // Each column is made visible, matching its freshly checked item.
        DB_Count->setColumnHidden(c, false);
    }
    // Free overtime is hidden at every opening, whatever was chosen before.
    if (count > 13) {
        // Item 12 is column 13, since the items start at column 1; unchecking it fires toggled,
        // which hides and stores that column.
        statColumnsMenu_->actions().at(12)->setChecked(false);
    }
}

// Unless a run is in progress, every showing resets the span to the first of the month through
// today, rebuilds the department tree, reloads the parameters, and empties the tables and grids.
// It then restores the operator's remembered choices over those defaults.
void TFrmCheck::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A showing during a run must not clear tables_, because the run is filling them.
    if (running_)
        return;
    const QDate today = QDate::currentDate();
    S_Date->setDate(QDate(today.year(), today.month(), 1));
    E_Date->setDate(today);
    U_Dept->buildGuarded(this, db_, {ui::DeptTreeKind::Permitted, operators::CZY().deptRights, {}, false});

    // The totals get one column per current leave class.
    engine::AttendanceParameters params;
    std::vector<engine::RunProblem> problems;
    // When the parameters fail to load, the totals keep their earlier leave columns and
    // parameters_ keeps its earlier value.
    if (loader::LoadAttendanceParameters(db_, params, problems).ok()) {
        engine::DefineMemStat(tables_.MemStat, params.leaveClasses);
        parameters_ = std::move(params);
    }
    // Each opening starts without the previous run's rows; the models reload to show the empty
    // tables.
    tables_.Clear();
    rebuildStatGrid();
    for (ResultTableModel* m : {recordModel_, periodModel_, abnorModel_})
        m->reload();

    texts::applyToScreen(this, kSection);
    // The remembered department, employee and dates replace the defaults set above; fillEmployees
    // is handed over so the employee list can be filled while they are restored.
    ui::restoreSelection({U_Dept, U_Code, S_Date, E_Date}, [this] { fillEmployees(); });
}

void TFrmCheck::closeEvent(QCloseEvent* event)
{
    if (running_) { // the run works on the screen's tables
        event->ignore();
        return;
    }
    // The choices are remembered on every ordinary close, whether it comes through the close box
    // or through reject.
    rememberSelection();
    QDialog::closeEvent(event);
}

void TFrmCheck::reject()
{
    // While a run works, reject is ignored, just as closeEvent ignores a close.
    if (running_)
        return;
    rememberSelection();
    QDialog::reject();
}

void TFrmCheck::rememberSelection()
{
    ui::rememberSelection({U_Dept, U_Code, S_Date, E_Date});
}

bool TFrmCheck::choosesEveryone() const
{
    // Without a login every department is permitted; after one, the root (or no department)
    // stands for the departments the operator may see.
    return !operators::CZY().loggedIn && (U_Dept->count() == 0 || U_Dept->currentIsRoot());
}

void TFrmCheck::fillEmployees()
{
    // The "all" caption is read on each fill so it follows the current language; it is always item
    // 0, which S_CountClick treats as no single employee.
    allText_ = texts::resource(QStringLiteral("SelAll"), QStringLiteral("全部"));
    U_Code->clear();
    U_Code->addItem(allText_);
    std::optional<QList<int>> deptids;
    // Otherwise only the ids that the picker's filter gives over the operator's department list
    // are read.
    if (!choosesEveryone())
        deptids = U_Dept->filter(operators::CZY().deptList);
    std::vector<EmployeeChoice> employees;
    if (DbStatus st = readEmployeeChoices(db_, deptids, employees); !st.ok()) {
        // After a failed read, the list holds only the "all" item.
        ui::showWarning(this, st.message());
        return;
    }
    for (const EmployeeChoice& e : employees)
        U_Code->addItem(e.userid + QStringLiteral("    ") + e.name, e.userid);
}

// The run happens in the GUI thread and pumps events through the progress callback, so running_ is
// what stops a second click, a close or a re-show from acting meanwhile.
void TFrmCheck::S_CountClick()
{
    // A span whose start date is after its end date does nothing.
    if (running_ || S_Date->date() > E_Date->date())
        return;
    running_ = true;
    cancelRequested_ = false;
    S_Count->setEnabled(false);
    // Every period filter is switched back on without emitting toggled; applyPeriodFilter runs
    // after the calculation anyway.
    for (QAction* a : periodFilterMenu_->actions()) {
        const QSignalBlocker quiet(a);
        a->setChecked(true);
    }

    engine::RunRequest request;
    request.firstDate = dayOf(S_Date->date());
    request.lastDate = dayOf(E_Date->date());
    request.firstTime = secondsOf(S_Time->time());
    request.lastTime = secondsOf(E_Time->time());
    // Index 0 is the "all" item; any other item carries its Userid as data.
    if (U_Code->currentIndex() > 0) {
        request.userid = U_Code->currentData().toString().toStdString();
    } else if (!choosesEveryone()) {
        // A department and everything below it; the root, or none, stands for every department
        // the operator may see, never for every employee.
        const QList<int> depts = U_Dept->filter(operators::CZY().deptList);
        request.deptids = std::vector<int>(depts.begin(), depts.end());
    }
    const results::RunTexts wording = runTexts();
    // The last request is dropped until this run succeeds, so Why? does nothing after a failed
    // run.
    lastRequest_.reset();
    // The grids show nothing while the run refills their tables: the window repaints meanwhile.
    tables_.Clear();
    for (ResultTableModel* m : {recordModel_, periodModel_, abnorModel_, statModel_.get()})
        m->reload();

    ui::TFrmProcess progress(this);
    // progress_ points at this stack object only while it lives and is cleared before the window
    // closes.
    progress_ = &progress;
    progress.setWindowTitle(q(wording.CheckRecordCaption));
    progress.setText(q(wording.CheckRecordProcess1));
    progress.gauge()->show();
    // Rejecting the progress window, for example by closing it, calls cancelRun, and the engine
    // polls cancelRequested_.
    connect(&progress, &QDialog::rejected, this, &TFrmCheck::cancelRun);
    progress.show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // processEvents lets the progress window and the emptied grids paint before the run takes the
    // thread.
    QApplication::processEvents();

    engine::RunCallbacks callbacks;
    // The window shows the employee at hand and handles its events some 25 times a second: a
    // repaint per employee would cost the run more than the calculation of many of them.
    QElapsedTimer sinceShown;
    sinceShown.start();
    callbacks.progress = [&](const engine::EmployeeRow& employee, int position, int total) {
        // The first and last positions always update, so the gauge starts and ends right;
        // positions in between are skipped until 40 ms have passed since the last update.
        if (position > 1 && position < total && sinceShown.elapsed() < 40)
            return;
        sinceShown.restart();
        progress.gauge()->setRange(0, total);
        progress.gauge()->setValue(position);
        progress.setText(q(wording.ProgressText(employee.Name, employee.Userid)));
        QApplication::processEvents();
    };
    // The engine asks through this callback, so a cancel takes effect at its next check.
    callbacks.cancelRequested = [this] { return cancelRequested_; };

    engine::RunSummary summary;
    std::vector<engine::RunProblem> problems;
    engine::AttendanceParameters used;
    const DbStatus st = runCalculation(db_, request, texts_, callbacks, tables_, summary, problems, &used);
    QApplication::restoreOverrideCursor();
    // The completion text stays up for a second only after a successful run that found employees.
    if (st.ok() && summary.outcome != engine::RunOutcome::NoUser) {
        progress.setText(q(wording.CheckRecordProcess3));
        ui::pauseShowing(1000);
    }
    progress_ = nullptr;
    progress.close();

    if (st.ok()) {
        // Only a successful run records its request, parameters and span. Why? and the reports
        // work from these rather than from the pickers, which may change afterwards.
        lastRequest_ = request;
        parameters_ = std::move(used);
        runSpanFrom_ = S_Date->date().toString(QStringLiteral("yyyy-MM-dd ")) + S_Time->time().toString(QStringLiteral("HH:mm:ss"));
        runSpanTo_ = E_Date->date().toString(QStringLiteral("yyyy-MM-dd ")) + E_Time->time().toString(QStringLiteral("HH:mm:ss"));
    }
    // The totals' columns follow the leave classes the run found.
    if (statModel_->columnCount() != static_cast<int>(tables_.MemStat.FieldNames().size()))
        rebuildStatGrid();
    else
        statModel_->reload();
    // Reapplying the filters gives each model a fresh filter over the new rows.
    applyRecordFilter();
    applyPeriodFilter();
    abnorModel_->reload();
    // running_ clears only after every grid is refreshed, so a close or a new run never meets
    // half-updated models.
    running_ = false;
    S_Count->setEnabled(true);

    // Messages come after the state is reset, so the screen is usable while they are shown.
    if (!st.ok())
        ui::showWarning(this, st.message());
    else if (summary.outcome == engine::RunOutcome::NoUser)
        ui::showWarning(this, q(wording.NoUser));
    else
        sayWhyEmpty(summary);
}

// Says something only when a finished run left both the punch list and the period list empty. It
// tells "no employee calculated" apart from "employees with neither plan nor punch".
void TFrmCheck::sayWhyEmpty(const engine::RunSummary& summary)
{
    if (summary.outcome != engine::RunOutcome::Done || !tables_.MemRecord2.rows.empty() ||
        !tables_.MemUClass.empty())
        return;
    if (summary.employeesCalculated == 0)
        ui::showNotice(this, frmText("NoAttUser", QStringLiteral("所选员工都不参加考勤，没有可统计的数据。")));
    else
        ui::showNotice(this, frmText("NoPlanNoRecord",
                                     QStringLiteral("所选员工在此期间既没有排班也没有考勤记录，请检查员工排班。")));
}

void TFrmCheck::applyRecordFilter()
{
    // The five checks are read by position, in the order buildMenus adds them.
    const auto items = recordFilterMenu_->actions();
    results::RecordCategories c;
    c.normal = items[0]->isChecked();
    c.duplicate = items[1]->isChecked();
    c.invalid = items[2]->isChecked();
    c.wrongType = items[3]->isChecked();
    c.byHand = items[4]->isChecked();
    // The filter is also kept in recordFilter_, so printReport applies the same categories to the
    // punch report.
    auto filter = std::make_shared<const results::RecordCategoryFilter>(c, texts_);
    recordFilter_ = filter;
    // The model asks the filter about each row of MemRecord2 by its index.
    recordModel_->setFilter([this, filter](std::size_t r) { return filter->Accepts(tables_.MemRecord2.rows[r]); });
}

void TFrmCheck::applyPeriodFilter()
{
    // Separators are skipped so the eight checks line up with the eight flags: six categories,
    // then overtime and floating periods.
    QList<QAction*> items;
    for (QAction* a : periodFilterMenu_->actions())
        if (!a->isSeparator())
            items << a;
    results::PeriodCategories c;
    bool* flags[] = {&c.normal, &c.late,  &c.early,          &c.absent,
                     &c.noIn,   &c.noOut, &c.overtimePeriods, &c.floatingPeriods};
    for (qsizetype i = 0; i < items.size(); ++i)
        *flags[i] = items[i]->isChecked();
    auto filter = std::make_shared<results::PeriodCategoryFilter>(c);
    periodModel_->setFilter([this, filter](std::size_t r) { return filter->Accepts(tables_.MemUClass[r]); });
}

// Marks the selected punches in memory only; nothing is written until SaveClick. N25 turns a
// marked row back into a normal one.
void TFrmCheck::markSelected(const QString& itemName)
{
    struct Mark {
        const char* item;
        engine::PunchHandling handling;
        engine::PunchType retypeTo;
    };
    static const Mark marks[] = {
        {"N11", engine::PunchHandling::Retype, engine::PunchType::CheckIn},
        {"N18", engine::PunchHandling::Retype, engine::PunchType::CheckOut},
        {"N19", engine::PunchHandling::Retype, engine::PunchType::OvertimeIn},
        {"N20", engine::PunchHandling::Retype, engine::PunchType::OvertimeOut},
        {"N21", engine::PunchHandling::Retype, engine::PunchType::GoingOut},
        {"N22", engine::PunchHandling::Retype, engine::PunchType::Back},
        {"N23", engine::PunchHandling::Delete, engine::PunchType::Other},
        {"N25", engine::PunchHandling::None, engine::PunchType::Other},
    };
    const auto mark = std::find_if(std::begin(marks), std::end(marks),
                                   [&](const Mark& m) { return itemName == QLatin1String(m.item); });
    if (mark == std::end(marks))
        return;
    const QList<int> selected = DB_Rec->selectedSourceRows();
    if (selected.isEmpty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (int r : selected) {
        // Selected rows are numbered as in the source model, which can differ from the table once
        // filtered or sorted, so tableRow maps each one to its MemRecord2 index.
        engine::MemRecordRow& row = tables_.MemRecord2.rows[recordModel_->tableRow(r)];
        row.Handling = mark->handling;
        row.RetypeTo = mark->retypeTo;
        if (mark->handling == engine::PunchHandling::None) {
            row.Disposeplan.clear();
            row.Category = engine::RecordCategory::Normal;
        } else {
            // A delete shows the dispose text and a retype shows the new type's name; Errorshow
            // then follows the ByHand category.
            row.Disposeplan = mark->handling == engine::PunchHandling::Delete ? texts_.DisposeRecord
                                                                              : texts_.TypeText(mark->retypeTo);
            row.Category = engine::RecordCategory::ByHand;
        }
        row.Errorshow = texts_.CategoryText(row.Category);
    }
    recordModel_->refresh();
    QApplication::restoreOverrideCursor();
}

// After a confirmation, applies the marks of the selected punches to the database in one batch; on
// success, deleted punches are dropped from the list.
void TFrmCheck::SaveClick()
{
    const QList<int> selected = DB_Rec->selectedSourceRows();
    if (selected.isEmpty())
        return;
    if (!ui::confirm(this, texts::resource(QStringLiteral("SaveRecord"), QStringLiteral("确定要处理选中的记录吗？"))))
        return;
    std::vector<std::size_t> tableRows;
    std::vector<engine::MemRecordRow*> rows;
    for (int r : selected) {
        // tableRows and rows line up by position, so result.deleted, which indexes into the batch,
        // maps back to table rows.
        tableRows.push_back(recordModel_->tableRow(r));
        rows.push_back(&tables_.MemRecord2.rows[tableRows.back()]);
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const handling::PunchHandlingBatch result = handling::ApplyPunchHandlings(
        db_, rows, texts_, operators::CZY().name,
        texts::resource(QStringLiteral("RecordEditWhys3"), handling::kDefaultHandlingWhys));
    QApplication::restoreOverrideCursor();

    switch (result.outcome) {
    case handling::PunchHandlingOutcome::PunchGone:
    case handling::PunchHandlingOutcome::PunchChanged:
        // A punch changed or removed elsewhere stops the save and asks for a new calculation, and
        // the list stays as it was.
        ui::showWarning(this, frmText("PunchChanged", QStringLiteral("所选考勤记录已被修改或删除，请重新统计！")) +
                                  QLatin1Char('\n') + result.message);
        return;
    case handling::PunchHandlingOutcome::Failed:
        ui::showWarning(this, result.message);
        return;
    default:
        break;
    }
    // Deleted punches leave the list; erased from the back so the earlier indexes stay valid.
    std::vector<std::size_t> gone;
    for (std::size_t i : result.deleted)
        gone.push_back(tableRows[i]);
    // Sorting in descending order matters: erasing row 7 and then row 3 keeps 3 valid, whereas
    // erasing 3 first would move 7 to 6.
    std::sort(gone.rbegin(), gone.rend());
    auto& table = tables_.MemRecord2.rows;
    for (std::size_t r : gone)
        table.erase(table.begin() + static_cast<std::ptrdiff_t>(r));
    // A reload rather than a refresh, because the row count changed.
    recordModel_->reload();
    DB_Rec->clearSelection();
    ui::showNotice(this, texts::resource(QStringLiteral("RecordOK"),
                                         QStringLiteral("考勤数据处理保存完成，数据有改动，请重新进行查询计算！")));
}

// Explains one row by recalculating just its employee over the last run's span with tracing on,
// then showing only the traced periods that match the row.
void TFrmCheck::WhyClick(ui::ListGrid* grid)
{
    const int row = grid->currentSourceRow();
    // Without a successful run there is no span to recalculate.
    if (row < 0 || !lastRequest_)
        return;
    // The period of the row: a period row names it; a punch row is found by the punch's time.
    std::string userid;
    std::function<bool(const engine::PeriodTrace&)> wanted;
    std::string punchTime;
    if (grid == DB_Class) {
        const engine::MemUClassRow& period = tables_.MemUClass[periodModel_->tableRow(row)];
        userid = period.Ucode.str();
        // A period row is matched by its date and period name.
        wanted = [date = period.UDate.str(), name = period.TimeName.str()](const engine::PeriodTrace& p) {
            return p.date == date && p.name == name;
        };
    } else {
        const engine::MemRecordRow& punch = tables_.MemRecord2.rows[recordModel_->tableRow(row)];
        userid = punch.Ucode.str();
        punchTime = punch.Checktime.str();
        // A punch row matches every traced period that lists a punch with exactly its time text.
        wanted = [punchTime](const engine::PeriodTrace& p) {
            return std::any_of(p.punches.begin(), p.punches.end(),
                               [&](const engine::PunchTrace& t) { return t.time == punchTime; });
        };
    }
    engine::RunRequest request = *lastRequest_;
    request.userid = userid;
    // The department limit is dropped because the employee is named directly.
    request.deptids.reset();
    engine::CalcTrace trace;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const DbStatus st = traceEmployee(db_, request, texts_, trace);
    QApplication::restoreOverrideCursor();
    if (!st.ok()) {
        ui::showWarning(this, st.message());
        return;
    }
    engine::CalcTrace shown;
    shown.userid = trace.userid;
    // Periods are moved out of the trace, which is not used again.
    for (engine::PeriodTrace& p : trace.periods)
        if (wanted(p))
            shown.periods.push_back(std::move(p));
    // Unplaced punches appear only for a punch row with the same time; a period row leaves
    // punchTime empty, so none are shown.
    for (engine::PunchTrace& p : trace.unplaced)
        if (!punchTime.empty() && p.time == punchTime)
            shown.unplaced.push_back(std::move(p));
    if (shown.periods.empty() && shown.unplaced.empty()) {
        ui::showNotice(this, frmText("WhyNoTrace", QStringLiteral("所选行没有可解释的时段。")));
        return;
    }
    const results::TraceTexts words = results::TraceTexts::FromLookup(
        [](std::string_view section, std::string_view key, std::string_view builtIn) {
            return texts::lookup(QString::fromUtf8(section.data(), static_cast<qsizetype>(section.size())),
                                 QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())),
                                 QString::fromUtf8(builtIn.data(), static_cast<qsizetype>(builtIn.size())))
                .toStdString();
        });
    std::ostringstream text;
    results::WriteTraceText(shown, words, text);

    // WA_DeleteOnClose frees the dialog when it closes, since nothing else keeps a pointer to it.
    auto* dialog = new QDialog(this);
    dialog->setObjectName(QStringLiteral("FrmWhy"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(frmText("WhyCaption", QStringLiteral("为什么?")) + QStringLiteral(" ") +
                           QString::fromStdString(userid));
    auto* view = ui::named<QPlainTextEdit>(dialog, "M_Why");
    view->setReadOnly(true);
    view->setPlainText(QString::fromStdString(text.str()));
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(view);
    dialog->resize(640, 480);
    dialog->open(); // window-modal, without blocking the caller
}

// Builds the chosen report over tables_ with the last run's parameters and span, plus the record
// filter, so the punch report leaves out the same categories as the grid.
void TFrmCheck::printReport(reports::ResultReport which)
{
    // The span of the last run: the pickers may have moved since.
    const auto dateOf = [](const QString& spanEnd) {
        // The first ten characters of a span end are its date: "2004-03-01 00:00:01" gives
        // 2004-03-01. Before any run the strings are empty and both dates are invalid.
        return QDate::fromString(spanEnd.left(10), QStringLiteral("yyyy-MM-dd"));
    };
    reports::ReportContext context =
        reports::contextOfRun(parameters_, params::readUnitTexts(), dateOf(runSpanFrom_), dateOf(runSpanTo_));
    context.operatorName = operators::CZY().name;
    reports::ResultRowFilters filters;
    // Only the punch table is filtered; the period filter does not reach the reports.
    if (recordFilter_)
        filters.memRecord2 = [filter = recordFilter_](const engine::MemRecordRow& row) {
            return filter->Accepts(row);
        };
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const reports::ResultReportDocument report(which, tables_, context, filters);
    QApplication::restoreOverrideCursor();
    report::showPreview(this, report.document());
}

void TFrmCheck::printList(ui::ListGrid* grid)
{
    if (!grid)
        return;
    // Any grid other than the first three, that is DB_Count, prints as the totals.
    const report::ListPrintout which = grid == DB_Rec ? report::ListPrintout::Records
        : grid == DB_Class                            ? report::ListPrintout::Periods
        : grid == DB_abnor                            ? report::ListPrintout::OtherAbnormal
                                                      : report::ListPrintout::Totals;
    // The title is built from the company name in the last run's parameters.
    const report::GridPrintout printout(
        *grid, report::listPrintoutTitle(QString::fromStdString(parameters_.basePar.Company), which));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const report::ReportDocument document(printout.definition(), printout.rows(), printout.variables());
    QApplication::restoreOverrideCursor();
    report::showPreview(this, document);
}

// The employee and date of the current period row, used by the handling screens that open on them;
// none when the list is empty or no row is current.
std::optional<std::pair<QString, QDate>> TFrmCheck::currentPeriodEmployee() const
{
    const int row = DB_Class->currentSourceRow();
    if (tables_.MemUClass.empty() || row < 0)
        return std::nullopt;
    const engine::MemUClassRow& period = tables_.MemUClass[periodModel_->tableRow(row)];
    // UDate is read as an ISO date; text that does not parse gives an invalid QDate.
    return std::pair {q(period.Ucode.str()), QDate::fromString(q(period.UDate.str()), Qt::ISODate)};
}

// Edits the overtime of the current period: it asks for a time of day, stores it in AddTimeSet,
// and only then copies it into the grid's row.
void TFrmCheck::DB_ClassColumn12ButtonClick()
{
    const int row = DB_Class->currentSourceRow();
    if (tables_.MemUClass.empty() || row < 0)
        return;
    const std::size_t tableRow = periodModel_->tableRow(row);
    const engine::MemUClassRow& period = tables_.MemUClass[tableRow];
    // An empty TAdd opens the editor at 00:00:00.
    const QString current = period.TAdd.str().empty() ? QStringLiteral("00:00:00") : q(period.TAdd.str());
    // A TAdd such as "25:00:00" does not parse, because HH accepts only 00 to 23.
    const QTime time = QTime::fromString(current, QStringLiteral("HH:mm:ss"));
    if (!time.isValid()) { // an overtime of a day or more has no time of day
        ui::showWarning(this,
                        texts::resource(QStringLiteral("AddTimeNotTime"),
                                        QStringLiteral("加班时间 %1 不是一天之内的时间，不能在此修改。"))
                            .arg(current));
        return;
    }
    const std::optional<QString> chosen = TSetAddTimeForm::ask(this, time);
    // Cancelling the editor leaves both the database and the grid untouched.
    if (!chosen)
        return;
    const QString userid = q(period.Ucode.str());
    // The database row first: the grid shows the new time only once it is stored.
    const AddTimeResult result = saveAddTime(db_, {userid, q(period.UDate.str()), period.TimeID, *chosen});
    switch (result.outcome) {
    case AddTimeOutcome::NotANumber:
        ui::showWarning(this,
                        texts::resource(QStringLiteral("AddTimeNotNumber"),
                                        QStringLiteral("员工编号 %1 不是数字，不能保存加班时间。"))
                            .arg(userid));
        return;
    case AddTimeOutcome::SameNumber:
        ui::showWarning(
            this,
            texts::resource(QStringLiteral("AddTimeSameNumber"),
                            QStringLiteral("员工编号 %1 与员工编号 %2 是同一个数字，不能保存加班时间。"))
                .arg(userid, result.otherUserid));
        return;
    case AddTimeOutcome::Failed:
        ui::showWarning(this, result.status.message());
        return;
    case AddTimeOutcome::Saved:
        break;
    }
    tables_.MemUClass[tableRow].TAdd = chosen->toStdString();
    periodModel_->refresh();
}

void TFrmCheck::exportGrid(ui::ListGrid* grid)
{
    if (grid)
        ui::exportList(this, grid);
}

// Maps the tab index to its grid, in tab order. With no tab (-1) it gives null, which exportGrid
// and printList ignore.
ui::ListGrid* TFrmCheck::activeGrid() const
{
    ui::ListGrid* grids[] = {DB_Rec, DB_Class, DB_abnor, DB_Count};
    const int tab = PageControl1->currentIndex();
    return tab >= 0 && tab < 4 ? grids[tab] : nullptr;
}

void TFrmCheck::openHandlingScreen(const QString& item, int right, bool testRight)
{
    // With no rights string at all (no login took place) the rights-tested commands do nothing.
    if (testRight && operators::CZY().rights.isEmpty())
        return;
    // Commands whose right is tested also go through checkRight; the others open for any operator
    // once their menu item is enabled.
    if (testRight && !operators::checkRight(this, right))
        return;
    // The program's wiring sets openHandling; without it, these commands do nothing.
    if (openHandling)
        openHandling(item);
}

} // namespace kelvork::check
