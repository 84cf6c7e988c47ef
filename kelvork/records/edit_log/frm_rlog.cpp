/*
 * Dialog that searches the record edit log and restores chosen rows. The constructor builds
 * toolbar, department picker, employee list, span editors, grid and status bar, then reruns this
 * run's previous search. The first show applies texts and restores the remembered selection,
 * refilling employees through U_DeptChange. S_SearchClick turns the controls into an EditLogSearch
 * for runSearch, which fills the model and remembers the search. S_RestoreClick passes the
 * selected rows to restoreEditLogRows, reloads the list and reports a failure and any skipped
 * rows.
 */
#include "frm_rlog.h"

#include "apply_texts.h"
#include "dept_tree_widgets.h"
#include "edit_log_model.h"
#include "employee_choices.h"
#include "list_grid.h"
#include "message_box.h"
#include "named_widgets.h"
#include "remembered_selection.h"
#include "rights.h"
#include "texts.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QStatusBar>
#include <QTimeEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>

namespace kelvork::editlog {

namespace {

using ui::named;
using ui::namedLabel;

// Section name for every texts lookup of this screen.
const QString kSection = QStringLiteral("FrmRLog");

QToolButton* toolButton(QWidget* parent, const char* name, const QString& text)
{
    auto* b = named<QToolButton>(parent, name);
    b->setText(text);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

// The last search made on this screen in this run: the list opens with it again.
std::optional<EditLogSearch>& lastSearch()
{
    // A function-local static, so it outlives each dialog and lasts the whole process. It starts
    // empty, so the first opening shows an empty list.
    static std::optional<EditLogSearch> search;
    return search;
}

QString moment(const QDateEdit* date, const QTimeEdit* time)
{
    // Builds "yyyy-MM-dd HH:mm:ss". The fixed width makes string order match time order, e.g.
    // "2024-03-01 00:00:01" < "2024-03-31 23:59:59".
    return date->date().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') +
        time->time().toString(QStringLiteral("HH:mm:ss"));
}

} // namespace

TFrmRLog::TFrmRLog(Database& db, QWidget* parent)
    : QDialog(parent)
    , db_(db)
{
    setObjectName(QStringLiteral("FrmRLog"));
    setWindowTitle(QStringLiteral("记录修改日志"));
    resize(1010, 560); // every column in view before the window is maximized
    setWindowState(Qt::WindowMaximized);

    ToolBar1 = named<QToolBar>(this, "ToolBar1");
    S_Search = toolButton(this, "S_Search", QStringLiteral("开始查找"));
    S_Restore = toolButton(this, "S_Restore", QStringLiteral("记录恢复"));
    S_Close = toolButton(this, "S_Close", QStringLiteral(" 关 闭 "));
    ToolBar1->addWidget(S_Search);
    ToolBar1->addWidget(S_Restore);
    ToolBar1->addWidget(S_Close);

    Label1 = namedLabel(this, "Label1", QStringLiteral("工作部门:"));
    U_Dept = named<ui::DeptPicker>(this, "U_Dept");
    U_Dept->setProperty(texts::kNoTextsProperty, true);
    U_Dept->setMinimumContentsLength(12);
    Label2 = namedLabel(this, "Label2", QStringLiteral("员工编号:"));
    U_Code = named<QComboBox>(this, "U_Code");
    U_Code->setProperty(texts::kNoTextsProperty, true); // employees from the database
    U_Code->setMinimumContentsLength(16);
    U_Code->setMaxVisibleItems(16);

    GroupBox1 = named<QGroupBox>(this, "GroupBox1");
    GroupBox1->setTitle(QStringLiteral("起止时间"));
    Label3 = namedLabel(GroupBox1, "Label3", QStringLiteral("从"));
    S_Date = named<QDateEdit>(GroupBox1, "S_Date");
    S_Time = named<QTimeEdit>(GroupBox1, "S_Time");
    Label4 = namedLabel(GroupBox1, "Label4", QStringLiteral("到"));
    E_Date = named<QDateEdit>(GroupBox1, "E_Date");
    E_Time = named<QTimeEdit>(GroupBox1, "E_Time");
    for (QDateEdit* d : {S_Date, E_Date}) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
        d->setDate(QDate::currentDate());
    }
    for (QTimeEdit* t : {S_Time, E_Time})
        t->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    // The default span is the current day from 00:00:01 to 23:59:59.
    S_Time->setTime(QTime(0, 0, 1));
    E_Time->setTime(QTime(23, 59, 59));
    auto* span = new QHBoxLayout(GroupBox1);
    span->addWidget(Label3);
    span->addWidget(S_Date);
    span->addWidget(S_Time);
    span->addSpacing(12);
    span->addWidget(Label4);
    span->addWidget(E_Date);
    span->addWidget(E_Time);

