#pragma once
// The forgotten-punch screen FrmFInout ("忘记签到/签退处理", menu W1): one punch added by hand for
// one employee of the operator's departments, logged in the record edit log. After a punch is
// added S_OK stays disabled until another employee, date or time is chosen, so a second click
// adds nothing twice.

#include "database.h"

#include <QDate>
#include <QDialog>

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QTimeEdit;

namespace kelvork::ui {
class DeptPicker;
}

namespace kelvork::finout {

class TFrmFInout : public QDialog {
    Q_OBJECT
public:
    // Opens on the remembered department. `db` must stay open while the screen lives.
    explicit TFrmFInout(Database& db, QWidget* parent = nullptr);

    // Chooses employee `userid` when the list offers him, and the date `date` when valid: for a
    // caller that opens the screen on a punch it shows.
    void preset(const QString& userid, const QDate& date);

    QLabel* Label1;
    ui::DeptPicker* U_Dept;
    QLabel* Label2;
    QComboBox* U_Code;
    QLabel* Label3;
    QComboBox* U_type;
    QLabel* Label4;
    QDateEdit* U_date;
    QTimeEdit* U_time;
    QPushButton* S_OK;
    QPushButton* S_Exit;

public slots:
    void U_DeptChange();
    void S_OKClick();

protected:
    void showEvent(QShowEvent* event) override; // FormShow: texts, the punch types

private:
    Database& db_;
    bool shown_ = false;
};

} // namespace kelvork::finout
