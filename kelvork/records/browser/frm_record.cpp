/*
 * Builds and runs the attendance record browser: department, employee and date-time pickers sit
 * above a grid fed by a PunchListModel, with a status bar that shows the matching count. A search
 * turns the pickers into a PunchSearch and hands it to the model, which then reads pages as the
 * grid scrolls. Sorting, the report and the punch-file export first make the model read every
 * remaining page. The department picker refills the employee combo. The pickers' values and column
 * visibility are stored and restored through the ui helpers. In the save dialog, the position of
 * the chosen filter picks the RecordExportFormat.
 */
#include "frm_record.h"

#include "apply_texts.h"
#include "column_visibility.h"
#include "dept_tree_widgets.h"
#include "frm_preview.h"
#include "list_export.h"
#include "list_grid.h"
#include "menu_items.h"
#include "message_box.h"
#include "named_widgets.h"
#include "punch_file.h"
#include "punch_list_model.h"
#include "record_report.h"
#include "remembered_selection.h"
#include "report_document.h"
#include "rights.h"
#include "row_source.h"
#include "screen_registry.h"
#include "texts.h"

#include <QAbstractProxyModel>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <memory>

namespace kelvork::records::browser {

namespace {

using ui::named;
using ui::namedButton;
using ui::namedLabel;

// Section of this screen's texts, also used to look up the status bar caption.
const QString kSection = QStringLiteral("FrmRecord");
// List name for the grid and for the registry paths of its column visibility.
const QString kListName = QStringLiteral("SelRecord");
// Both formats are fixed width and run from the largest field to the smallest, so range strings
// built from them compare in time order as plain text.
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
const QString kTimeFormat = QStringLiteral("HH:mm:ss");
// An item of U_Code: the number, four spaces, the name.
const QString kCodeSeparator = QStringLiteral("    ");

// Sets the override cursor for the lifetime of the object.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    // Not copyable, because a copy would restore the override cursor a second time.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// The save dialog's filters in Qt's form from key SaveDialogRecFilter ("desc|pattern|..."): text,
// spreadsheet (always offering *.xlsx, the spreadsheet the list export writes), punch file.
QStringList exportFilters()
{
    // Splits the resource into alternating description and pattern fields.
    const QStringList parts =
        texts::resource(
            QStringLiteral("SaveDialogRecFilter"),
            QStringLiteral(
                "文本文档 (*.txt)|*.txt|Microsoft Excel 文件 (*.xls)|*.xls|原始记录 (*.txt)|*.txt"))
            .split(QLatin1Char('|'));
    QStringList filters;
    // Takes at most three pairs; a trailing description with no pattern after it is dropped.
    for (qsizetype i = 0; i + 1 < parts.size() && filters.size() < 3; i += 2) {
        QString desc = parts[i].trimmed();
        QString pattern = parts[i + 1].trimmed();
        // Worked: "Microsoft Excel 文件 (*.xls)" becomes "... (*.xlsx)". The first replace turns any
        // "*.xlsx" back into "*.xls", so the second replace cannot produce "*.xlsxx".
        if (filters.size() == 1) {
            desc.replace(QStringLiteral("*.xlsx"), QStringLiteral("*.xls"))
                .replace(QStringLiteral("*.xls"), QStringLiteral("*.xlsx"));
            pattern = QStringLiteral("*.xlsx");
        }
        // A description without parentheses gets its pattern appended: "Text" and "*.txt" give
        // "Text (*.txt)".
        filters << (desc.contains(QLatin1Char('('))
                        ? desc
                        : desc + QStringLiteral(" (") + pattern + QLatin1Char(')'));
    }
    const QStringList fallback {QStringLiteral("Text (*.txt)"), QStringLiteral("Excel (*.xlsx)"),
                                QStringLiteral("Punches (*.txt)")};
    // A resource with fewer than three pairs is padded from the fallback at the same position, so
    // there are always three entries whose indices match RecordExportFormat.
    while (filters.size() < 3)
        filters << fallback[filters.size()];
    return filters;
}

} // namespace

TFrmRecord::TFrmRecord(Database& db, ScreenRegistry* program, QWidget* parent)
    : QDialog(parent)
    , db_(db)
    , program_(program)
{
    setObjectName(QStringLiteral("FrmRecord"));
    setWindowTitle(QStringLiteral("出勤记录查询"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    resize(1024, 640);

    // Widgets are created under their object names so texts and remembered selections can find
    // them.
    GroupBox1 = named<QGroupBox>(this, "GroupBox1");
    GroupBox1->setTitle(QStringLiteral("查询条件"));
    Label1 = namedLabel(GroupBox1, "Label1", QStringLiteral("部门:"));
    U_Dept = named<ui::DeptPicker>(GroupBox1, "U_Dept");
    U_Dept->setProperty(texts::kNoTextsProperty, true);
    U_Dept->setMinimumContentsLength(16);
    Label2 = namedLabel(GroupBox1, "Label2", QStringLiteral("员工:"));
    U_Code = named<QComboBox>(GroupBox1, "U_Code");
    U_Code->setProperty(texts::kNoTextsProperty, true);
    U_Code->setMinimumContentsLength(18);
    Label3 = namedLabel(GroupBox1, "Label3", QStringLiteral("从:"));
    S_Date = named<QDateEdit>(GroupBox1, "S_Date");
    S_Time = named<QTimeEdit>(GroupBox1, "S_Time");
    Label4 = namedLabel(GroupBox1, "Label4", QStringLiteral("至:"));
    E_Date = named<QDateEdit>(GroupBox1, "E_Date");
    E_Time = named<QTimeEdit>(GroupBox1, "E_Time");
    // Both date edits start at today with a calendar popup.
    for (QDateEdit* d : {S_Date, E_Date}) {
        d->setDisplayFormat(kDateFormat);
        d->setCalendarPopup(true);
        d->setDate(QDate::currentDate());
    }
    for (QTimeEdit* t : {S_Time, E_Time})
        t->setDisplayFormat(kTimeFormat);
    // The default span is today from 00:00:01 to 23:59:59, so exactly midnight falls outside it.
    S_Time->setTime(QTime(0, 0, 1));
    E_Time->setTime(QTime(23, 59, 59));
    S_Search = namedButton(GroupBox1, "S_Search", QStringLiteral("开始查找"));
    S_Report = namedButton(GroupBox1, "S_Report", QStringLiteral("报表预览"));
    S_Export = namedButton(GroupBox1, "S_Export", QStringLiteral("数据导出"));
    S_Log = namedButton(GroupBox1, "S_Log", QStringLiteral("修改日志"));

    // The model is a child of the dialog, which owns it, and it is fed the type texts read now.
    model_ = new PunchListModel(db_, punchTypeTexts(), this);
    DB_Record = named<ui::ListGrid>(this, "DB_Record");
    DB_Record->setSourceModel(model_);
    DB_Record->setSelectionBehavior(QAbstractItemView::SelectRows);
    DB_Record->setSelectionMode(QAbstractItemView::SingleSelection);
    // One text name for each model column, seven in all, in PunchListModel's column order.
    DB_Record->setProperty(
        texts::kColumnNamesProperty,
        QStringList {QStringLiteral("DB_RecordColumn1"), QStringLiteral("DB_RecordColumn2"),
                     QStringLiteral("DB_RecordColumn3"), QStringLiteral("DB_RecordColumn4"),
                     QStringLiteral("DB_RecordColumn5"), QStringLiteral("DB_RecordColumn6"),
                     QStringLiteral("DB_RecordColumn7")});
    // The designed widths, with room for a department and a name as long as English ones run.
    const int widths[] = {120, 96, 110, 146, 96, 88};
    // Only the first six columns get a width; the seventh fills the rest through the stretched
    // last section.
    for (int c = 0; c < 6; ++c)
        DB_Record->setColumnWidth(c, widths[c]);
    DB_Record->horizontalHeader()->setStretchLastSection(true);
    // Row height follows the font plus a small margin, so rows stay compact for long lists.
    DB_Record->verticalHeader()->setDefaultSectionSize(DB_Record->fontMetrics().height() + 6);
    DB_Record->setListName(kListName);

    // The grid's own menu gives way to the column menu of this list.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    N1 = PopupMenu1->addMenu(QStringLiteral("数据列"));
    N1->setObjectName(QStringLiteral("N1"));
    N2 = ui::namedAction(N1, "N2", QStringLiteral("部门"));
    N3 = ui::namedAction(N1, "N3", QStringLiteral("员工编号"));
    N4 = ui::namedAction(N1, "N4", QStringLiteral("姓名"));
    N5 = ui::namedAction(N1, "N5", QStringLiteral("日期时间"));
    N6 = ui::namedAction(N1, "N6", QStringLiteral("状态"));
    N10 = ui::namedAction(N1, "N10", QStringLiteral("机器号"));
    N7 = ui::namedAction(PopupMenu1, "N7", QStringLiteral("显示全部数据列"));
    // The item at position c governs model column c: department, number, name, time, state,
    // Sensorid. The seventh column, the work code, has no item.
    const QList<QAction*> columnItems {N2, N3, N4, N5, N6, N10};
    for (int c = 0; c < columnItems.size(); ++c) {
        QAction* item = columnItems[c];
        item->setCheckable(true);
        N1->addAction(item);
        // Hides or shows the column and stores the choice under the list's registry path, which
        // showEvent reads back on the next opening.
        connect(item, &QAction::toggled, this, [this, c](bool shown) {
            DB_Record->setColumnHidden(c, !shown);
            ui::setColumnVisible(ui::columnRegistryPath(kListName, DB_Record->columnName(c)), shown);
        });
    }
    PopupMenu1->addAction(N7);
    DB_Record->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DB_Record, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(DB_Record->viewport()->mapToGlobal(at)); });
    connect(N7, &QAction::triggered, this, &TFrmRecord::N7Click);

    // Panel 0 holds the caption, panel 1 the count, and panel 2 stretches over the rest.
    SB_ = named<QStatusBar>(this, "SB_");
    SB_->setSizeGripEnabled(false);
    SB_Panel0 = named<QLabel>(SB_, "SB_Panel0");
    SB_Panel1 = named<QLabel>(SB_, "SB_Panel1");
    SB_Panel2 = named<QLabel>(SB_, "SB_Panel2");
    for (QLabel* panel : {SB_Panel0, SB_Panel1, SB_Panel2})
        panel->setProperty(texts::kNoTextsProperty, true);
    SB_Panel1->setMinimumWidth(120);
    SB_->addWidget(SB_Panel0);
    SB_->addWidget(SB_Panel1);
    SB_->addWidget(SB_Panel2, 1);

    // Two rows of pickers and buttons; empty column 5 stretches and pushes the four buttons to the
    // right.
    auto* top = new QGridLayout(GroupBox1);
    top->addWidget(Label1, 0, 0);
    top->addWidget(U_Dept, 0, 1);
    top->addWidget(Label3, 0, 2);
    top->addWidget(S_Date, 0, 3);
    top->addWidget(S_Time, 0, 4);
    top->addWidget(S_Search, 0, 6);
    top->addWidget(S_Report, 0, 7);
    top->addWidget(Label2, 1, 0);
    top->addWidget(U_Code, 1, 1);
    top->addWidget(Label4, 1, 2);
    top->addWidget(E_Date, 1, 3);
    top->addWidget(E_Time, 1, 4);
    top->addWidget(S_Export, 1, 6);
    top->addWidget(S_Log, 1, 7);
    top->setColumnStretch(5, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addWidget(DB_Record, 1);
    layout->addWidget(SB_);

    // Choosing a department rebuilds the employee combo for it.
    connect(U_Dept, &ui::DeptPicker::deptChosen, this, [this] { U_DeptChange(); });
    connect(S_Search, &QPushButton::clicked, this, &TFrmRecord::S_SearchClick);
    connect(S_Report, &QPushButton::clicked, this, &TFrmRecord::S_ReportClick);
    connect(S_Export, &QPushButton::clicked, this, &TFrmRecord::S_ExportClick);
    connect(S_Log, &QPushButton::clicked, this, &TFrmRecord::S_LogClick);
    // Told after the view's scroll has finished: no message box inside the view's own fetching.
    connect(
        model_, &PunchListModel::fetchFailed, this,
        [this](const QString& message) { ui::showWarning(this, message); }, Qt::QueuedConnection);
    // A sort orders the whole list, not the part read so far.
    connect(DB_Record->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this, [this] {
        // The cursor lasts only while the remaining pages are read.
        WaitCursor wait;
        model_->fetchAll();
    });

    // Fills the picker with the departments the operator's rights permit, then fills U_Code for
    // the department shown and clears the count.
    U_Dept->buildGuarded(this, db_, {ui::DeptTreeKind::Permitted, operators::CZY().deptRights, {}, false});
    U_DeptChange();
    showCount();
}

TFrmRecord::~TFrmRecord() = default;

void TFrmRecord::showEvent(QShowEvent* event)
{
    // Runs on the first show only, so later show events leave the user's choices alone.
    if (!shown_) {
        shown_ = true;
        // Texts are applied before the pickers are restored.
        texts::applyToScreen(this, kSection);
        // The callback refills U_Code from the restored department.
        ui::restoreSelection({U_Dept, U_Code, S_Date, E_Date}, [this] { U_DeptChange(); });
        // Each column item's check is taken from the stored visibility of its column.
        const QList<QAction*> columnItems {N2, N3, N4, N5, N6, N10};
        for (int c = 0; c < columnItems.size(); ++c)
            columnItems[c]->setChecked(
                ui::columnVisible(ui::columnRegistryPath(kListName, DB_Record->columnName(c))));
        // Runs again now that the screen's texts are in place.
        showCount();
    }
    QDialog::showEvent(event);
}

void TFrmRecord::closeEvent(QCloseEvent* event)
{
    // Closing through the window stores the pickers, like reject below, so the next opening
    // restores them.
    rememberSelection();
    QDialog::closeEvent(event);
}

void TFrmRecord::reject()
{
    rememberSelection();
    QDialog::reject();
}

void TFrmRecord::rememberSelection()
{
    // Stores exactly the four pickers that showEvent restores.
    ui::rememberSelection({U_Dept, U_Code, S_Date, E_Date});
}

std::optional<QList<int>> TFrmRecord::chosenDepartments() const
{
    // A run without a login permits every department: the root (or nothing chosen) is everyone.
    // After a login the root stands for the departments the operator may see.
    const operators::TCZY& czy = operators::CZY();
    if (!czy.loggedIn && (U_Dept->count() == 0 || U_Dept->currentIsRoot()))
        return std::nullopt;
    // Otherwise the picker narrows the operator's department list to the chosen node. After a
    // login this is always a list, even when the root is chosen.
    return U_Dept->filter(czy.deptList);
}

void TFrmRecord::U_DeptChange()
{
    std::vector<BrowserEmployee> employees;
    // A read failure is shown, but the combo is still rebuilt, holding only the "all" item.
    if (const DbStatus st = readBrowserEmployees(db_, chosenDepartments(), employees); !st.ok())
        ui::showWarning(this, st.message());
    U_Code->clear();
    // Index 0 is the "all" item and carries no data; every employee item carries its Userid as
    // data.
    U_Code->addItem(texts::resource(QStringLiteral("SelAll"), QStringLiteral("全部")));
    for (const BrowserEmployee& e : employees)
        U_Code->addItem(e.Userid + kCodeSeparator + e.Name, e.Userid);
    // Starts on "all", so a new department never keeps an employee from the previous one.
    U_Code->setCurrentIndex(0);
}

QString TFrmRecord::rangeStart() const
{
    // Worked: today's date with S_Time at 00:00:01 gives the date, a space and "00:00:01", the
    // 19-character form the model packs.
    return S_Date->date().toString(kDateFormat) + QLatin1Char(' ') + S_Time->time().toString(kTimeFormat);
}

QString TFrmRecord::rangeEnd() const
{
    return E_Date->date().toString(kDateFormat) + QLatin1Char(' ') + E_Time->time().toString(kTimeFormat);
}

void TFrmRecord::S_SearchClick()
{
    const std::optional<QList<int>> depts = chosenDepartments();
    // Only a department-limited search is stopped when the operator may see no department; a
    // search without login over every department goes on. Nothing is shown to the user in that
    // case.
    if (depts && ui::deptListNumbers(operators::CZY().deptList).isEmpty())
        return; // the operator may see no department
    PunchSearch search {rangeStart(), rangeEnd(), {}, {}};
    // The fixed-width strings compare like times; a start after the end returns silently and
    // leaves the list as it was.
    if (search.from > search.to)
        return;
    // A chosen employee replaces the department filter. With "all", the department list (or
    // nullopt for everyone) limits the search.
    if (U_Code->currentIndex() > 0)
        search.userid = U_Code->currentData().toString();
    else
        search.deptids = depts;
    DbStatus st;
    {
        // The cursor's scope ends before any warning, so the message box appears with the normal
        // cursor.
        WaitCursor wait;
        st = model_->setSearch(search);
    }
    // Set even when the search failed, so the count panel shows whatever total the model now
    // holds.
    searched_ = true;
    showCount();
    if (!st.ok())
        ui::showWarning(this, st.message());
}

void TFrmRecord::showCount()
{
    SB_Panel0->setText(texts::lookup(kSection, QStringLiteral("SB_.Panels[0].Text"),
                                     QStringLiteral("  符合条件的记录数：")));
    // The count is the model's counted total, not the number of rows read so far.
    SB_Panel1->setText(searched_ ? QString::number(model_->total()) : QString());
}

void TFrmRecord::S_ReportClick()
{
    // No report before the first search.
    if (!searched_)
        return;
    // Reading the rest of the list and laying out its pages take a while for a long list.
    auto wait = std::make_unique<WaitCursor>();
    if (const DbStatus st = model_->fetchAll(); !st.ok()) {
        // Ends the wait cursor before the message box.
        wait.reset();
        ui::showWarning(this, st.message());
        return;
    }
    // The report groups by employee: it reads the rows in the search's own order, whatever order
    // a header click gave the list.
    const PunchListModel& m = *model_;
    // Columns 0–4 give department, name, number, time and type text; any other index also gets the
    // type text. The rows are model rows, not grid rows.
    report::FunctionRowSource rows(recordReportColumns(), m.rowCount(), [&m](int r, int c) -> QVariant {
        switch (c) {
        case 0:
            return m.deptname(r);
        case 1:
            return m.username(r);
        case 2:
            return m.userid(r);
        case 3:
            return m.checkTime(r);
        default:
            return m.typeText(r);
        }
    });
    // The span is the one searched, not what the pickers show now.
    const report::VariableTable vars =
        recordReportVariables(companyName(db_), operators::CZY().name, m.search().from, m.search().to);
    report::ReportDocument doc(recordReportDefinition(), rows, vars.lookup());
    // The layout is done, so the cursor ends before the preview opens.
    wait.reset();
    report::showPreview(this, doc);
}

void TFrmRecord::S_ExportClick()
{
    const QStringList filters = exportFilters();
    // Preselects the first filter, the text export.
    QString selected = filters.first();
    const QString path =
        QFileDialog::getSaveFileName(this, QString(), QString(), filters.join(QStringLiteral(";;")),
                                     &selected, QFileDialog::DontConfirmOverwrite);
    if (path.isEmpty())
        return;
    // The chosen filter's position is the format: 0 text, 1 spreadsheet, 2 punch file. An unfound
    // filter (-1) becomes 0, text.
    const auto format = static_cast<RecordExportFormat>(std::max<qsizetype>(0, filters.indexOf(selected)));
    exportTo(path, format);
}

QString TFrmRecord::exportTo(const QString& chosenPath, RecordExportFormat format)
{
    // Text and spreadsheet go through the shared list export, which takes the grid as it is shown.
    if (format == RecordExportFormat::Text)
        return ui::exportListTo(this, DB_Record, chosenPath, ui::ExportFormat::Text);
    if (format == RecordExportFormat::Spreadsheet)
        return ui::exportListTo(this, DB_Record, chosenPath, ui::ExportFormat::Spreadsheet);

    // From here on it is the punch file: the name gets the text extension before the existence
    // check.
    const QString path = ui::forceExportExtension(chosenPath, ui::ExportFormat::Text);
    if (QFileInfo::exists(path)) {
        const QString question =
            texts::resource(QStringLiteral("FileExist"),
                            QStringLiteral("此文件夹中已包含一个名为\" %s \"的文件,\r\n是否替换现有文件?"));
        // The question is a const, so it is copied before "%s" is replaced by the bare file name;
        // a "no" returns empty.
        if (!ui::confirm(this, QString(question).replace(QStringLiteral("%s"), QFileInfo(path).fileName())))
            return {};
    }
    QString error;
    // On failure the message joins the native path and the error text.
    if (!writeRawExport(path, &error)) {
        ui::showWarning(
            this,
            texts::resource(QStringLiteral("OutFileFail"), QStringLiteral("文件导出失败：%s"))
                .replace(QStringLiteral("%s"), QDir::toNativeSeparators(path) + QLatin1Char(' ') + error));
        return {};
    }
    ui::showNotice(this,
                   texts::resource(QStringLiteral("OutFile"), QStringLiteral("记录已成功导出到“ %s ”"))
                       .replace(QStringLiteral("%s"), QDir::toNativeSeparators(path)));
    return path;
}

bool TFrmRecord::writeRawExport(const QString& path, QString* error)
{
    WaitCursor wait;
    // Reads all pages first, so the file holds the whole search, not only the rows scrolled into
    // view.
    if (const DbStatus st = model_->fetchAll(); !st.ok()) {
        *error = st.message();
        return false;
    }
    // The rows in the order the list shows them.
    const QAbstractItemModel* shown = DB_Record->model();
    // When the grid shows the model through a proxy, each shown row is mapped back to its model
    // row, so the file follows the grid's sort. Without a proxy, row r is model row r.
    const auto* proxy = qobject_cast<const QAbstractProxyModel*>(shown);
    std::vector<PunchRecord> punches;
    punches.reserve(static_cast<std::size_t>(shown->rowCount()));
    for (int r = 0; r < shown->rowCount(); ++r) {
        const int source = proxy ? proxy->mapToSource(shown->index(r, 0)).row() : r;
        punches.push_back(model_->punchRecord(source));
    }
    return writePunchFile(path, punches, error);
}

void TFrmRecord::S_LogClick()
{
    // With no registry given, the button does nothing.
    if (program_)
        program_->openScreen(QString::fromLatin1(menu::kRecordEditLog));
}

void TFrmRecord::N7Click()
{
    for (QAction* item : {N2, N3, N4, N5, N6, N10})
        item->setChecked(true); // each item shows its column and keeps that
}

} // namespace kelvork::records::browser
