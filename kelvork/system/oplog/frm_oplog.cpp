/*
 * Builds the operation-log dialog in code and runs its search. The constructor lays out a toolbar,
 * an operator combo and a from/to span, fills the combo from readOperators with the all entry
 * first, and binds the table to an OpLogModel. showEvent applies the screen's texts on the first
 * show only. S_SearchClick joins each date and time into a text moment and skips a span whose
 * start is later than its end. It then picks an operator id, or none for all, and hands the rows
 * from searchLog to the model.
 */
#include "frm_oplog.h"

#include "apply_texts.h"
#include "message_box.h"
#include "named_widgets.h"
#include "oplog_model.h"
#include "texts.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QTimeEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace kelvork::oplog {

namespace {

using ui::named;
using ui::namedLabel;

// Shared by both toolbar buttons, so they show text and no icon.
QToolButton* toolButton(QWidget* parent, const char* name, const QString& text)
{
    auto* b = named<QToolButton>(parent, name);
    b->setText(text);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

// This is the same layout as the from/to texts built in S_SearchClick, so fromString can parse
// them back.
const QString kMomentFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

} // namespace

TFrmOpLog::TFrmOpLog(Database& db, QWidget* parent)
    : QDialog(parent)
    , db_(db)
{
    setObjectName(QStringLiteral("FrmOpLog"));
    setWindowTitle(QStringLiteral("管理员操作日志"));
    resize(703, 480);
    // The resize gives the size used when the window is restored from maximised.
    setWindowState(Qt::WindowMaximized);

    ToolBar1 = named<QToolBar>(this, "ToolBar1");
    S_Search = toolButton(this, "S_Search", QStringLiteral("开始查找"));
    S_Close = toolButton(this, "S_Close", QStringLiteral(" 关 闭 "));
    ToolBar1->addWidget(S_Search);
    ToolBar1->addWidget(S_Close);

    Label1 = namedLabel(this, "Label1", QStringLiteral("管理员:"));
    U_Code = named<QComboBox>(this, "U_Code");
    U_Code->setMaxVisibleItems(10);
    U_Code->setMinimumContentsLength(12);
    U_Code->setProperty(texts::kNoTextsProperty, true); // operator names from the database

    GroupBox1 = named<QGroupBox>(this, "GroupBox1");
    GroupBox1->setTitle(QStringLiteral("起止时间"));
    Label2 = namedLabel(GroupBox1, "Label2", QStringLiteral("从"));
    S_Date = named<QDateEdit>(GroupBox1, "S_Date");
    S_Time = named<QTimeEdit>(GroupBox1, "S_Time");
    Label3 = namedLabel(GroupBox1, "Label3", QStringLiteral("到"));
    E_Date = named<QDateEdit>(GroupBox1, "E_Date");
    E_Time = named<QTimeEdit>(GroupBox1, "E_Time");
    for (QDateEdit* d : {S_Date, E_Date}) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
    }
    for (QTimeEdit* t : {S_Time, E_Time})
        t->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    const QDate today = QDate::currentDate();
    // The default span is the last 30 days, from 00:00:01 on the first day to 23:59:59 today.
    S_Date->setDate(today.addDays(-30));
    E_Date->setDate(today);
    S_Time->setTime(QTime(0, 0, 1));
    E_Time->setTime(QTime(23, 59, 59));

    auto* span = new QHBoxLayout(GroupBox1);
    span->addWidget(Label2);
    span->addWidget(S_Date);
    span->addWidget(S_Time);
    span->addSpacing(12);
    span->addWidget(Label3);
    span->addWidget(E_Date);
    span->addWidget(E_Time);

    model_ = new OpLogModel(this);
    DB_Oplog = named<QTableView>(this, "DB_Oplog");
    DB_Oplog->setModel(model_);
    // These are the names under which the screen's texts find the four column headers.
    DB_Oplog->setProperty(texts::kColumnNamesProperty,
                          QStringList {QStringLiteral("DB_OplogColumn1"), QStringLiteral("DB_OplogColumn2"),
                                       QStringLiteral("DB_OplogColumn3"), QStringLiteral("DB_OplogColumn4")});
    DB_Oplog->setSelectionBehavior(QAbstractItemView::SelectRows);
    DB_Oplog->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DB_Oplog->verticalHeader()->hide();
    DB_Oplog->horizontalHeader()->setStretchLastSection(true);
    // There is one width per model column; the array is sized by ColumnCount, so a change in the
    // column count needs this list changed too.
    const int widths[OpLogModel::ColumnCount] = {84, 120, 149, 317};
    for (int c = 0; c < OpLogModel::ColumnCount; ++c)
        DB_Oplog->setColumnWidth(c, widths[c]);
    // Rows 0, 2, 4 ... in the tooltip background, rows 1, 3, 5 ... aqua.
    DB_Oplog->setAlternatingRowColors(true);
    QPalette palette = DB_Oplog->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::ToolTipBase));
    palette.setColor(QPalette::AlternateBase, QColor(0, 255, 255));
    DB_Oplog->setPalette(palette);

    auto* choice = new QHBoxLayout;
    choice->addWidget(Label1);
    choice->addWidget(U_Code);
    choice->addSpacing(12);
    choice->addWidget(GroupBox1);
    choice->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ToolBar1);
    layout->addLayout(choice);
    layout->addWidget(DB_Oplog, 1);

    // U_Code: everybody, then every operator in table order.
    allText_ = texts::resource(QStringLiteral("SelAll"), QStringLiteral("全部"));
    DbStatus status;
    operators_ = readOperators(db_, &status);
    // A failed read only shows a warning, and construction carries on.
    if (!status.ok())
        ui::showWarning(this, status.message());
    U_Code->addItem(allText_);
    for (const OperatorChoice& op : operators_)
        U_Code->addItem(op.Name);
    U_Code->setCurrentIndex(0);

    connect(S_Search, &QToolButton::clicked, this, &TFrmOpLog::S_SearchClick);
    connect(S_Close, &QToolButton::clicked, this, &QDialog::accept);
}

void TFrmOpLog::showEvent(QShowEvent* event)
{
    // Texts are applied once, on the first show and not in the constructor, so a dialog shown
    // again keeps them.
    if (!textsApplied_) {
        texts::applyToScreen(this, QStringLiteral("FrmOpLog"));
        textsApplied_ = true;
    }
    QDialog::showEvent(event);
}

void TFrmOpLog::S_SearchClick()
{
    const QString from = S_Date->date().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') +
        S_Time->time().toString(QStringLiteral("HH:mm:ss"));
    const QString to = E_Date->date().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') +
        E_Time->time().toString(QStringLiteral("HH:mm:ss"));
    // If the start is later than the end, nothing is searched and the table keeps its rows; equal
    // moments still search.
    if (QDateTime::fromString(from, kMomentFormat) > QDateTime::fromString(to, kMomentFormat))
        return;

    std::optional<int> opid;
    // The all entry means no operator filter, so opid stays empty.
    if (U_Code->currentText() != allText_) {
        // This picks the first operator in operators_ whose name begins with the combo text, so of
        // two names where one is a prefix of the other, the earlier in the list wins.
        opid = firstOperatorBeginningWith(operators_, U_Code->currentText());
        if (!opid)
            opid = -1; // a name nobody has: no entries
    }
    std::vector<LogEntry> entries;
    // On failure the warning is shown and the model keeps its earlier rows.
    if (DbStatus status = searchLog(db_, from, to, opid, entries); !status.ok()) {
        ui::showWarning(this, status.message());
        return;
    }
    model_->setEntries(std::move(entries));
}

} // namespace kelvork::oplog
