#pragma once
// The department screen FrmDept ("部门管理", menu M1): the operator's permitted department tree;
// a department is added under the chosen one, renamed or deleted. The root can be neither renamed
// nor deleted, and a department with departments below it cannot be deleted. A new department is
// granted at once to the operator who made it; its employees go to department 1 when one is
// deleted.

#include "data_module.h"

#include <QDialog>

class QAction;
class QLabel;
class QLineEdit;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace kelvork::personnel {

class TFrmDept : public QDialog {
    Q_OBJECT
public:
    // The modes of the screen.
    enum Mode {
        Browsing = 0,
        Adding = 1,
        Renaming = 2
    };

    // Builds the tree at once. `loginType` "1" gives the logged-in operator every department again
    // after an add; `company` names the root made when there is none. `dm` must outlive the screen.
    TFrmDept(TDM& dm, const QString& loginType, const QString& company, QWidget* parent = nullptr);

    int mode() const { return mode_; }

    QToolBar* ToolBar1;
    QAction* T_Insert;
    QAction* T_Del;
    QAction* T_Edit;
    QAction* T_Save;
    QAction* T_Cancel;
    QLabel* L_DeptList;
    QTreeWidget* DeptList;
    QLabel* L_SelDept;
    QLineEdit* SelDept;
    QLabel* L_Newdept;
    QLineEdit* NewDept;
    QLabel* L_Hint;

protected:
    void showEvent(QShowEvent* event) override; // FormShow: the texts

private:
    void buildTree();
    void DeptListChange(QTreeWidgetItem* node);
    void beginEntry(Mode mode);
    void T_SaveClick();
    bool saveRename(QTreeWidgetItem* node, const QString& name);
    bool saveAdd(QTreeWidgetItem* node, const QString& name);
    void T_DelClick();
    void finishEntry();

    TDM& dm_;
    QString loginType_;
    QString company_;
    Mode mode_ = Browsing;
    bool textsApplied_ = false;
};

} // namespace kelvork::personnel
