#pragma once
// The scheduling screen FrmUclass ("员工排班", menu P1): the employees of a department (DeptList)
// or of a search within the departments the operator may see, each with the cycle that applies
// today; the plan of the current employee over SDate ... EDate as the calculation plans it
// (B_List); cycle assignment through FrmSelClass (T_Arrange); temporary plans over the range for
// the chosen employees (T_Set ... T_Save, T_Delete). The range starts from and returns to the
// program-wide selected period.

#include "database.h"
#include "uclass_store.h"

#include <QDialog>

class QAction;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTableView;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace kelvork::ui {
class ListGrid;
}
namespace kelvork::shifts {
class CycleGridModel;
class PeriodModel;
} // namespace kelvork::shifts

namespace kelvork::uclass {

class UclassModel;

// What the employee list showed last, kept from one opening of the screen to the next (the
// program keeps one for its run). It starts with no employee.
struct UclassListMemory {
    enum class Kind { Nobody, Department, Search };
    Kind kind = Kind::Nobody;
    int deptid = 0;
    bool root = false;
    QString text;
};

class TFrmUclass : public QDialog {
    Q_OBJECT
public:
    // `db`, `memory` must outlive the screen; `classShiftType` is handed to the shift screen.
    TFrmUclass(Database& db, UclassListMemory& memory, int classShiftType = 1, QWidget* parent = nullptr);
    ~TFrmUclass() override;

    UclassModel* model() const { return model_; }
    shifts::CycleGridModel* plan() const { return grid_; }
    bool editing() const { return editing_; }

    QToolBar* ToolBar1;
    QAction* T_All;
    QAction* T_None;
    QAction* T_Arrange;
    QAction* T_Shift;
    QTreeWidget* DeptList;
    QLabel* Label1;
    QLineEdit* U_Sel;
    QToolButton* T_Sel;
    ui::ListGrid* DB_User;
    QGroupBox* GroupBox1;
    QLabel* Label2;
    QDateEdit* SDate;
    QLabel* Label3;
    QDateEdit* EDate;
    QToolBar* ToolBar2;
    QAction* T_Set;
    QAction* T_Delete;
    QAction* T_add;
    QAction* T_Del;
    QAction* T_Clear;
    QAction* T_Save;
    QAction* T_Cancel;
    QTableView* B_List;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override; // the range goes back to the program-wide selection

private:
    void DeptListChange(QTreeWidgetItem* node);
    void T_SelClick();
    void reloadList();
    void showPlan();
    void dateChange();
    void T_ArrangeClick();
    void T_ShiftClick();
    void T_SetClick();
    void T_addClick();
    void T_DelClick();
    void T_SaveClick();
    void T_CancelClick();
    void T_DeleteClick();
    void setEditing(bool on);
    QStringList chosenUserids() const;
    bool rangeValid();

    Database& db_;
    UclassListMemory& memory_;
    int classShiftType_;
    UclassModel* model_;
    shifts::PeriodModel* periods_;
    shifts::CycleGridModel* grid_;
    QStringList editingFor_; // the employees chosen when the temporary plan was started
    bool editing_ = false;
    bool textsApplied_ = false;
};

} // namespace kelvork::uclass
