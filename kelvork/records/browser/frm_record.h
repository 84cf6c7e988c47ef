#pragma once
// The record browser FrmRecord ("出勤记录查询", menu R2): the punches of a department or one
// employee over a span of date and time, coloured by type, printed, exported as text, spreadsheet
// or punch file, and the way to the record edit log. Every list stays within the departments the
// operator may see. Shown maximized.

#include "database.h"
#include "punch_list_store.h"

#include <QDialog>

#include <optional>

class QAction;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QStatusBar;
class QTimeEdit;

namespace kelvork {
class ScreenRegistry;
}

namespace kelvork::ui {
class DeptPicker;
class ListGrid;
} // namespace kelvork::ui

namespace kelvork::records::browser {

class PunchListModel;

// The three formats of the export, in the order the save dialog offers them.
enum class RecordExportFormat {
    Text,        // the list as TAB-separated text
    Spreadsheet, // the list as a spreadsheet
    PunchFile,   // the punch text file the punch import reads
};

class TFrmRecord : public QDialog {
    Q_OBJECT
public:
    // `db` must stay open while the screen lives; `program` (may be null) opens the edit log.
    TFrmRecord(Database& db, ScreenRegistry* program, QWidget* parent = nullptr);
    ~TFrmRecord() override;

    PunchListModel* model() const { return model_; }
    // Everything of the export after the save dialog: the file name with its extension forced,
    // FileExist when the file is there, the writing and its closing message. Returns the path
    // written, empty when nothing was.
    QString exportTo(const QString& chosenPath, RecordExportFormat format);

    QGroupBox* GroupBox1;
    QLabel* Label1;
    ui::DeptPicker* U_Dept;
    QLabel* Label2;
    QComboBox* U_Code;
    QLabel* Label3;
    QDateEdit* S_Date;
    QTimeEdit* S_Time;
    QLabel* Label4;
    QDateEdit* E_Date;
    QTimeEdit* E_Time;
    QPushButton* S_Search;
    QPushButton* S_Report;
    QPushButton* S_Export;
    QPushButton* S_Log;
    ui::ListGrid* DB_Record;
    QStatusBar* SB_;
    QLabel* SB_Panel0;
    QLabel* SB_Panel1;
    QLabel* SB_Panel2;
    QMenu* PopupMenu1;
    QMenu* N1;
    QAction* N2;
    QAction* N3;
    QAction* N4;
    QAction* N5;
    QAction* N6;
    QAction* N10;
    QAction* N7;

protected:
    void showEvent(QShowEvent* event) override; // FormShow
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void U_DeptChange();
    void S_SearchClick();
    void S_ReportClick();
    void S_ExportClick();
    void S_LogClick();
    void N7Click();
    void showCount();
    void rememberSelection();
    std::optional<QList<int>> chosenDepartments() const;
    QString rangeStart() const;
    QString rangeEnd() const;
    bool writeRawExport(const QString& path, QString* error);

    Database& db_;
    ScreenRegistry* program_;
    PunchListModel* model_;
    bool searched_ = false;
    bool shown_ = false;
};

} // namespace kelvork::records::browser
