#pragma once
// The record edit log FrmRLog ("记录修改日志", menu L2): the changes operators made to punches,
// searched by department or employee and the span of the punches, newest change first; S_Restore
// undoes the chosen changes. The screen opens maximized with the last search of this run.

#include "database.h"
#include "edit_log_store.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QStatusBar;
class QTimeEdit;
class QToolBar;
class QToolButton;

namespace kelvork::ui {
class DeptPicker;
class ListGrid;
} // namespace kelvork::ui

namespace kelvork::editlog {

class EditLogModel;

class TFrmRLog : public QDialog {
    Q_OBJECT
public:
    // `db` must stay open while the screen lives.
    explicit TFrmRLog(Database& db, QWidget* parent = nullptr);

    EditLogModel* model() const { return model_; }

    QToolBar* ToolBar1;
    QToolButton* S_Search;
    QToolButton* S_Restore;
    QToolButton* S_Close;
    QLabel* Label1;
    ui::DeptPicker* U_Dept;
    QLabel* Label2;
    QComboBox* U_Code;
    QGroupBox* GroupBox1;
    QLabel* Label3;
    QDateEdit* S_Date;
    QTimeEdit* S_Time;
    QLabel* Label4;
    QDateEdit* E_Date;
    QTimeEdit* E_Time;
    ui::ListGrid* DB_Record;
    QStatusBar* SB_;
    QLabel* SB_Panel0;
    QLabel* SB_Panel1;

public slots:
    void U_DeptChange();
    void S_SearchClick();
    void S_RestoreClick();

protected:
    void showEvent(QShowEvent* event) override; // FormShow: texts, the remembered choices

private:
    // Runs `search` into the list and keeps it as this run's last search.
    void runSearch(const EditLogSearch& search);

    Database& db_;
    EditLogModel* model_;
    QString allText_;
    bool shown_ = false;
};

} // namespace kelvork::editlog
