#pragma once
// The operator screen Frmop ("管理员设置", menu G1): the list of operators, and for the one shown
// his name, the departments he may see (DeptList, marks) and the functions he may use (C_limit,
// the 16 rights). A new operator gets the password 517306. An operator cannot delete himself.
// The departments are the full department tree with a mark per department.

#include "data_module.h"
#include "record_editor.h"

#include <QDialog>

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QTreeWidget;
class QToolBar;
class QToolButton;

namespace kelvork::ui {
class ListGrid;
}

namespace kelvork::operators {

class OperatorModel;

class TFrmop : public QDialog {
    Q_OBJECT
public:
    // Reads the operators and shows the first. `dm` must be connected and outlive the screen.
    explicit TFrmop(TDM& dm, QWidget* parent = nullptr);

    // ui::editmode: kNone before the first action, kAdding, kEditingOrBrowsing.
    int mode() const { return editor_->mode(); }

    // Closing with an entry open asks MondifyData and saves on OK.
    void reject() override;

    QToolBar* ToolBar1;
    QAction* T_Insert;
    QAction* T_Del;
    QAction* T_Edit;
    QAction* T_Save;
    QAction* T_Cancel;
    ui::ListGrid* DB_OP;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLineEdit* U_Name;
    QTreeWidget* DeptList;
    QToolButton* SpeedButton1;
    QToolButton* SpeedButton2;
    QListWidget* C_limit;
    QToolButton* S_all;
    QToolButton* S_None;

signals:
    // The logged-in operator was stored: CZY() now holds his new name and rights, so the main
    // window shows the name again and applies the menu enabling.
    void loggedInOperatorChanged();

protected:
    void showEvent(QShowEvent* event) override; // FormShow

private:
    void buildDeptList();
    void reload(int showOpid);
    void showOperator(int row);
    void beginEntry(int mode);
    ui::EntrySaved T_SaveClick(int mode);
    bool T_DelClick(int row);
    QString authorityFromChecks() const;
    QString deptpowerFromMarks() const;

    TDM& dm_;
    OperatorModel* model_;
    ui::RecordEditor* editor_;
    bool opened_ = false;
};

} // namespace kelvork::operators
