#include "frm_holiday.h"

#include "apply_texts.h"
#include "holiday_model.h"
#include "message_box.h"
#include "named_widgets.h"
#include "operation_log.h"
#include "texts.h"

#include <QAction>
#include <QDateEdit>
#include <QGridLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace kelvork::scheduling {

namespace {

using ui::named;

const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

QLabel* label(QWidget* parent, const char* name, const QString& text)
{
    auto* l = named<QLabel>(parent, name);
    l->setText(text);
    return l;
}

} // namespace

TFrmHoliday::TFrmHoliday(Database& db, QWidget* parent)
    : QDialog(parent)
    , db_(db)
{
    setObjectName(QStringLiteral("FrmHoliday"));
    setWindowTitle(QStringLiteral("节假日设定"));
    resize(420, 360);

    ToolBar1 = named<QToolBar>(this, "ToolBar1");
    T_Insert = ui::namedAction(this, "T_Insert", QStringLiteral("增加(&A)"));
    T_Del = ui::namedAction(this, "T_Del", QStringLiteral("删除(&D)"));
    T_Edit = ui::namedAction(this, "T_Edit", QStringLiteral("修改(&E)"));
    T_Save = ui::namedAction(this, "T_Save", QStringLiteral("保存(&S)"));
    T_Cancel = ui::namedAction(this, "T_Cancel", QStringLiteral("取消(&C)"));
    ToolBar1->addActions({T_Insert, T_Del, T_Edit, T_Save, T_Cancel});

    Label1 = label(this, "Label1", QStringLiteral("名称:"));
    H_Name = named<QLineEdit>(this, "H_Name");
    H_Name->setMaxLength(kHolidayNameWidth);
    Label2 = label(this, "Label2", QStringLiteral("起始日期:"));
    H_Date = named<QDateEdit>(this, "H_Date");
    H_Date->setDisplayFormat(kDateFormat);
    H_Date->setCalendarPopup(true);
    Label3 = label(this, "Label3", QStringLiteral("天数:"));
    H_Day = named<QSpinBox>(this, "H_Day");
    H_Day->setRange(kMinHolidayDays, kMaxHolidayDays);

    model_ = new HolidayModel(this);
    DB_Holiday = named<QTableView>(this, "DB_Holiday");
    DB_Holiday->setModel(model_);
    DB_Holiday->setSelectionBehavior(QAbstractItemView::SelectRows);
    DB_Holiday->setSelectionMode(QAbstractItemView::SingleSelection);
    DB_Holiday->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DB_Holiday->verticalHeader()->hide();
    const int widths[HolidayModel::ColumnCount] = {132, 144, 105};
    for (int c = 0; c < HolidayModel::ColumnCount; ++c)
        DB_Holiday->setColumnWidth(c, widths[c]);

    auto* fields = new QGridLayout;
    fields->addWidget(Label1, 0, 0);
    fields->addWidget(H_Name, 0, 1);
    fields->addWidget(Label2, 1, 0);
    fields->addWidget(H_Date, 1, 1);
    fields->addWidget(Label3, 2, 0);
    fields->addWidget(H_Day, 2, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ToolBar1);
    layout->addLayout(fields);
    layout->addWidget(DB_Holiday, 1);

    connect(T_Insert, &QAction::triggered, this, &TFrmHoliday::T_InsertClick);
    connect(T_Del, &QAction::triggered, this, &TFrmHoliday::T_DelClick);
    connect(T_Edit, &QAction::triggered, this, &TFrmHoliday::T_EditClick);
    connect(T_Save, &QAction::triggered, this, &TFrmHoliday::T_SaveClick);
    connect(T_Cancel, &QAction::triggered, this, &TFrmHoliday::T_CancelClick);
    connect(DB_Holiday->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { showCurrentRow(); });

    // Opening: the whole list, today in the date field, browsing; then the log entry.
    H_Date->setDate(QDate::currentDate());
    reload(0);
    setEntry(false);
    if (const DbStatus logged = oplog::write(db_, oplog::WriteOPLog8()); !logged.ok())
        ui::showWarning(this, logged.message());
}

