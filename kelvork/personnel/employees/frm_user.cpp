/*
 * Builds and runs the employee maintenance dialog: a department tree, a search line, the employee
 * list, an entry tab and a fingerprint tab. reloadList is the single path that refills the
 * EmployeeModel, either from the chosen tree node's department filter or from the search text
 * within the operator's departments. A ui::RecordEditor owns the add, delete, edit, save and
 * cancel actions and calls back into showEmployee, beginEntry, T_SaveClick and T_DelClick. The
 * tree and the list are ignored while an entry is open. showEvent rebuilds the tree, refreshes the
 * value lists and refills the list each time the dialog is shown.
 */
#include "frm_user.h"

#include "apply_texts.h"
#include "dept_tree_widgets.h"
#include "employee_model.h"
#include "employee_store.h"
#include "finger_target.h"
#include "fingerprint_tab.h"
#include "frm_sdept.h"
#include "list_grid.h"
#include "message_box.h"
#include "named_widgets.h"
#include "operation_log.h"
#include "rights.h"
#include "scanner_choice.h"
#include "sys_config.h"
#include "texts.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kelvork::personnel {

using ui::named;

namespace {

// The list's designed column widths, column 1 first: wide enough for the names and departments
// of the Chinese and the English texts alike.
constexpr int kColumnWidths[EmployeeModel::ColumnCount] = {72,  120, 140, 90,  100, 100,
                                                           160, 60,  90,  117, 94,  150};
// The columns with an item of their own in the context menu (N4 ... N13).
constexpr int kMenuColumns = 10;

// Looks the key up in the "FrmUser" section of the screen texts and falls back to defaultText when
// none is set.
QString sectionText(const char* key, const QString& defaultText)
{
    return texts::lookup(QStringLiteral("FrmUser"), QString::fromLatin1(key), defaultText);
}

// NoInsert keeps typed values out of the item list. The list therefore holds only the empty entry
// and the DefineField values that fillValueLists puts in, while any typed text is still saved as
// the field.
QComboBox* editableList(QWidget* parent, const char* name)
{
    auto* box = named<QComboBox>(parent, name);
    box->setEditable(true);
    box->lineEdit()->setMaxLength(50);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setProperty(texts::kNoTextsProperty, true); // values from DefineField
    return box;
}

QLineEdit* lineField(QWidget* parent, const char* name, int width)
{
    auto* line = named<QLineEdit>(parent, name);
    line->setMaxLength(width);
    return line;
}

// Starts on today; showEvent and beginEntry set it again later, so this is only the first value.
QDateEdit* datePicker(QWidget* parent, const char* name)
{
    auto* date = named<QDateEdit>(parent, name);
    date->setCalendarPopup(true);
    date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    date->setDate(QDate::currentDate());
    return date;
}

QCheckBox* onOffBox(QWidget* parent, const char* name)
{
    auto* box = named<QCheckBox>(parent, name);
    box->setProperty(texts::kNoTextsProperty, true); // a box without a caption
    return box;
}

} // namespace

