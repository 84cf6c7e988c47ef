#pragma once
// The leave screen FrmFree ("公出/请假处理", menu Q1): business trips and leaves entered for one
// employee of the department chosen in U_Dept, searched by span (T_Search) within the departments
// the operator may see, changed, deleted and printed (T_Report). Every opening writes an
// operation-log entry. The list starts empty.

#include "database.h"
#include "record_editor.h"

#include <QDialog>

class QAction;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTimeEdit;
class QToolBar;

namespace kelvork::ui {
class DeptPicker;
}

namespace kelvork::leaves {

class LeaveModel;
struct LeaveClassRow;

class TFrmFree : public QDialog {
    Q_OBJECT
public:
    // `db` must stay open while the screen lives.
    explicit TFrmFree(Database& db, QWidget* parent = nullptr);
    ~TFrmFree() override;

    LeaveModel* model() const { return model_; }
    int mode() const { return editor_->mode(); }
    bool entryOpen() const { return editor_->entryOpen(); }
    // Makes employee `userid` the chosen one when U_code lists him (the result view's opening).
    bool chooseEmployee(const QString& userid);

    QToolBar* ToolBar1;
    QAction* T_Insert;
    QAction* T_Del;
    QAction* T_Edit;
    QAction* T_Save;
    QAction* T_Cancel;
    QAction* T_Search;
    QAction* T_Report;
    QGroupBox* GroupBox1;
    QLabel* Label1;
    ui::DeptPicker* U_Dept;
    QLabel* Label2;
    QComboBox* U_code;
    QLabel* Label3;
    QComboBox* U_type;
    QLabel* Label4;
    QDateEdit* Sdate;
    QTimeEdit* Stime;
    QLabel* Label5;
    QDateEdit* Edate;
    QTimeEdit* Etime;
    QLabel* Label6;
    QLineEdit* U_why;
    ui::ListGrid* DB_Free;

protected:
    void showEvent(QShowEvent* event) override; // FormShow: the texts
    void reject() override;

private:
    void U_DeptChange();
    void fillLeaveTypes();
    void T_InsertClick();
    void T_EditClick();
    ui::EntrySaved T_SaveClick(int mode);
    bool T_DelClick(int row);
    void T_SearchClick();
    void T_ReportClick();
    void reload(int selectLsh);
    QString chosenUserid() const;
    QString rangeStart() const;
    QString rangeEnd() const;

    Database& db_;
    LeaveModel* model_;
    ui::RecordEditor* editor_;
    std::vector<LeaveClassRow> classes_;
    int editingLsh_ = 0;
    bool searched_ = false;
    bool textsApplied_ = false;
};

} // namespace kelvork::leaves
