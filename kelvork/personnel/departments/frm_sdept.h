#pragma once
// The transfer dialog FrmSdept ("员工调动"): every department in a tree; OK moves the employees
// the employee screen had chosen into the chosen department, all in one transaction.

#include "database.h"

#include <QDialog>
#include <QStringList>

class QLabel;
class QToolButton;
class QTreeWidget;

namespace kelvork::personnel {

class TFrmSdept : public QDialog {
    Q_OBJECT
public:
    // `userids`: the employees to move, in the order they were chosen. `db` must outlive the dialog.
    TFrmSdept(Database& db, QStringList userids, const QString& company, QWidget* parent = nullptr);

    QLabel* Label1;
    QTreeWidget* DeptList;
    QToolButton* S_OK;
    QToolButton* S_Exit;

private:
    void S_OKClick();

    Database& db_;
    QStringList userids_;
};

} // namespace kelvork::personnel