// The widgets are all created before editor_, because setEntryWidgets and the callbacks need them.
// The signal connections come last, so no handler runs on a half-built screen.
TFrmUser::TFrmUser(TDM& dm, const QString& loginType, const QString& company, QWidget* parent)
    : QDialog(parent)
    , dm_(dm)
    , loginType_(loginType)
    , company_(company)
{
    setObjectName(QStringLiteral("FrmUser"));
    setWindowTitle(QStringLiteral("员工维护"));
    resize(1100, 700);

    ToolBar1 = named<QToolBar>(this, "ToolBar1");
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    T_Insert = ui::namedAction(this, "T_Insert", QStringLiteral("增加(&A)"));
    T_Del = ui::namedAction(this, "T_Del", QStringLiteral("删除(&D)"));
    T_Edit = ui::namedAction(this, "T_Edit", QStringLiteral("修改(&E)"));
    T_Save = ui::namedAction(this, "T_Save", QStringLiteral("保存(&S)"));
    T_Cancel = ui::namedAction(this, "T_Cancel", QStringLiteral("取消(&C)"));
    T_move = ui::namedAction(this, "T_move", QStringLiteral("调动(&T)"));
    T_In = ui::namedAction(this, "T_In", QStringLiteral("导入(&I)"));
    ToolBar1->addActions({T_Insert, T_Del, T_Edit, T_Save, T_Cancel});
    ToolBar1->addSeparator();
    ToolBar1->addActions({T_move, T_In});

    DeptList = named<QTreeWidget>(this, "DeptList");
    DeptList->setHeaderHidden(true);
    DeptList->setProperty(texts::kNoTextsProperty, true);

    L_Search = named<QLabel>(this, "L_Search");
    L_Search->setText(QStringLiteral("输入员工信息进行模糊查询"));
    U_Sel = named<QLineEdit>(this, "U_Sel");
    U_Sel->setToolTip(QStringLiteral("在此输入员工编号，姓名，电话，职务进行查找"));
    T_Sel = named<QToolButton>(this, "T_Sel");
    T_Sel->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    T_Sel->setToolTip(QStringLiteral("查询"));
    T_Sel->setProperty(texts::kNoTextsProperty, true); // a picture button: only its hint has a text

    // The model holds the rows in statement order. DB_User shows them through its own model, which
    // is why the code maps between view rows and source rows with currentSourceRow and
    // selectedSourceRows.
    model_ = new EmployeeModel(this);
    DB_User = named<ui::ListGrid>(this, "DB_User");
    DB_User->setSourceModel(model_);
    // kSortRole gives the number column a numeric sort, 9 before 10, where the display text would
    // sort "10" before "9".
    DB_User->setSortRole(EmployeeModel::kSortRole);
    DB_User->setToolTip(QStringLiteral("点击鼠标右键进行更多操作"));
    DB_User->setWordWrap(false);
    for (int c = 0; c < EmployeeModel::ColumnCount; ++c)
        DB_User->setColumnWidth(c, kColumnWidths[c]);
    DB_User->setListName(QStringLiteral("UserInfo"));
    {
        // The rows come in number order from the statement: the header shows that order without
        // having the list sort 50,000 rows again.
        const QSignalBlocker quiet(DB_User->horizontalHeader());
        DB_User->horizontalHeader()->setSortIndicator(EmployeeModel::ColUserid, Qt::AscendingOrder);
    }
    DB_User->setContextMenuPolicy(Qt::CustomContextMenu);
    // A fresh menu is built on each right-click, with createUserMenu renaming its items.
    // WA_DeleteOnClose deletes it once it closes, so repeated right-clicks do not pile up menus.
    connect(DB_User, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu* menu = createUserMenu();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(DB_User->viewport()->mapToGlobal(at));
    });
    // Ctrl+A and Ctrl+Z work without opening the menu.
    auto* selectAll = new QAction(DB_User);
    selectAll->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    // WidgetShortcut makes Ctrl+A and Ctrl+Z act only while the list has focus, leaving them to
    // the entry fields otherwise.
    selectAll->setShortcutContext(Qt::WidgetShortcut);
    connect(selectAll, &QAction::triggered, DB_User, &QTableView::selectAll);
    auto* clearSelection = new QAction(DB_User);
    clearSelection->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    clearSelection->setShortcutContext(Qt::WidgetShortcut);
    connect(clearSelection, &QAction::triggered, DB_User, &QTableView::clearSelection);
    DB_User->addActions({selectAll, clearSelection});

    PageControl1 = named<QTabWidget>(this, "PageControl1");
    TabSheet1 = named<QWidget>(this, "TabSheet1");
    TabSheet2 = named<QWidget>(this, "TabSheet2");

    L_bh = lineField(TabSheet1, "L_bh", 20);
    L_xm = lineField(TabSheet1, "L_xm", 30);
    L_kh = lineField(TabSheet1, "L_kh", 20);
    L_xb = named<QComboBox>(TabSheet1, "L_xb");
    // The first, empty entry stands for an unset sex. showEmployee falls back to it when the
    // stored text matches no item.
    L_xb->addItems({QString(), QStringLiteral("男"), QStringLiteral("女")});
    L_xb->setProperty(texts::kNoTextsProperty, true); // its texts follow the empty entry: set on showing
    L_mz = editableList(TabSheet1, "L_mz");
    L_csrqOn = onOffBox(TabSheet1, "L_csrqOn");
    L_csrq = datePicker(TabSheet1, "L_csrq");
    L_xl = editableList(TabSheet1, "L_xl");
    L_zy = editableList(TabSheet1, "L_zy");
    L_gzzw = editableList(TabSheet1, "L_gzzw");
    L_lxdh = lineField(TabSheet1, "L_lxdh", 50);
    L_sj = lineField(TabSheet1, "L_sj", 50);
    L_pyrqOn = onOffBox(TabSheet1, "L_pyrqOn");
    L_pyrq = datePicker(TabSheet1, "L_pyrq");
    L_jg = lineField(TabSheet1, "L_jg", 50);
    L_sfzh = lineField(TabSheet1, "L_sfzh", 50);
    L_zzmm = editableList(TabSheet1, "L_zzmm");
    L_lxdz = lineField(TabSheet1, "L_lxdz", 150);
    G_Attset = named<QGroupBox>(TabSheet1, "G_Attset");
    G_Attset->setTitle(QStringLiteral("考勤设置"));
    L_kq = named<QCheckBox>(G_Attset, "L_kq");
    L_kq->setText(QStringLiteral("计算考勤"));
    L_jb = named<QCheckBox>(G_Attset, "L_jb");
    L_jb->setText(QStringLiteral("计算加班"));
    L_jjr = named<QCheckBox>(G_Attset, "L_jjr");
    L_jjr->setText(QStringLiteral("节假日休息"));
    lbl_yhlx = fieldLabel("lbl_yhlx", QStringLiteral("用户类型:"));
    L_yhlx = named<QComboBox>(TabSheet1, "L_yhlx");
    L_yhlx->addItems({QStringLiteral("普通用户"), QStringLiteral("管理员")});
    lbl_zh = fieldLabel("lbl_zh", QStringLiteral("组号:"));
    L_zh = named<QComboBox>(TabSheet1, "L_zh");
    L_zh->setProperty(texts::kNoTextsProperty, true); // numbers
    // Groups 0 to 16 are added in order, so an item's index equals its group number. showEmployee
    // and T_SaveClick rely on this.
    for (int g = 0; g <= 16; ++g)
        L_zh->addItem(QString::number(g));

    // The entry tab: three columns of label and field pairs, the address across, the switches below.
    auto* grid = new QGridLayout(TabSheet1);
    // Label and field column c of the entry tab use grid columns 2c and 2c+1. For example column 2
    // lands in grid columns 4 and 5.
    auto place = [&](int row, int column, QLabel* label, QWidget* field) {
        grid->addWidget(label, row, column * 2, Qt::AlignRight);
        grid->addWidget(field, row, column * 2 + 1);
    };
    // The check box enables its date picker. An unchecked box means the date is unset, and
    // T_SaveClick then stores an empty date.
    auto dated = [this](QCheckBox* on, QDateEdit* date) {
        auto* box = new QWidget(TabSheet1);
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(on);
        row->addWidget(date, 1);
        connect(on, &QCheckBox::toggled, date, &QWidget::setEnabled);
        return box;
    };
    place(0, 0, fieldLabel("lbl_bh", QStringLiteral("编号:")), L_bh);
    place(0, 1, fieldLabel("lbl_xm", QStringLiteral("姓名:")), L_xm);
    place(0, 2, fieldLabel("lbl_kh", QStringLiteral("卡号:")), L_kh);
    place(1, 0, fieldLabel("lbl_xb", QStringLiteral("性别:")), L_xb);
    place(1, 1, fieldLabel("lbl_mz", QStringLiteral("民族:")), L_mz);
    place(1, 2, fieldLabel("lbl_csrq", QStringLiteral("出生日期:")), dated(L_csrqOn, L_csrq));
    place(2, 0, fieldLabel("lbl_xl", QStringLiteral("学历:")), L_xl);
    place(2, 1, fieldLabel("lbl_zy", QStringLiteral("专业:")), L_zy);
    place(2, 2, fieldLabel("lbl_gzzw", QStringLiteral("工作职务:")), L_gzzw);
    place(3, 0, fieldLabel("lbl_lxdh", QStringLiteral("联系电话:")), L_lxdh);
    place(3, 1, fieldLabel("lbl_sj", QStringLiteral("手机:")), L_sj);
    place(3, 2, fieldLabel("lbl_pyrq", QStringLiteral("聘用日期:")), dated(L_pyrqOn, L_pyrq));
    place(4, 0, fieldLabel("lbl_jg", QStringLiteral("籍贯:")), L_jg);
    place(4, 1, fieldLabel("lbl_sfzh", QStringLiteral("身份证号:")), L_sfzh);
    place(4, 2, fieldLabel("lbl_zzmm", QStringLiteral("政治面貌:")), L_zzmm);
    grid->addWidget(fieldLabel("lbl_lxdz", QStringLiteral("联系地址:")), 5, 0, Qt::AlignRight);
    // The address field spans grid columns 1 to 5, across all three field columns.
    grid->addWidget(L_lxdz, 5, 1, 1, 5);
    auto* switches = new QHBoxLayout(G_Attset);
    switches->addWidget(L_kq);
    switches->addWidget(L_jb);
    switches->addWidget(L_jjr);
    switches->addStretch();
    grid->addWidget(G_Attset, 6, 0, 1, 4);
    auto* terminal = new QGridLayout;
    terminal->addWidget(lbl_yhlx, 0, 0, Qt::AlignRight);
    terminal->addWidget(L_yhlx, 0, 1);
    terminal->addWidget(lbl_zh, 1, 0, Qt::AlignRight);
    terminal->addWidget(L_zh, 1, 1);
    grid->addLayout(terminal, 6, 4, 1, 2);
    // Only the field columns 1, 3 and 5 stretch; the label columns keep their natural width.
    for (int c = 1; c < 6; c += 2)
        grid->setColumnStretch(c, 1);
    grid->setRowStretch(7, 1);

    // The fingerprint tab: enrollment at the desk scanner chosen in Pendrix.dat.
    FingerTab = new fingerprint::FingerprintTab(
        [] { return fingerprint::findScanner(fingerprint::readScannerSetting(config::programFolder())); },
        [this] { return fingerprint::enrollmentTarget(dm_.db(), fingerEntry()); },
        [this] { return fingerprint::comparisonTarget(fingerEntry()); }, TabSheet2);
    (new QVBoxLayout(TabSheet2))->addWidget(FingerTab);

    PageControl1->addTab(TabSheet1, QStringLiteral(" 员工资料 "));
    PageControl1->addTab(TabSheet2, QStringLiteral(" 指纹登记 "));

    Sb_ = named<QStatusBar>(this, "Sb_");
    Sb_->setSizeGripEnabled(false);
    Sb_Panel0 = named<QLabel>(Sb_, "Sb_Panel0");
    Sb_Panel0->setProperty(texts::kNoTextsProperty, true); // its key is Sb_.Panels[0].Text
    Sb_Panel0->setText(sectionText("Sb_.Panels[0].Text", QStringLiteral("  查询员工数：")));
    Sb_Panel1 = named<QLabel>(Sb_, "Sb_Panel1");
    Sb_Panel1->setProperty(texts::kNoTextsProperty, true);
    Sb_->addWidget(Sb_Panel0);
    Sb_->addWidget(Sb_Panel1, 1);

    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(L_Search);
    searchRow->addWidget(U_Sel, 1);
    searchRow->addWidget(T_Sel);
    auto* right = new QWidget(this);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addLayout(searchRow);
    auto* listAndEntry = new QSplitter(Qt::Vertical, right);
    listAndEntry->addWidget(DB_User);
    listAndEntry->addWidget(PageControl1);
    listAndEntry->setStretchFactor(0, 3);
    listAndEntry->setStretchFactor(1, 2);
    rightLayout->addWidget(listAndEntry, 1);
    auto* body = new QSplitter(Qt::Horizontal, this);
    body->addWidget(DeptList);
    body->addWidget(right);
    body->setStretchFactor(1, 1);
    body->setSizes({230, 870});
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(ToolBar1);
    layout->addWidget(body, 1);
    layout->addWidget(Sb_);

    // The editor starts in kEditingOrBrowsing, and it enables the five toolbar actions and the
    // entry widgets according to its mode.
    editor_ = new ui::RecordEditor(this, DB_User, {T_Insert, T_Del, T_Edit, T_Save, T_Cancel},
                                   ui::editmode::kEditingOrBrowsing);
    // L_bh is left out of this list because beginEntry and showEmployee set its read-only state
    // themselves: writable only while adding.
    editor_->setEntryWidgets({L_xm,   L_kh,   L_xb,   L_mz,     L_csrqOn, L_csrq, L_xl,
                              L_zy,   L_gzzw, L_lxdh, L_sj,     L_pyrqOn, L_pyrq, L_jg,
                              L_sfzh, L_zzmm, L_lxdz, G_Attset, L_yhlx,   L_zh});
    L_bh->setReadOnly(true);
    // Several employees may be chosen at once, for the delete and the transfer.
    DB_User->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The editor calls these when the current row changes, when an entry opens, when Save is
    // pressed and when a delete is requested.
    editor_->showRow = [this](int row) { showEmployee(row); };
    editor_->beginEntry = [this](int mode) { beginEntry(mode); };
    editor_->save = [this](int mode) { return T_SaveClick(mode); };
    editor_->deleteRow = [this](int) { return T_DelClick(); };
    editor_->askBeforeClosing = true;

    connect(DeptList, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* node) { DeptListChange(node); });
    connect(T_Sel, &QToolButton::clicked, this, [this] { T_SelClick(); });
    connect(U_Sel, &QLineEdit::returnPressed, this, [this] { T_SelClick(); });
    connect(T_move, &QAction::triggered, this, [this] { T_moveClick(); });
    // The import runs only when openImport has been set. The list is reread afterwards to show the
    // imported employees.
    connect(T_In, &QAction::triggered, this, [this] {
        if (!openImport)
            return;
        openImport(this);
        reloadList();
    });
}

