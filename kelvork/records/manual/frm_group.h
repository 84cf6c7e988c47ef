#pragma once
// The group late arrival / early leave screen FrmGroup ("集体迟到/早退处理", menu J1 and the
// result screen's N103). The employees of a department (RB3, U_Dept) or of a shift cycle on the
// chosen day (RB4, U_Class) are listed; for the chosen ones the punches of the span Sdate Stime to
// Etime are set aside in the edit log and one corrected punch is added at Fdate Ftime: a check-in
// for a late arrival (RB1), a check-out for an early leave (RB2). The span lies within one day:
// Edate follows Sdate, and a new Sdate moves Fdate to the same day. Every list holds only
// employees of the operator's departments.

#include "database.h"
#include "group_store.h"

#include <QDialog>

#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTimeEdit;

namespace kelvork::ui {
class DeptPicker;
class ListGrid;
} // namespace kelvork::ui

namespace kelvork::group_punches {

class EmployeePickModel;

class TFrmGroup : public QDialog {
    Q_OBJECT
public:
    // `db` must stay open while the screen lives.
    explicit TFrmGroup(Database& db, QWidget* parent = nullptr);

    EmployeePickModel* model() const { return model_; }
    // The Schid of each entry of U_Class, in its order.
    const std::vector<CycleChoice>& cycles() const { return cycles_; }
    bool running() const { return running_; }

    QGroupBox* GroupBox1;
    QRadioButton* RB1;
    QRadioButton* RB2;
    QGroupBox* GroupBox2;
    QLabel* Label1;
    QDateEdit* Sdate;
    QTimeEdit* Stime;
    QLabel* Label2;
    QDateEdit* Edate;
    QTimeEdit* Etime;
    QGroupBox* GroupBox3;
    QDateEdit* Fdate;
    QTimeEdit* Ftime;
    QGroupBox* GroupBox4;
    QRadioButton* RB3;
    ui::DeptPicker* U_Dept;
    QRadioButton* RB4;
    QComboBox* U_Class;
    QLabel* Label3;
    ui::ListGrid* dxDBGrid;
    QCheckBox* C_Selall;
    QPushButton* S_OK;
    QPushButton* S_Exit;
    QProgressBar* Process;

public slots:
    void S_OKClick();
    void U_DeptChange();  // the picker's choice, while RB3 is chosen
    void U_ClassChange(); // the cycle's choice, while RB4 is chosen

protected:
    void showEvent(QShowEvent* event) override; // FormShow: the texts, the remembered department
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void SdateChange();
    void showEmployees(std::vector<PickEmployee> rows, const DbStatus& status);
    void setWorking(bool on);

    Database& db_;
    EmployeePickModel* model_;
    std::vector<CycleChoice> cycles_;
    bool running_ = false;
    bool textsApplied_ = false;
};

} // namespace kelvork::group_punches
