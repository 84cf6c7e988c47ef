#pragma once
// The clear-data screen FrmClearData: a cut-off date at least 30 days back, then the punches, their
// edit log, the shift assignments and the operation log before it are deleted together.

#include <QDialog>

class QDateEdit;
class QGroupBox;
class QLabel;
class QPushButton;

namespace kelvork {
class Database;
}

namespace kelvork::maintenance {

class TFrmClearData : public QDialog {
    Q_OBJECT
public:
    explicit TFrmClearData(Database& db, QWidget* parent = nullptr);

    // The day the 30-day rule counts from (today unless a test sets it).
    void setToday(const QDate& today);

    QGroupBox* GroupBox1;
    QLabel* Label1;
    QDateEdit* Edate;
    QPushButton* S_Clear;
    QPushButton* S_Close;

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    void S_ClearClick();

    Database& db_;
    bool running_ = false;
};

} // namespace kelvork::maintenance