QLabel* TFrmUser::fieldLabel(const char* name, const QString& text)
{
    auto* label = named<QLabel>(TabSheet1, name);
    label->setText(text);
    return label;
}

// With askBeforeClosing set, mayClose can keep an open entry from being closed. The scanner is
// disconnected only when the dialog actually closes.
void TFrmUser::reject()
{
    if (!editor_->mayClose())
        return;
    FingerTab->disconnectScanner();
    QDialog::reject();
}

// Adding and editing are both false while no entry is open, which is how the fingerprint tab tells
// browsing from entry.
fingerprint::EntryState TFrmUser::fingerEntry() const
{
    const bool adding = editor_->entryOpen() && mode() == ui::editmode::kAdding;
    const bool editing = editor_->entryOpen() && mode() != ui::editmode::kAdding;
    return {L_bh->text(), DB_User->selectionModel()->hasSelection(), adding, editing};
}

// Runs on every show, so the department rights, the tree, the value lists and the list are all
// read fresh each time. The texts are applied only on the first show.
void TFrmUser::showEvent(QShowEvent* event)
{
    operators::TCZY& czy = operators::CZY();
    if (loginType_ == QLatin1String("1"))
        czy.setDeptRights(czy.deptRights);
    FingerTab->connectScannerWhenShown();
    // The tree's first node is chosen as it is built, which fills the list.
    DeptList->blockSignals(true);
    ui::buildDeptTreeGuarded(this, DeptList, dm_.db(),
                             {ui::DeptTreeKind::Permitted, czy.deptRights, company_, false});
    DeptList->blockSignals(false);
    if (!textsApplied_) {
        textsApplied_ = true;
        texts::applyToScreen(this, QStringLiteral("FrmUser"));
        // One line of the screen's font per employee.
        DB_User->verticalHeader()->setDefaultSectionSize(DB_User->fontMetrics().height() + 8);
        T_Sel->setToolTip(sectionText("T_sel.Hint", QStringLiteral("查询")));
        U_Sel->setToolTip(
            sectionText("U_sel.Hint", QStringLiteral("在此输入员工编号，姓名，电话，职务进行查找")));
        Sb_Panel0->setText(sectionText("Sb_.Panels[0].Text", QStringLiteral("  查询员工数：")));
        L_xb->clear();
        L_xb->addItem(QString());
        // The sex items are rebuilt after the empty entry, so index 0 keeps meaning an unset sex.
        L_xb->addItems(sectionText("L_xb.Items.Text", QStringLiteral("男\r\n女")).split(QLatin1Char('\n')));
    }
    L_csrq->setDate(QDate::currentDate());
    L_pyrq->setDate(QDate::currentDate());
    fillValueLists();
    DeptListChange(DeptList->currentItem());

    // The fingerprint tab is hidden unless the System text VisibleFingerPrinter is "1", which is
    // also its value when unset.
    const bool fingerprints = texts::lookup(QStringLiteral("System"), QStringLiteral("VisibleFingerPrinter"),
                                            QStringLiteral("1")) == QLatin1String("1");
    PageControl1->setTabVisible(PageControl1->indexOf(TabSheet2), fingerprints);
    // The user type and group fields appear only when userMachine in the system configuration is
    // nonzero.
    const bool terminalFields = config::readSysConfig(config::programFolder()).userMachine != 0;
    for (QWidget* w : std::initializer_list<QWidget*> {lbl_yhlx, L_yhlx, lbl_zh, L_zh})
        w->setVisible(terminalFields);
    QDialog::showEvent(event);
}

