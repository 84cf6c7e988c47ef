/*
 * Builds the holiday dialog in code: a toolbar of five actions, name, date and days fields above
 * the list grid, and a RecordEditor that ties actions, grid and fields together. The editor calls
 * back into showRow when a row becomes current, beginEntry when an entry starts, T_SaveClick to
 * store it and T_DelClick to delete. Each of these works on the HolidayModel rows, which reload
 * refills from the database. After a save or delete, the whole list is read again and the saved
 * holiday, or the first row, is reselected. Screen texts are applied once, on the first show.
 */
#include "frm_holiday.h"

#include "apply_texts.h"
#include "holiday_model.h"
#include "list_grid.h"
#include "message_box.h"
#include "named_widgets.h"
#include "operation_log.h"
#include "texts.h"

#include <QAction>
#include <QDateEdit>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>

namespace kelvork::scheduling {

namespace {

using ui::named;
using ui::namedLabel;

// Used both for the picker's display and to convert BDate text to and from QDate, so stored dates
// and the picker agree.
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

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

    Label1 = namedLabel(this, "Label1", QStringLiteral("名称:"));
    H_Name = named<QLineEdit>(this, "H_Name");
    H_Name->setMaxLength(kHolidayNameWidth);
    Label2 = namedLabel(this, "Label2", QStringLiteral("起始日期:"));
    H_Date = named<QDateEdit>(this, "H_Date");
    H_Date->setDisplayFormat(kDateFormat);
    H_Date->setCalendarPopup(true);
    Label3 = namedLabel(this, "Label3", QStringLiteral("天数:"));
    H_Day = named<QSpinBox>(this, "H_Day");
    H_Day->setRange(kMinHolidayDays, kMaxHolidayDays);

    model_ = new HolidayModel(this);
    DB_Holiday = named<ui::ListGrid>(this, "DB_Holiday");
    DB_Holiday->setSourceModel(model_);
    DB_Holiday->setSelectionMode(QAbstractItemView::SingleSelection);
    // Widths in model column order: name, start date, days.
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

    editor_ = new ui::RecordEditor(this, DB_Holiday, {T_Insert, T_Del, T_Edit, T_Save, T_Cancel},
                                   ui::editmode::kEditingOrBrowsing);
    editor_->setEntryWidgets({H_Name, H_Date, H_Day});
    // The editor keeps the mode and button states; these four hooks are the screen's share of the
    // work.
    editor_->showRow = [this](int row) { showRow(row); };
    editor_->beginEntry = [this](int mode) { beginEntry(mode); };
    editor_->save = [this](int mode) { return T_SaveClick(mode); };
    editor_->deleteRow = [this](int row) { return T_DelClick(row); };

    // Opening: the whole list, today in the date field, browsing; then the log entry.
    H_Date->setDate(QDate::currentDate());
    // reload(0) asks for no particular holiday, so the first row becomes current and its values
    // replace today's date when the list is not empty.
    reload(0);
    if (const DbStatus logged = oplog::write(db_, oplog::WriteOPLog8()); !logged.ok())
        ui::showWarning(this, logged.message());
}

void TFrmHoliday::showEvent(QShowEvent* event)
{
    // The flag keeps the texts from being applied again on every later show.
    if (!textsApplied_) {
        texts::applyToScreen(this, QStringLiteral("FrmHoliday"));
        textsApplied_ = true;
    }
    QDialog::showEvent(event);
}

void TFrmHoliday::reload(int selectId)
{
    std::vector<HolidayRow> rows;
    // A failed read is reported, but the list is still replaced with whatever rows came back.
    if (const DbStatus st = readHolidays(db_, rows); !st.ok())
        ui::showWarning(this, st.message());
    model_->setRows(std::move(rows));
    // An id of 0, or one no longer in the list, falls back to row 0. Row 0 is also asked for when
    // the list is empty.
    const int row = selectId ? model_->indexOfId(selectId) : -1;
    editor_->showSourceRow(row >= 0 ? row : 0);
}

void TFrmHoliday::showRow(int row)
{
    // An index such as -1, or any index on an empty list, leaves the fields as they are.
    if (row < 0 || row >= model_->rowCount())
        return;
    const HolidayRow& h = model_->rows()[static_cast<std::size_t>(row)];
    H_Name->setText(h.Name);
    // A row without a date leaves the picker as it was.
    if (const QDate date = QDate::fromString(h.BDate, kDateFormat); date.isValid())
        H_Date->setDate(date);
    H_Day->setValue(h.Days);
}

void TFrmHoliday::beginEntry(int mode)
{
    // Only adding resets the fields (empty name, today, one day); editing keeps the current row's
    // values in them.
    if (mode == ui::editmode::kAdding) {
        H_Name->clear();
        H_Date->setDate(QDate::currentDate());
        H_Day->setValue(1);
    }
    H_Name->setFocus();
}

ui::EntrySaved TFrmHoliday::T_SaveClick(int mode)
{
    HolidayRow row;
    row.Name = H_Name->text();
    row.BDate = H_Date->date().toString(kDateFormat);
    row.Days = H_Day->value();
    int savedId = 0;
    DbStatus st;
    if (mode == ui::editmode::kAdding) {
        st = insertHoliday(db_, row, savedId);
    } else {
        // The edited holiday is the grid's current row; with none there is nothing to update.
        const int current = DB_Holiday->currentSourceRow();
        if (current < 0)
            return ui::EntrySaved::No;
        // The key also becomes savedId, so the reload reselects the same holiday.
        row.Holidayid = savedId = model_->rows()[static_cast<std::size_t>(current)].Holidayid;
        st = updateHoliday(db_, row);
    }
    if (!st.ok()) {
        ui::showWarning(this, st.message());
        if (mode == ui::editmode::kAdding)
            return ui::EntrySaved::No; // the entry stays open with what was typed
        // A row deleted meanwhile: the list is read again and the entry closes.
        editor_->cancelEntry();
        reload(0);
        return ui::EntrySaved::No;
    }
    // Reselects by key, because the saved holiday's position in the reloaded list may differ from
    // before.
    reload(savedId);
    return ui::EntrySaved::Yes;
}

bool TFrmHoliday::T_DelClick(int row)
{
    if (!ui::confirm(
            this,
            texts::resource(QStringLiteral("DeleteHoliday"), QStringLiteral("确定要删除该节日设定吗？"))))
        return false;
    // `row` must be a valid model index. A failed delete is reported, yet the list is still
    // reloaded and the call returns true.
    if (const DbStatus st = deleteHoliday(db_, model_->rows()[static_cast<std::size_t>(row)].Holidayid); !st.ok())
        ui::showWarning(this, st.message());
    reload(0);
    // The row that took the deleted one's place, as a list does after a delete.
    if (model_->rowCount() > 0)
        editor_->showSourceRow(std::min(row, model_->rowCount() - 1));
    return true;
}

} // namespace kelvork::scheduling
