#pragma once
// The shift-setting screen FrmClass ("班次设定", menu B2): on TabSheet1 the time periods (the list
// DB_Time and the entry panel T_name ... B_jb), on TabSheet2 the shift cycles (the list DB_Class,
// B_name, B_zq, B_dw, cbAutoClass and the cycle grid B_List). Each tab has its own entry: browse,
// then T_Insert/T_Edit (T_Insert2/T_Edit2), then T_Save or T_Cancel. Closing with an entry open
// asks MondifyData and, on OK, saves the period tab first, then the cycle tab.

#include "data_module.h"
#include "record_editor.h"

#include <QDialog>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTabWidget;
class QTableView;
class QToolBar;
class QToolButton;

namespace kelvork::ui {
class ListGrid;
}

namespace kelvork::shifts {

class CycleGridModel;
class CycleModel;
class PeriodModel;

class TFrmClass : public QDialog {
    Q_OBJECT
public:
    // Reads the periods and cycles and shows the first of each. With `classShiftType` 0 (the
    // configuration's ClassShiftType) there are no floating or overtime periods: B_fd and B_jb are
    // hidden and every stored period has both flags off. `db` must be open and outlive the screen.
    TFrmClass(Database& db, int classShiftType, QWidget* parent = nullptr);

    // ui::editmode: kAdding while a new period (cycle) is entered, kEditingOrBrowsing otherwise.
    int periodMode() const { return periods_->mode(); }
    int cycleMode() const { return cycles_->mode(); }

    // Closing with an entry open asks MondifyData; a refused save keeps the screen open.
    void reject() override;

    QTabWidget* PageControl1;
    QWidget* TabSheet1;
    QWidget* TabSheet2;

    // Time periods.
    QToolBar* ToolBar1;
    QAction* T_Insert;
    QAction* T_Del;
    QAction* T_Edit;
    QAction* T_Save;
    QAction* T_Cancel;
    ui::ListGrid* DB_Time;
    QLineEdit* T_name;
    QLineEdit* T_intime;
    QLineEdit* T_outtime;
    QLineEdit* T_in1;
    QLineEdit* T_in2;
    QLineEdit* T_out1;
    QLineEdit* T_Out2;
    QLineEdit* T_late;
    QLineEdit* T_early;
    QLineEdit* T_Day;
    QLineEdit* T_long;
    QCheckBox* B_qd;
    QCheckBox* B_qt;
    QCheckBox* B_fd;
    QCheckBox* B_jb;

    // Shift cycles.
    QToolBar* ToolBar2;
    QAction* T_Insert2;
    QAction* T_Del2;
    QAction* T_Edit2;
    QAction* T_Save2;
    QAction* T_Cancel2;
    ui::ListGrid* DB_Class;
    QLineEdit* B_name;
    QSpinBox* B_zq;
    QComboBox* B_dw;
    QCheckBox* cbAutoClass;
    QTableView* B_List;
    QToolButton* B_Add;
    QToolButton* B_Del;
    QToolButton* B_Clear;

    // The in-memory grid of the cycle shown or entered (FrmClassTime places periods into it).
    CycleGridModel* cycleGrid() const { return grid_; }

protected:
    void showEvent(QShowEvent* event) override; // FormShow
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildPeriodTab();
    QWidget* buildCycleTab();

    // Periods.
    void reloadPeriods(int showTimeid);
    void showPeriod(int row);
    void beginPeriodEntry(int mode);
    void timeFieldLeft(QLineEdit* field, QLineEdit* before, QLineEdit* after);
    void recomputeLongtime();
    void B_fdClick();
    ui::EntrySaved T_SaveClick(int mode);
    bool T_DelClick(int row);

    // Cycles.
    void reloadCycles(int showSchid);
    void showCycle(int row);
    void beginCycleEntry(int mode);
    void rebuildGridDays();
    void B_AddClick();
    void B_DelClick();
    void B_ListSelectCell();
    ui::EntrySaved T_Save2Click(int mode);
    bool T_Del2Click(int row);

    Database& db_;
    const bool floatingAndOvertime_;
    PeriodModel* periodModel_;
    CycleModel* cycleModel_;
    CycleGridModel* grid_;
    ui::RecordEditor* periods_ = nullptr;
    ui::RecordEditor* cycles_ = nullptr;
    bool opened_ = false;
};

} // namespace kelvork::shifts