// The text in each box is kept across the refill, so a value typed or shown before stays even if
// DefineField no longer lists it.
void TFrmUser::fillValueLists()
{
    const std::pair<QComboBox*, const char*> lists[] = {
        {L_gzzw, "Field1"}, {L_xl, "Field2"}, {L_zy, "Field3"}, {L_mz, "Field4"}, {L_zzmm, "Field5"}};
    for (const auto& [box, field] : lists) {
        const QString typed = box->currentText();
        box->clear();
        box->addItem(QString());
        box->addItems(defineFieldValues(dm_.db(), QString::fromLatin1(field)));
        box->setCurrentText(typed);
    }
}

// Ignored while an entry is open, so the list cannot change under an edit. The node also sets
// deptForNew_, the department given to a new employee, and leaves search mode.
void TFrmUser::DeptListChange(QTreeWidgetItem* node)
{
    if (editor_->entryOpen())
        return;
    deptForNew_ = ui::deptidOf(node);
    searching_ = false;
    deptFilter_ = ui::deptFilter(node, operators::CZY().deptList);
    reloadList();
}

// A search covers every department of the operator's list, whatever node the tree shows.
void TFrmUser::T_SelClick()
{
    if (editor_->entryOpen())
        return;
    searching_ = true;
    searchText_ = U_Sel->text();
    reloadList();
}