    model_ = new EditLogModel(this);
    DB_Record = named<ui::ListGrid>(this, "DB_Record");
    DB_Record->setSourceModel(model_);
    DB_Record->setSelectionBehavior(QAbstractItemView::SelectRows);
    DB_Record->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DB_Record->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DB_Record->verticalHeader()->hide();
    DB_Record->setWordWrap(false);
    DB_Record->horizontalHeader()->setStretchLastSection(true);
    // One width per Column value, in enum order; the array is sized by ColumnCount.
    const int widths[EditLogModel::ColumnCount] = {102, 97, 85, 142, 85, 74, 165, 80, 142};
    for (int c = 0; c < EditLogModel::ColumnCount; ++c)
        DB_Record->setColumnWidth(c, widths[c]);
    DB_Record->setListName(QStringLiteral("RecordEditLog"));

    SB_ = named<QStatusBar>(this, "SB_");
    SB_->setSizeGripEnabled(false);
    SB_Panel0 = named<QLabel>(SB_, "SB_Panel0");
    SB_Panel0->setProperty(texts::kNoTextsProperty, true); // its key is SB_.Panels[0].Text
    SB_Panel0->setMinimumWidth(120);
    SB_Panel1 = named<QLabel>(SB_, "SB_Panel1");
    SB_Panel1->setProperty(texts::kNoTextsProperty, true);
    SB_Panel1->setMinimumWidth(100);
    // The count shows 0 until a search loads rows.
    SB_Panel1->setText(QStringLiteral("0"));
    SB_->addWidget(SB_Panel0);
    SB_->addWidget(SB_Panel1);

    auto* choice = new QHBoxLayout;
    choice->addWidget(Label1);
    choice->addWidget(U_Dept);
    choice->addSpacing(12);
    choice->addWidget(Label2);
    choice->addWidget(U_Code);
    choice->addSpacing(12);
    choice->addWidget(GroupBox1);
    choice->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ToolBar1);
    layout->addLayout(choice);
    layout->addWidget(DB_Record, 1);
    layout->addWidget(SB_);

    connect(S_Search, &QToolButton::clicked, this, &TFrmRLog::S_SearchClick);
    connect(S_Restore, &QToolButton::clicked, this, &TFrmRLog::S_RestoreClick);
    connect(S_Close, &QToolButton::clicked, this, &QDialog::accept);
    // Picking a department refills the employee list.
    connect(U_Dept, &ui::DeptPicker::deptChosen, this, [this] { U_DeptChange(); });

    // The list of the last search of this run, else an empty one.
    if (lastSearch())
        runSearch(*lastSearch());
    // The tree offers only departments the operator's rights permit.
    U_Dept->buildGuarded(this, db_, {ui::DeptTreeKind::Permitted, operators::CZY().deptRights, {}, false});
}

