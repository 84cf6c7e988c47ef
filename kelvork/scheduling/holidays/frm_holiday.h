#pragma once
// The holiday screen FrmHoliday ("节假日设定", menu R1): the list DB_Holiday of every holiday and the
// entry fields H_Name, H_Date, H_Day, maintained with T_Insert, T_Del, T_Edit, T_Save and T_Cancel.
// Every opening writes an operation-log entry, whether or not anything changes. Closing discards a
// pending entry without asking.

#include "database.h"

#include <QDialog>

class QAction;
class QDateEdit;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTableView;
class QToolBar;

namespace kelvork::scheduling {

class HolidayModel;

class TFrmHoliday : public QDialog {
    Q_OBJECT
public:
    // Reads the holidays of `db` and writes the opening's log entry; `db` must stay open while the
    // screen lives.
    explicit TFrmHoliday(Database& db, QWidget* parent = nullptr);

    HolidayModel* model() const { return model_; }
    int mode() const { return mode_; }

    QToolBar* ToolBar1;
    QAction* T_Insert;
    QAction* T_Del;
    QAction* T_Edit;
    QAction* T_Save;
    QAction* T_Cancel;
    QLabel* Label1;
    QLineEdit* H_Name;
    QLabel* Label2;
    QDateEdit* H_Date;
    QLabel* Label3;
    QSpinBox* H_Day;
    QTableView* DB_Holiday;

public Q_SLOTS:
    void T_InsertClick();
    void T_DelClick();
    void T_EditClick();
    void T_SaveClick();
    void T_CancelClick();

protected:
    void showEvent(QShowEvent* event) override; // FormShow: the texts

private:
    void reload(int selectId);
    int currentId() const; // the selected row's Holidayid, 0 when none
    void showCurrentRow(); // the selected row into the fields (browse only)
    void setEntry(bool entry);

    Database& db_;
    HolidayModel* model_;
    int mode_ = 2; // 1 adding, 2 editing or browsing
    bool entry_ = false;
    bool textsApplied_ = false;
};

} // namespace kelvork::scheduling