// A failed read is reported, but the model still gets the rows read before the failure. The
// current row then moves to keepUserid if that employee is listed, otherwise to the first row in
// view order, otherwise the entry fields are cleared.
void TFrmUser::reloadList(const QString& keepUserid)
{
    std::vector<EmployeeRow> rows;
    const DbStatus st = searching_
        ? searchEmployees(dm_.db(), searchText_, ui::deptListNumbers(operators::CZY().deptList), rows)
        : readEmployees(dm_.db(), deptFilter_, rows);
    if (!st.ok())
        ui::showWarning(this, st.message());
    model_->setRows(std::move(rows));
    showCount();
    const int row = keepUserid.isEmpty() ? -1 : model_->rowOf(keepUserid);
    if (row >= 0) {
        editor_->showSourceRow(row);
    } else if (model_->rowCount() > 0) {
        // index(0, 0) of the view's own model is the first row as sorted on screen;
        // currentSourceRow maps it back to the model row.
        DB_User->setCurrentIndex(DB_User->model()->index(0, 0));
        editor_->showSourceRow(DB_User->currentSourceRow());
    } else {
        clearEntry();
    }
}

void TFrmUser::showCount() { Sb_Panel1->setText(QString::number(model_->rowCount())); }

// The dates, switches and combo lists other than sex are not touched here. beginEntry sets them
// for a new employee.
void TFrmUser::clearEntry()
{
    for (QLineEdit* line : {L_bh, L_xm, L_kh, L_lxdh, L_sj, L_jg, L_sfzh, L_lxdz})
        line->clear();
    for (QComboBox* box : {L_mz, L_xl, L_zy, L_gzzw, L_zzmm})
        box->setCurrentText(QString());
    L_xb->setCurrentIndex(0);
}