void TFrmHoliday::showEvent(QShowEvent* event)
{
    if (!textsApplied_) {
        texts::applyToScreen(this, QStringLiteral("FrmHoliday"));
        textsApplied_ = true;
    }
    QDialog::showEvent(event);
}

void TFrmHoliday::reload(int selectId)
{
    std::vector<HolidayRow> rows;
    if (const DbStatus st = readHolidays(db_, rows); !st.ok())
        ui::showWarning(this, st.message());
    model_->setRows(std::move(rows));
    int row = selectId ? model_->indexOfId(selectId) : -1;
    if (row < 0 && model_->rowCount() > 0)
        row = 0;
    if (row >= 0)
        DB_Holiday->setCurrentIndex(model_->index(row, 0));
    showCurrentRow();
}

int TFrmHoliday::currentId() const
{
    const QModelIndex current = DB_Holiday->currentIndex();
    if (!current.isValid() || current.row() >= model_->rowCount())
        return 0;
    return model_->rows()[static_cast<std::size_t>(current.row())].Holidayid;
}

void TFrmHoliday::showCurrentRow()
{
    if (entry_)
        return;
    const int row = model_->indexOfId(currentId());
    if (row < 0)
        return;
    const HolidayRow& h = model_->rows()[static_cast<std::size_t>(row)];
    H_Name->setText(h.Name);
    // A row without a date leaves the picker as it was.
    if (const QDate date = QDate::fromString(h.BDate, kDateFormat); date.isValid())
        H_Date->setDate(date);
    H_Day->setValue(h.Days);
}

void TFrmHoliday::setEntry(bool entry)
{
    entry_ = entry;
    T_Insert->setEnabled(!entry);
    T_Del->setEnabled(!entry);
    T_Edit->setEnabled(!entry);
    DB_Holiday->setEnabled(!entry);
    T_Save->setEnabled(entry);
    T_Cancel->setEnabled(entry);
    H_Name->setReadOnly(!entry);
    H_Date->setReadOnly(!entry);
    H_Day->setReadOnly(!entry);
}

void TFrmHoliday::T_InsertClick()
{
    mode_ = 1;
    setEntry(true);
    H_Name->clear();
    H_Date->setDate(QDate::currentDate());
    H_Day->setValue(1);
    H_Name->setFocus();
}

void TFrmHoliday::T_EditClick()
{
    if (currentId() == 0)
        return; // nothing to edit
    mode_ = 2;
    setEntry(true);
    H_Name->setFocus();
}

void TFrmHoliday::T_SaveClick()
{
    if (!entry_)
        return;
    HolidayRow row;
    row.Name = H_Name->text();
    row.BDate = H_Date->date().toString(kDateFormat);
    row.Days = H_Day->value();
    int savedId = 0;
    DbStatus st;
    if (mode_ == 1) {
        st = insertHoliday(db_, row, savedId);
    } else {
        row.Holidayid = savedId = currentId();
        st = updateHoliday(db_, row);
    }
    if (!st.ok()) {
        // A refused save keeps the entry open; a row deleted meanwhile is dropped from the list.
        ui::showWarning(this, st.message());
        if (mode_ == 2) {
            setEntry(false);
            reload(0);
            mode_ = 2;
        }
        return;
    }
    mode_ = 2;
    setEntry(false);
    reload(savedId);
}

void TFrmHoliday::T_CancelClick()
{
    setEntry(false);
    mode_ = 2;
    showCurrentRow();
}

void TFrmHoliday::T_DelClick()
{
    const int id = currentId();
    if (id == 0)
        return;
    if (!ui::confirm(
            this,
            texts::resource(QStringLiteral("DeleteHoliday"), QStringLiteral("确定要删除该节日设定吗？"))))
        return;
    const int row = DB_Holiday->currentIndex().row();
    if (const DbStatus st = deleteHoliday(db_, id); !st.ok())
        ui::showWarning(this, st.message());
    reload(0);
    // The row that took the deleted one's place, as a list does after a delete.
    if (model_->rowCount() > 0) {
        DB_Holiday->setCurrentIndex(model_->index(std::min(row, model_->rowCount() - 1), 0));
        showCurrentRow();
    }
}

} // namespace kelvork::scheduling