void TFrmRLog::showEvent(QShowEvent* event)
{
    // shown_ keeps texts and selection restore to the first show, so later shows do not reset what
    // the operator chose.
    if (!shown_) {
        shown_ = true;
        texts::applyToScreen(this, kSection);
        SB_Panel0->setText(texts::lookup(kSection, QStringLiteral("SB_.Panels[0].Text"),
                                         QStringLiteral("  符合条件的记录数：")));
        // U_DeptChange is handed over so the employee list can follow the restored department.
        ui::restoreSelection({U_Dept, U_Code, S_Date, E_Date}, [this] { U_DeptChange(); });
    }
    QDialog::showEvent(event);
}

void TFrmRLog::U_DeptChange()
{
    // Only the operator's employees: the root stands for his permitted departments.
    allText_ = texts::resource(QStringLiteral("SelAll"), QStringLiteral("全部"));
    U_Code->clear();
    // Index 0 is "all" and has no data. S_SearchClick reads any index above 0 as one employee.
    U_Code->addItem(allText_);
    std::vector<records::EmployeeChoice> employees;
    if (DbStatus st = records::readEmployeeChoices(db_, U_Dept->filter(operators::CZY().deptList), employees);
        !st.ok())
        ui::showWarning(this, st.message());
    for (const records::EmployeeChoice& e : employees)
        U_Code->addItem(records::employeeEntry(e), e.Userid);
    U_Code->setCurrentIndex(0);
}

void TFrmRLog::S_SearchClick()
{
    // No permitted departments under the chosen node means the search is dropped without a
    // message.
    const QList<int> deptids = U_Dept->filter(operators::CZY().deptList);
    if (deptids.isEmpty())
        return;
    EditLogSearch search;
    search.from = moment(S_Date, S_Time);
    search.to = moment(E_Date, E_Time);
    // A start after the end returns silently; the plain string compare works because both moments
    // have the same fixed format.
    if (search.from > search.to)
        return;
    // An employee choice leaves deptids empty, since searchEditLog uses userid first.
    if (U_Code->currentIndex() > 0)
        search.userid = U_Code->currentData().toString();
    else
        search.deptids = deptids;
    runSearch(search);
}

void TFrmRLog::runSearch(const EditLogSearch& search)
{
    std::vector<EditLogRow> rows;
    // On failure the grid keeps its old rows and lastSearch keeps the old search.
    if (DbStatus st = searchEditLog(db_, search, rows); !st.ok()) {
        ui::showWarning(this, st.message());
        return;
    }
    // Stored only after a successful read, so reopening reruns a search that worked.
    lastSearch() = search;
    model_->setRows(std::move(rows));
    SB_Panel1->setText(QString::number(model_->rowCount()));
}

void TFrmRLog::S_RestoreClick()
{
    // The rows chosen now; the restore orders them itself.
    std::vector<EditLogRow> chosen;
    // Rows are copied by their source-model index, because the model is reset after the restore.
    for (int row : DB_Record->selectedSourceRows())
        chosen.push_back(model_->rows()[std::size_t(row)]);
    if (chosen.empty())
        return;
    if (!ui::confirm(
            this,
            texts::resource(QStringLiteral("RestoreRecord"), QStringLiteral("确定要恢复选中的记录吗？"))))
        return;

    // The wait cursor is removed before any dialog appears.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const RestoreReport report = restoreEditLogRows(db_, std::move(chosen));
    QApplication::restoreOverrideCursor();

    if (lastSearch())
        runSearch(*lastSearch()); // the restored rows are gone from the log
    // A failure warning and the skipped list can both appear, one after the other.
    if (!report.status.ok())
        ui::showWarning(this, report.status.message());
    if (!report.skipped.empty()) {
        QStringList lines;
        // Each skipped row is listed as "Userid Checktime", without its skip reason.
        for (const RestoreSkip& s : report.skipped)
            lines << s.row.Userid + QLatin1Char(' ') + s.row.Checktime;
        ui::showWarning(this,
                        texts::resource(QStringLiteral("RestoreSkipped"),
                                        QStringLiteral("以下记录的考勤数据已被修改，未恢复：")) +
                            QLatin1Char('\n') + lines.join(QLatin1Char('\n')));
    }
}

} // namespace kelvork::editlog