void TFrmUser::showEmployee(int row)
{
    // An out-of-range row, such as -1 when nothing is current, leaves the fields as they are.
    if (row < 0 || row >= model_->rowCount())
        return;
    const EmployeeRow& r = model_->at(row);
    L_bh->setReadOnly(true);
    L_bh->setText(r.Userid);
    L_xm->setText(r.Name);
    L_kh->setText(r.Cardnum);
    const int sex = L_xb->findText(r.Sex);
    if (sex >= 0) {
        L_xb->setCurrentIndex(sex);
    } else {
        L_xb->setCurrentIndex(0);
    }
    L_mz->setCurrentText(r.Nation);
    L_xl->setCurrentText(r.Educated);
    L_zy->setCurrentText(r.Specialty);
    L_gzzw->setCurrentText(r.Duty);
    L_zzmm->setCurrentText(r.Polity);
    L_lxdh->setText(r.Telephone);
    L_sj->setText(r.Mobile);
    L_jg->setText(r.NativePlace);
    L_sfzh->setText(r.IDCard);
    L_lxdz->setText(r.Address);
    auto showDate = [](QCheckBox* on, QDateEdit* picker, const QString& date) {
        const QDate d = QDate::fromString(date, QStringLiteral("yyyy-MM-dd"));
        on->setChecked(d.isValid());
        // While the check box is disabled, in browsing, the picker stays disabled even when a date
        // is set.
        picker->setEnabled(d.isValid() && on->isEnabled());
        if (d.isValid())
            picker->setDate(d);
    };
    showDate(L_csrqOn, L_csrq, r.Brithday);
    showDate(L_pyrqOn, L_pyrq, r.EmployDate);
    L_kq->setChecked(r.IsAtt);
    L_jb->setChecked(r.Isovertime);
    L_jjr->setChecked(r.Isrest);
    // MgFlag 3 shows as administrator (index 1); any other value shows as an ordinary user.
    L_yhlx->setCurrentIndex(r.MgFlag == 3 ? 1 : 0);
    // A group outside 0 to 16 shows as group 0, and a save then stores 0.
    L_zh->setCurrentIndex(r.Groupid >= 0 && r.Groupid <= 16 ? r.Groupid : 0);
    FingerTab->showEmployee(r.Userid);
}

