#pragma once
// The holiday screen FrmHoliday ("节假日设定", menu R1): the list DB_Holiday of every holiday and the
// entry fields H_Name, H_Date, H_Day, maintained with T_Insert, T_Del, T_Edit, T_Save and T_Cancel.
// Every opening writes an operation-log entry, whether or not anything changes. Closing discards a
// pending entry without asking.

#include "database.h"
#include "record_editor.h"

#include <QDialog>

class QAction;
class QDateEdit;
class QLabel;
class QLineEdit;
class QSpinBox;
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
    int mode() const { return editor_->mode(); }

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
    ui::ListGrid* DB_Holiday;

protected:
    void showEvent(QShowEvent* event) override; // FormShow: the texts

private:
    void reload(int selectId);
    void showRow(int row);
    void beginEntry(int mode);
    ui::EntrySaved T_SaveClick(int mode);
    bool T_DelClick(int row);

    Database& db_;
    HolidayModel* model_;
    ui::RecordEditor* editor_;
    bool textsApplied_ = false;
};

} // namespace kelvork::scheduling
