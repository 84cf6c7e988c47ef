#pragma once
// The cycle-assignment dialog FrmSelClass ("员工考勤班次设定"): the cycles (DB_Class) with the
// chosen one's days (B_List, read-only), the date range SDate ... Edate, and the assignments of
// the template employee (DB_BClass). S_Add and S_Del change the template's assignments at once;
// S_OK gives every other chosen employee exactly the template's assignments, all in one
// transaction, with the progress window.

#include "database.h"
#include "uclass_store.h"

#include <QDialog>

class QDateEdit;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableView;

namespace kelvork::ui {
class ListGrid;
}
namespace kelvork::shifts {
class CycleGridModel;
class PeriodModel;
} // namespace kelvork::shifts

namespace kelvork::uclass {

class CycleChoiceModel;
class AssignmentModel;

// An employee as the dialog names him.
struct ChosenEmployee {
    QString Userid;
    QString Name;
};

class TFrmSelClass : public QDialog {
    Q_OBJECT
public:
    // `chosen` in selection order; `templateUserid` is the employee whose assignments are shown
    // and copied. `db` must stay open while the dialog lives.
    TFrmSelClass(Database& db, QString templateUserid, std::vector<ChosenEmployee> chosen,
                 QWidget* parent = nullptr);
    ~TFrmSelClass() override;

    AssignmentModel* assignments() const { return assignments_; }

    QLabel* Label1;
    ui::ListGrid* DB_Class;
    QLabel* Label2;
    QTableView* B_List;
    QGroupBox* GroupBox1;
    QLabel* Label3;
    QDateEdit* SDate;
    QLabel* Label4;
    QDateEdit* Edate;
    QLabel* Label5;
    ui::ListGrid* DB_BClass;
    QPushButton* S_Add;
    QPushButton* S_Del;
    QPushButton* S_OK;
    QPushButton* S_Exit;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void DB_ClassChange();
    void S_AddClick();
    void S_DelClick();
    void S_OKClick();
    void reloadAssignments();

    Database& db_;
    QString template_;
    std::vector<ChosenEmployee> chosen_;
    shifts::PeriodModel* periods_;
    shifts::CycleGridModel* grid_;
    CycleChoiceModel* cycles_;
    AssignmentModel* assignments_;
    bool textsApplied_ = false;
};

} // namespace kelvork::uclass
