/*
 * The dialog lists the given periods in DB_Time and one checkable item per day of the shared cycle
 * grid in CB_List, where C_selall checks or unchecks every day at once. S_OK passes the chosen
 * period's Timeid and the indices of the checked days to the grid's place, warns about the days
 * place returns, then accepts. S_Exit rejects. The grid is held by reference, so whatever place
 * changes lands directly in the caller's grid.
 */
#include "frm_class_time.h"

#include "apply_texts.h"
#include "cycle_grid_model.h"
#include "list_grid.h"
#include "message_box.h"
#include "named_widgets.h"
#include "period_model.h"
#include "texts.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvork::shifts {

using ui::named;

TFrmClassTime::TFrmClassTime(std::vector<TimePeriod> periods, CycleGridModel& grid, QWidget* parent)
    : QDialog(parent)
    , grid_(grid)
{
    setObjectName(QStringLiteral("FrmClassTime"));
    setWindowTitle(QStringLiteral("增加班次时间段"));
    resize(520, 420);

    Label1 = named<QLabel>(this, "Label1");
    Label1->setText(QStringLiteral("选择要增加的时间段："));
    model_ = new PeriodModel(this);
    // The model is parented to the dialog and owns its copy of the periods.
    model_->setPeriods(std::move(periods));
    model_->setHeaderData(PeriodModel::ColName, Qt::Horizontal, QStringLiteral("时段名称"));
    DB_Time = named<ui::ListGrid>(this, "DB_Time");
    DB_Time->setSourceModel(model_);
    DB_Time->setSelectionMode(QAbstractItemView::SingleSelection);
    DB_Time->setColumnWidth(PeriodModel::ColName, 67);
    DB_Time->setColumnWidth(PeriodModel::ColIntime, 66);
    DB_Time->horizontalHeader()->setStretchLastSection(true);
    // Preselects the first period, so OK works without a click whenever a period is listed.
    DB_Time->setCurrentSourceRow(0);

    Label2 = named<QLabel>(this, "Label2");
    Label2->setText(QStringLiteral("选择要增加该时间段的日期："));
    CB_List = named<QListWidget>(this, "CB_List");
    // The items carry the grid's day labels, so the screen's text loading is told to leave this
    // list alone.
    CB_List->setProperty(texts::kNoTextsProperty, true); // the grid's day labels
    CB_List->setFlow(QListView::TopToBottom);
    CB_List->setWrapping(true);
    CB_List->setResizeMode(QListView::Adjust);
    // Item index equals day index in the grid; S_OKClick relies on this when it collects the
    // checked days.
    for (int day = 0; day < grid_.dayCount(); ++day) {
        auto* item = new QListWidgetItem(grid_.labelOf(day), CB_List);
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        item->setCheckState(Qt::Unchecked);
    }
    C_selall = named<QCheckBox>(this, "C_selall");
    C_selall->setText(QStringLiteral("全选"));
    S_OK = named<QPushButton>(this, "S_OK");
    S_OK->setText(QStringLiteral("确定(&O)"));
    S_Exit = named<QPushButton>(this, "S_Exit");
    S_Exit->setText(QStringLiteral("取消(&C)"));

    auto* left = new QVBoxLayout;
    left->addWidget(Label1);
    left->addWidget(DB_Time, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(Label2);
    right->addWidget(CB_List, 1);
    right->addWidget(C_selall);
    auto* lists = new QHBoxLayout;
    lists->addLayout(left, 1);
    lists->addLayout(right, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(S_OK);
    buttons->addWidget(S_Exit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addLayout(buttons);

    connect(C_selall, &QCheckBox::toggled, this, &TFrmClassTime::C_selallClick);
    connect(S_OK, &QPushButton::clicked, this, &TFrmClassTime::S_OKClick);
    connect(S_Exit, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmClassTime::showEvent(QShowEvent* event)
{
    // Texts are applied on the first show only, so later shows keep the current captions.
    if (!opened_) {
        opened_ = true;
        texts::applyToScreen(this, objectName()); // a dialog of the same layout keeps its own section
    }
    QDialog::showEvent(event);
}

void TFrmClassTime::C_selallClick(bool checked)
{
    for (int i = 0; i < CB_List->count(); ++i)
        CB_List->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void TFrmClassTime::S_OKClick()
{
    // Maps the view's current row to the model row; a negative value means no row is current.
    const int row = DB_Time->currentSourceRow();
    if (row < 0)
        return; // no period chosen: nothing to place
    const TimePeriod& period = model_->at(row);
    std::vector<int> days;
    for (int i = 0; i < CB_List->count(); ++i)
        if (CB_List->item(i)->checkState() == Qt::Checked)
            days.push_back(i);
    // Example: with days 0 and 2 checked and place returning {2}, the warning holds one line, day
    // 2's label followed by the period's name and times.
    const std::vector<int> alreadyThere = grid_.place(period.Timeid, days);
    if (!alreadyThere.empty()) {
        const QString described = period.Timename + QLatin1Char('(') + hourMinute(period.Intime) + QLatin1Char('-') +
            hourMinute(period.Outtime) + QLatin1Char(')');
        QString report = texts::resource(QStringLiteral("InsertTimeErr1"), QStringLiteral("如下时间段未能加入："));
        for (int day : alreadyThere)
            report += QStringLiteral("\n\n") + grid_.labelOf(day) + QLatin1Char(':') + described;
        report += QStringLiteral("\n\n") +
            texts::resource(QStringLiteral("InsertTimeErr2"), QStringLiteral("可能的原因是本时间段同      \\r\\n已有的时间段重合！"));
        ui::showWarning(this, report);
    }
    // Accepts whether or not any day was reported.
    accept();
}

} // namespace kelvork::shifts
