#pragma once
// The group punch screen FrmCinout ("集体签到/签退处理", menu T1): the employees of a department
// (DeptList) are listed; the chosen ones all get the same punch (type U_type at U_date U_time),
// each with its edit-log row. An employee who has a punch at that moment already is passed over
// without a word. The list starts empty and only ever holds employees of the operator's
// departments (a top-level department stands for all of them).

#include "database.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimeEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace kelvork::ui {
class ListGrid;
}

namespace kelvork::group_punches {

class EmployeePickModel;

class TFrmCinout : public QDialog {
    Q_OBJECT
public:
    // `db` must stay open while the screen lives.
    explicit TFrmCinout(Database& db, QWidget* parent = nullptr);

    EmployeePickModel* model() const { return model_; }
    bool running() const { return running_; }

    QLabel* Label1;
    QTreeWidget* DeptList;
    QLabel* Label2;
    ui::ListGrid* dxDBGrid;
    QCheckBox* C_Selall;
    QLabel* Image1;
    QLabel* L_Hint;
    QLabel* Label3;
    QComboBox* U_type;
    QLabel* Label4;
    QDateEdit* U_date;
    QTimeEdit* U_time;
    QPushButton* S_OK;
    QPushButton* S_Exit;
    QProgressBar* Process;

public slots:
    void S_OKClick();

protected:
    void showEvent(QShowEvent* event) override; // FormShow: the texts and the punch types
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void DeptListClick(QTreeWidgetItem* node);
    void C_SelallClick(bool checked);

    Database& db_;
    EmployeePickModel* model_;
    bool running_ = false;
    bool textsApplied_ = false;
};

} // namespace kelvork::group_punches
