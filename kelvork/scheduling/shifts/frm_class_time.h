#pragma once
// The dialog FrmClassTime ("增加班次时间段"), opened by B_Add of the cycle tab: the period chosen in
// DB_Time is placed on every day checked in CB_List (the days of the cycle as the tab sets them,
// labelled as the grid's rows). S_OK places it into the tab's grid, lists the days on which it
// already stood (InsertTimeErr1/InsertTimeErr2) and closes; S_Exit closes without change.

#include "period_store.h"

#include <QDialog>

#include <vector>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace kelvork::ui {
class ListGrid;
}

namespace kelvork::shifts {

class CycleGridModel;
class PeriodModel;

class TFrmClassTime : public QDialog {
    Q_OBJECT
public:
    // Lists `periods` and the days of `grid`; `grid` must outlive the dialog.
    TFrmClassTime(std::vector<TimePeriod> periods, CycleGridModel& grid, QWidget* parent = nullptr);

    QLabel* Label1;
    ui::ListGrid* DB_Time;
    QLabel* Label2;
    QListWidget* CB_List;
    QCheckBox* C_selall;
    QPushButton* S_OK;
    QPushButton* S_Exit;

protected:
    void showEvent(QShowEvent* event) override; // FormShow

private:
    void C_selallClick(bool checked);
    void S_OKClick();

    PeriodModel* model_;
    CycleGridModel& grid_;
    bool opened_ = false;
};

} // namespace kelvork::shifts
