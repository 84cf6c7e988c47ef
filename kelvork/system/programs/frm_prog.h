#pragma once
// The registration of external programs FrmProg: a name and an executable per program, listed in
// DB_Prog; the menu items after L4 are built again when the screen closes.

#include "record_editor.h"

#include <QDialog>

#include <functional>

class QAction;
class QLabel;
class QLineEdit;
class QToolBar;
class QToolButton;

namespace kelvork {
class Database;
}

namespace kelvork::programs {

class ProgramModel;

class TFrmProg : public QDialog {
    Q_OBJECT
public:
    explicit TFrmProg(Database& db, QWidget* parent = nullptr);

    // The file chooser of SpeedButton1 (returns "" when cancelled); tests replace it.
    std::function<QString()> chooseFile;

    QToolBar* ToolBar1;
    QAction* T_Insert;
    QAction* T_Del;
    QAction* T_Edit;
    QAction* T_Save;
    QAction* T_Cancel;
    QLabel* Label1;
    QLineEdit* W_name;
    QLabel* Label2;
    QLineEdit* W_path;
    QToolButton* SpeedButton1;
    QLabel* Label3;
    ui::ListGrid* DB_Prog;

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    void reload(int progidToShow);
    void showProgram(int row);
    ui::EntrySaved T_SaveClick(int mode);
    bool T_DelClick(int row);

    Database& db_;
    ProgramModel* model_;
    ui::RecordEditor* editor_;
    bool textsApplied_ = false;
};

} // namespace kelvork::programs
