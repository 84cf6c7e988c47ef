#pragma once
// The employee screen FrmUser ("员工维护", menu G2 and the button PNG_User): the permitted
// department tree, a search, the list of employees of the chosen department and everything below
// it, and the entry tab of the current employee. Employees are added to the department chosen
// last, saved with their checks (number not empty and not beginning with 0, card number unique),
// deleted with everything the system holds about them, and moved to another department through
// FrmSdept. Created once by the program and shown modally each time it is needed.

#include "data_module.h"
#include "record_editor.h"

#include <QDialog>

#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QStatusBar;
class QTabWidget;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace kelvork::ui {
class ListGrid;
}

namespace kelvork::fingerprint {
class FingerprintTab;
struct EntryState;
}

namespace kelvork::personnel {

class EmployeeModel;

class TFrmUser : public QDialog {
    Q_OBJECT
public:
    // `loginType` "1": the permitted list is derived again each time the screen shows. `company`
    // names the root department made when there is none. `dm` must outlive the screen.
    TFrmUser(TDM& dm, const QString& loginType, const QString& company, QWidget* parent = nullptr);

    // ui::editmode: kAdding while adding, kEditingOrBrowsing otherwise.
    int mode() const { return editor_->mode(); }
    const EmployeeModel& model() const { return *model_; }
    // The department new employees go to: the one chosen last in the tree.
    int deptForNew() const { return deptForNew_; }

    void reject() override;

    QToolBar* ToolBar1;
    QAction* T_Insert;
    QAction* T_Del;
    QAction* T_Edit;
    QAction* T_Save;
    QAction* T_Cancel;
    QAction* T_move;
    QAction* T_In;
    // T_In: opens the employee import; the list is read again afterwards. Empty: T_In does nothing.
    std::function<void(QWidget* parent)> openImport;
    QTreeWidget* DeptList;
    QLabel* L_Search;
    QLineEdit* U_Sel;
    QToolButton* T_Sel;
    ui::ListGrid* DB_User;
    QTabWidget* PageControl1;
    QWidget* TabSheet1;
    QWidget* TabSheet2;
    QLineEdit* L_bh;
    QLineEdit* L_xm;
    QLineEdit* L_kh;
    QComboBox* L_xb;
    QComboBox* L_mz;
    QCheckBox* L_csrqOn;
    QDateEdit* L_csrq;
    QComboBox* L_xl;
    QComboBox* L_zy;
    QComboBox* L_gzzw;
    QLineEdit* L_lxdh;
    QLineEdit* L_sj;
    QCheckBox* L_pyrqOn;
    QDateEdit* L_pyrq;
    QLineEdit* L_jg;
    QLineEdit* L_sfzh;
    QComboBox* L_zzmm;
    QLineEdit* L_lxdz;
    QGroupBox* G_Attset;
    QCheckBox* L_kq;
    QCheckBox* L_jb;
    QCheckBox* L_jjr;
    QLabel* lbl_yhlx;
    QComboBox* L_yhlx;
    QLabel* lbl_zh;
    QComboBox* L_zh;
    fingerprint::FingerprintTab* FingerTab; // the fingerprint tab's content
    QStatusBar* Sb_;
    QLabel* Sb_Panel0;
    QLabel* Sb_Panel1;

    // The list's context menu as it stands: N14 select all, N15 clear the selection, N1 export,
    // N3 with the column items N4 ... N13, N2 show every column. The caller owns it.
    QMenu* createUserMenu();

protected:
    void showEvent(QShowEvent* event) override; // FormShow

private:
    QLabel* fieldLabel(const char* name, const QString& text);
    void DeptListChange(QTreeWidgetItem* node);
    void T_SelClick();
    void reloadList(const QString& keepUserid = QString());
    void showCount();
    void showEmployee(int row);
    void clearEntry();
    void beginEntry(int mode);
    ui::EntrySaved T_SaveClick(int mode);
    bool T_DelClick();
    void T_moveClick();
    void fillValueLists();
    fingerprint::EntryState fingerEntry() const;

    TDM& dm_;
    QString loginType_;
    QString company_;
    EmployeeModel* model_;
    ui::RecordEditor* editor_;
    int deptForNew_ = 0;
    // What the list shows: the chosen department's, or a search's.
    bool searching_ = false;
    QString searchText_;
    QList<int> deptFilter_;
    bool textsApplied_ = false;
};

} // namespace kelvork::personnel
