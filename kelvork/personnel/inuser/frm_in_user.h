#pragma once
// The employee import FrmInUser ("导入人员名单", menu M2 and the employee screen's T_In): choose a
// file and its type, then S_OK adds or updates its employees and lists every refused record in
// Infoview. S_OK stays disabled after one import until the screen is opened again.

#include "database.h"
#include "import_file.h"

#include <QDialog>
#include <QSet>

#include <functional>
#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace kelvork::personnel {

class TFrmInUser : public QDialog {
    Q_OBJECT
public:
    // `db` must stay open while the screen lives.
    explicit TFrmInUser(Database& db, QWidget* parent = nullptr);

    // The file and the type chosen in the file dialog; tests choose through it too.
    void setChosenFile(const QString& path, ImportFileType type);
    // The departments whose employees the operator may change; unset: all.
    void setPermittedDepartments(std::optional<QSet<int>> deptids) { permitted_ = std::move(deptids); }
    // Called after an import, so that an open employee list is read again.
    std::function<void()> employeesChanged;

    QGroupBox* GroupBox1;
    QLabel* Label1;
    QLineEdit* Flname;
    QToolButton* SpeedButton1;
    QLabel* Label2;
    QPlainTextEdit* Infoview;
    QPushButton* S_OK;
    QPushButton* S_Exit;

    void SpeedButton1Click();
    void S_OKClick();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void setProgressLine(const QString& text);

    Database& db_;
    ImportFileType type_ = ImportFileType::Text;
    std::optional<QSet<int>> permitted_;
    bool running_ = false;
};

// The type list of the file dialog in Qt's form, from key OpenDialogInuserFilter ("desc|pattern|..."),
// and the import type of each entry in order: text, .xls, .xlsx, .ods, .csv.
QStringList importFileFilters();
ImportFileType importTypeOfFilter(int index);

} // namespace kelvork::personnel