void TFrmUser::beginEntry(int mode)
{
    PageControl1->setCurrentWidget(TabSheet1);
    // A new entry takes the same defaults as EmployeeRow: every switch on, ordinary user, group 0.
    // The employment date is today and the birth date is unset.
    if (mode == ui::editmode::kAdding) {
        clearEntry();
        L_csrqOn->setChecked(false);
        L_pyrqOn->setChecked(true);
        L_pyrq->setDate(QDate::currentDate());
        L_kq->setChecked(true);
        L_jb->setChecked(true);
        L_jjr->setChecked(true);
        L_yhlx->setCurrentIndex(0);
        L_zh->setCurrentIndex(0);
        L_bh->setReadOnly(false);
        L_bh->setFocus();
    } else {
        L_bh->setReadOnly(true); // the number is the employee's key
        L_xm->setFocus();
    }
}

// Builds an EmployeeRow from the fields and hands it to saveEmployee. Deptid is deptForNew_, the
// tree node's department, and an update leaves the stored department unchanged anyway.
ui::EntrySaved TFrmUser::T_SaveClick(int mode)
{
    const bool adding = mode == ui::editmode::kAdding;
    EmployeeRow row;
    row.Userid = L_bh->text();
    row.Name = L_xm->text();
    row.Cardnum = L_kh->text();
    row.Sex = L_xb->currentText();
    row.Nation = L_mz->currentText();
    row.Brithday = L_csrqOn->isChecked() ? L_csrq->date().toString(QStringLiteral("yyyy-MM-dd")) : QString();
    row.Educated = L_xl->currentText();
    row.Specialty = L_zy->currentText();
    row.Duty = L_gzzw->currentText();
    row.Telephone = L_lxdh->text();
    row.Mobile = L_sj->text();
    row.EmployDate =
        L_pyrqOn->isChecked() ? L_pyrq->date().toString(QStringLiteral("yyyy-MM-dd")) : QString();
    row.NativePlace = L_jg->text();
    row.IDCard = L_sfzh->text();
    row.Polity = L_zzmm->currentText();
    row.Address = L_lxdz->text();
    row.IsAtt = L_kq->isChecked();
    row.Isovertime = L_jb->isChecked();
    row.Isrest = L_jjr->isChecked();
    row.MgFlag = L_yhlx->currentIndex() == 1 ? 3 : 1;
    // With no item chosen, currentIndex is -1 and the group saved is 0.
    row.Groupid = L_zh->currentIndex() < 0 ? 0 : L_zh->currentIndex();
    row.Deptid = deptForNew_;

    SaveRefusal refusal = SaveRefusal::None;
    const DbStatus st = saveEmployee(dm_.db(), row, adding, &refusal);
    // A database failure goes to the editor's refuse, separately from the refusals below, which
    // each warn and put the focus on the field at fault.
    if (!st.ok())
        return editor_->refuse(st);
    switch (refusal) {
    case SaveRefusal::None:
        break;
    case SaveRefusal::EmptyNumber:
        ui::showWarning(this, sectionText("InsertError3", QStringLiteral("员工编号不能为空！")));
        L_bh->setFocus();
        return ui::EntrySaved::No;
    case SaveRefusal::LeadingZero:
        ui::showWarning(this, sectionText("InsertError1", QStringLiteral("首位工号不能为零开头！")));
        L_bh->setFocus();
        return ui::EntrySaved::No;
    case SaveRefusal::CardTaken:
        ui::showWarning(this, sectionText("InsertError2", QStringLiteral("卡号不能重复！")));
        L_kh->setFocus();
        return ui::EntrySaved::No;
    case SaveRefusal::NumberTaken:
        ui::showWarning(this, sectionText("InsertError4", QStringLiteral("该员工编号已经存在！")));
        L_bh->setFocus();
        return ui::EntrySaved::No;
    case SaveRefusal::Gone:
        ui::showWarning(this,
                        texts::resource(QStringLiteral("EmployeeGone"),
                                        QStringLiteral("该员工已被其他用户删除，员工列表已重新读取。")));
        // The list is reread so the removed employee disappears, and the entry stays unsaved.
        reloadList();
        return ui::EntrySaved::No;
    }
    L_bh->setReadOnly(true);
    // saveEmployee wrote the trimmed number back into row, so the list is reread at the row as it
    // is stored.
    reloadList(row.Userid);
    return ui::EntrySaved::Yes;
}

