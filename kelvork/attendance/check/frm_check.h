#pragma once
// The result screen FrmCheck ("考勤统计报表"): choose a department, an employee (or all) and a
// span, run the calculation, and see its working tables in four tabs: the punch list with the
// proposed handling (DB_Rec), the evaluated periods (DB_Class), the leave, going-out and free
// overtime entries (DB_abnor) and the totals per employee (DB_Count). On the punch list the
// operator marks how punches are to be handled and saves the marks in one transaction.
//
// The grids are models over the screen's working tables; a run replaces their rows. The run is
// the calculation core's, loaded as kelvork-calc loads it: the screen adds no rule of its own.
// The four reports print the tables of the last run as the grids' filters show them, labelled
// with that run's span; a list printout prints a grid's visible columns. The button of the
// period grid's overtime column sets a period's overtime by hand (SetAddTimeForm, AddTimeSet).

#include "calc_texts.h"
#include "calculation_run.h"
#include "database.h"
#include "parameters.h"
#include "result_model.h"
#include "result_reports.h"
#include "working_tables.h"

#include <QDialog>
#include <QDate>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QAction;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QMenu;
class QTabWidget;
class QTimeEdit;
class QToolBar;
class QWidget;

namespace kelvork::results {
class RecordCategoryFilter;
} // namespace kelvork::results

namespace kelvork::ui {
class DeptPicker;
class ListGrid;
class TFrmProcess;
} // namespace kelvork::ui

namespace kelvork::check {

class TFrmCheck : public QDialog {
    Q_OBJECT
public:
    // `db` must stay open while the screen lives.
    explicit TFrmCheck(Database& db, QWidget* parent = nullptr);
    ~TFrmCheck() override;

    const engine::WorkingTables& tables() const { return tables_; }
    ResultTableModel* recordModel() const { return recordModel_; }
    ResultTableModel* periodModel() const { return periodModel_; }
    ResultTableModel* abnorModel() const { return abnorModel_; }
    ResultTableModel* statModel() const { return statModel_.get(); }
    // The span of the last run as reports and printouts label it ("yyyy-mm-dd HH:mm:ss" twice),
    // empty before the first run: the pickers may have moved since.
    const QString& runSpanFrom() const { return runSpanFrom_; }
    const QString& runSpanTo() const { return runSpanTo_; }
    bool running() const { return running_; }
    // Opens a handling screen by the name of its command (N102 forgotten punches, N103 group late
    // arrival / early departure, N52 leaves, N105 the record edit log), after the rights check.
    std::function<void(const QString& command)> openHandling;
    // The employee number and day of the period row the operator stands on, for the handling
    // screens that open on it (N102, N52); nothing before a run or without a current row.
    std::optional<std::pair<QString, QDate>> currentPeriodEmployee() const;
    // The progress window of the run in progress, else nullptr.
    ui::TFrmProcess* progressWindow() const { return progress_; }

    QToolBar* ToolBar1;
    QAction* S_Count;
    QAction* S_Report;
    QAction* S_Export;
    QAction* S_Exception;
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
    QTabWidget* PageControl1;
    QWidget* TabSheet1;
    QWidget* TabSheet2;
    QWidget* TabSheet3;
    QWidget* TabSheet4;
    ui::ListGrid* DB_Rec;
    ui::ListGrid* DB_Class;
    ui::ListGrid* DB_abnor;
    ui::ListGrid* DB_Count;
    QMenu* PopupMenu1; // the punch grid
    QMenu* PopupMenu2; // the period grid
    QMenu* PopupMenu3; // the other abnormalities
    QMenu* PopupMenu4; // the totals
    QMenu* PopupMenu5; // the reports
    QMenu* PopupMenu6; // the handling screens

public Q_SLOTS:
    void S_CountClick();
    // Stops the run in progress before its next employee.
    void cancelRun() { cancelRequested_ = true; }
    // Sets the proposed handling of the chosen punch-list rows (N11 ... N23, N25 name the items).
    void markSelected(const QString& itemName);
    void SaveClick(); // N29
    void WhyClick(ui::ListGrid* grid);
    // The reports of PopupMenu5 (N38 totals, N39 abnormalities, N37 punches, N107 daily) in the
    // print preview.
    void printReport(reports::ResultReport which);
    // The list printout of `grid` (N30, N32, N46, N51; N40 for the grid of the active tab).
    void printList(ui::ListGrid* grid);
    // The button of DB_ClassColumn12: the overtime of the current period row, set by hand.
    void DB_ClassColumn12ButtonClick();

protected:
    void showEvent(QShowEvent* event) override;   // FormShow
    void closeEvent(QCloseEvent* event) override; // FormClose
    void reject() override;

private:
    void buildControls();
    void buildMenus();
    QMenu* buildColumnMenu(QMenu* parent, const char* name, const QString& caption, ui::ListGrid* grid,
                           const std::vector<std::pair<const char*, int>>& items, const char* showAllName);
    void rebuildStatGrid();
    void applyRecordFilter();
    void applyPeriodFilter();
    void fillEmployees();
    bool choosesEveryone() const;
    void rememberSelection();
    void exportGrid(ui::ListGrid* grid);
    void openHandlingScreen(const QString& item, int right, bool testRight);
    ui::ListGrid* activeGrid() const;
    void sayWhyEmpty(const engine::RunSummary& summary);

    Database& db_;
    engine::CalcTexts texts_;
    engine::WorkingTables tables_;
    ResultTableModel* recordModel_;
    ResultTableModel* periodModel_;
    ResultTableModel* abnorModel_;
    std::unique_ptr<ResultTableModel> statModel_;
    QMenu* recordFilterMenu_ = nullptr;
    QMenu* periodFilterMenu_ = nullptr;
    QMenu* statColumnsMenu_ = nullptr;
    std::optional<engine::RunRequest> lastRequest_; // what the last run calculated, for Why?
    // The attendance parameters of the last run (of the opening before the first run): the
    // reports' company, leave legend and unit captions.
    engine::AttendanceParameters parameters_;
    std::shared_ptr<const results::RecordCategoryFilter> recordFilter_; // what DB_Rec shows
    QString runSpanFrom_;
    QString runSpanTo_;
    QString allText_;
    bool running_ = false;
    bool cancelRequested_ = false;
    ui::TFrmProcess* progress_ = nullptr;
};

} // namespace kelvork::check
