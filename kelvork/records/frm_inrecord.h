#pragma once
// The punch import screen FrmInRecord ("导入考勤记录", menu I1): choose a punch file, S_OK imports
// it and lists in Infoview every line that was not stored, then the counts. S_OK stays disabled
// after one import. While a file is imported the screen shows the lines read so far
// (L_Progress), S_Exit stops the import (what was read up to then is stored) and the screen
// cannot be closed; the window keeps answering.

#include "database.h"
#include "punch_import.h"

#include <QDialog>
#include <QStringList>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace kelvork::records {

class TFrmInRecord : public QDialog {
    Q_OBJECT
public:
    // `db` must stay open while the screen lives.
    explicit TFrmInRecord(Database& db, QWidget* parent = nullptr);

    bool importing() const { return importing_; }

    QGroupBox* GroupBox1;
    QLabel* Label1;
    QLineEdit* Flname;
    QToolButton* SpeedButton1;
    QLabel* Label2;
    QPlainTextEdit* Infoview;
    QLabel* L_Progress;
    QPushButton* S_OK;
    QPushButton* S_Exit;

public slots:
    void SpeedButton1Click();
    void S_OKClick();
    void S_ExitClick();
    void reject() override; // not while importing

protected:
    void showEvent(QShowEvent* event) override; // FormShow: the texts
    void closeEvent(QCloseEvent* event) override;

private:
    QString text(const char* key, const QString& defaultText) const;
    void addInfo(const RefusedPunch& refused);
    void flushInfo();

    Database& db_;
    bool importing_ = false;
    bool stopRequested_ = false;
    bool textsApplied_ = false;
    QStringList pendingInfo_; // lines waiting to go into Infoview, added in bunches
};

} // namespace kelvork::records