// Deletes the selected employees, or the current one when none is selected. Each delete is its own
// transaction, so a failure leaves that employee whole while the others go. The return value is
// true when at least one employee was removed.
bool TFrmUser::T_DelClick()
{
    if (model_->rowCount() == 0)
        return false;
    QStringList chosen;
    for (int row : DB_User->selectedSourceRows())
        chosen << model_->at(row).Userid;
    if (chosen.isEmpty() && DB_User->currentSourceRow() >= 0)
        chosen << model_->at(DB_User->currentSourceRow()).Userid;
    if (chosen.isEmpty())
        return false;
    if (!ui::confirm(
            this, texts::resource(QStringLiteral("DeleteUser"), QStringLiteral("确定要删除选中的员工吗？"))))
        return false;
    // The delete button is disabled and the wait cursor shown until the loop ends, so a second
    // delete cannot start meanwhile.
    T_Del->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString templates = config::programFolder() + QStringLiteral("Template");
    QStringList failures;
    int deletedCount = 0;
    for (const QString& userid : chosen) {
        bool deleted = false;
        const DbStatus st = deleteEmployee(dm_.db(), userid, templates, &deleted);
        if (!st.ok())
            failures << userid + QStringLiteral(": ") + st.message();
        else if (deleted)
            ++deletedCount;
    }
    QApplication::restoreOverrideCursor();
    T_Del->setEnabled(true);
    // One operation log entry is written for the whole batch, and only when some row was actually
    // removed.
    if (deletedCount > 0)
        oplog::write(dm_.db(), oplog::WriteOPLog6());
    if (!failures.isEmpty())
        ui::showWarning(this,
                        texts::resource(QStringLiteral("DeleteUserFailed"),
                                        QStringLiteral("以下员工未能删除，其资料保持不变：")) +
                            QLatin1Char('\n') + failures.join(QLatin1Char('\n')));
    reloadList();
    return deletedCount > 0;
}

void TFrmUser::T_moveClick()
{
    if (editor_->entryOpen() || model_->rowCount() == 0)
        return;
    QStringList chosen;
    // Unlike the delete, a transfer needs an explicit selection; the current row alone does not
    // count.
    for (int row : DB_User->selectedSourceRows())
        chosen << model_->at(row).Userid;
    if (chosen.isEmpty())
        return;
    TFrmSdept transfer(dm_.db(), chosen, company_, this);
    if (transfer.exec() == QDialog::Accepted)
        reloadList(model_->at(DB_User->currentSourceRow() >= 0 ? DB_User->currentSourceRow() : 0).Userid);
}

// Takes the ListGrid's standard menu and renames its items to the N names the screen texts use,
// with captions from the "FrmUser" section.
QMenu* TFrmUser::createUserMenu()
{
    QMenu* menu = DB_User->createContextMenu();
    const std::pair<const char*, std::pair<const char*, const char*>> renames[] = {
        {"GridSelectAll", {"N14", "选择全部"}},
        {"GridClearSelection", {"N15", "取消选择"}},
        {"GridExport", {"N1", "导出数据"}},
        {"GridShowAllColumns", {"N2", "显示全部数据列"}},
    };
    for (const auto& [from, to] : renames) {
        if (auto* action = menu->findChild<QAction*>(QString::fromLatin1(from))) {
            action->setObjectName(QString::fromLatin1(to.first));
            // The text key is the new name with ".Caption", for example "N14.Caption".
            action->setText(
                sectionText((std::string(to.first) + ".Caption").c_str(), QString::fromUtf8(to.second)));
        }
    }
    if (auto* select = menu->findChild<QAction*>(QStringLiteral("N14")))
        select->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    if (auto* clear = menu->findChild<QAction*>(QStringLiteral("N15")))
        clear->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    if (auto* columns = menu->findChild<QMenu*>(QStringLiteral("GridColumns"))) {
        columns->setObjectName(QStringLiteral("N3"));
        columns->setTitle(sectionText("N3.Caption", QStringLiteral("数据列")));
        static const char* const items[kMenuColumns] = {
            "编号", "姓名", "部门名称", "职务", "聘用日期", "联系电话", "联系地址", "性别", "民族", "籍贯"};
        const QList<QAction*> actions = columns->actions();
        // Column items get the names N4 to N13: c = 0 becomes N4 and c = 9 becomes N13. Items from
        // c = 10 onward are removed.
        for (int c = 0; c < actions.size(); ++c) {
            if (c >= kMenuColumns) {
                columns->removeAction(actions[c]); // card number and mobile have no item
                continue;
            }
            const QString name = QStringLiteral("N%1").arg(c + 4);
            actions[c]->setObjectName(name);
            actions[c]->setText(sectionText((name + QStringLiteral(".Caption")).toLatin1().constData(),
                                            QString::fromUtf8(items[c])));
        }
    }
    return menu;
}

} // namespace kelvork::personnel
