/*
 * Builds the dialog for registering external programs: a toolbar with five actions, fields for
 * name and path with a file-chooser button, and a list fed by ProgramModel. A RecordEditor drives
 * browsing, adding and editing, and calls back into showProgram, the entry setup, T_SaveClick and
 * T_DelClick. Every successful save or delete reads the whole list again from the database and
 * reselects the affected program. Language texts are applied at the first show, not in the
 * constructor.
 */
#include "frm_prog.h"

#include "apply_texts.h"
#include "list_grid.h"
#include "message_box.h"
#include "named_widgets.h"
#include "program_model.h"
#include "program_store.h"
#include "texts.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace kelvork::programs {

using ui::named;

namespace {

// The widths of the table's columns: entries longer than these are refused.
constexpr int kNameWidth = 50;
// Used as the path field's maximum length, so a longer path cannot be typed.
constexpr int kPathWidth = 250;

// Asks for any file, with the dialog's filter taken from a language text.
QString chooseExecutable(QWidget* parent)
{
    // The language file writes a filter as "description|pattern".
    const QString filter = texts::resource("OpenDialogOutProgFilter", "所有文件 (*)|*").section('|', 0, 0);
    // Only the part before '|' becomes the filter. For the built-in text that is 所有文件 (*), which
    // Qt reads as a description with the pattern *.
    return QFileDialog::getOpenFileName(parent, QString(), QString(), filter);
}

} // namespace

TFrmProg::TFrmProg(Database& db, QWidget* parent)
    : QDialog(parent)
    , db_(db)
    , model_(new ProgramModel(this))
{
    setObjectName(QStringLiteral("FrmProg"));
    setWindowTitle(QStringLiteral("外接程序管理"));
    resize(520, 360);

    ToolBar1 = named<QToolBar>(this, "ToolBar1");
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    T_Insert = ui::namedAction(this, "T_Insert", QStringLiteral("增加(&A)"));
    T_Del = ui::namedAction(this, "T_Del", QStringLiteral("删除(&D)"));
    T_Edit = ui::namedAction(this, "T_Edit", QStringLiteral("修改(&E)"));
    T_Save = ui::namedAction(this, "T_Save", QStringLiteral("保存(&S)"));
    T_Cancel = ui::namedAction(this, "T_Cancel", QStringLiteral("取消(&C)"));
    ToolBar1->addActions({T_Insert, T_Del, T_Edit, T_Save, T_Cancel});

    Label1 = named<QLabel>(this, "Label1");
    Label1->setText(QStringLiteral("外接程序名称:"));
    W_name = named<QLineEdit>(this, "W_name");
    W_name->setMaxLength(kNameWidth);
    Label2 = named<QLabel>(this, "Label2");
    Label2->setText(QStringLiteral("可执行程序:"));
    W_path = named<QLineEdit>(this, "W_path");
    W_path->setMaxLength(kPathWidth);
    SpeedButton1 = named<QToolButton>(this, "SpeedButton1");
    SpeedButton1->setText(QStringLiteral("..."));
    Label3 = named<QLabel>(this, "Label3");
    Label3->setText(QStringLiteral("外接程序列表:"));
    DB_Prog = named<ui::ListGrid>(this, "DB_Prog");
    DB_Prog->setSourceModel(model_);
    DB_Prog->setSelectionMode(QAbstractItemView::SingleSelection);
    DB_Prog->setColumnWidth(ProgramModel::ColName, 140);
    DB_Prog->horizontalHeader()->setStretchLastSection(true);

    auto* entry = new QGridLayout;
    entry->addWidget(Label1, 0, 0);
    entry->addWidget(W_name, 0, 1, 1, 2);
    entry->addWidget(Label2, 1, 0);
    entry->addWidget(W_path, 1, 1);
    entry->addWidget(SpeedButton1, 1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(ToolBar1);
    layout->addLayout(entry);
    layout->addWidget(Label3);
    layout->addWidget(DB_Prog, 1);

    // Kept in a member so tests can replace the dialog. The button changes W_path only when a file
    // was chosen.
    chooseFile = [this] { return chooseExecutable(this); };
    connect(SpeedButton1, &QToolButton::clicked, this, [this] {
        if (const QString path = chooseFile(); !path.isEmpty())
            W_path->setText(path);
    });

    editor_ = new ui::RecordEditor(this, DB_Prog, {T_Insert, T_Del, T_Edit, T_Save, T_Cancel},
                                   ui::editmode::kEditingOrBrowsing);
    editor_->setEntryWidgets({W_name, W_path, SpeedButton1});
    editor_->showRow = [this](int row) { showProgram(row); };
    // When adding, the fields start empty; when editing, they keep the values of the program
    // shown. Either way, focus goes to the name field.
    editor_->beginEntry = [this](int mode) {
        if (mode == ui::editmode::kAdding) {
            W_name->clear();
            W_path->clear();
        }
        W_name->setFocus();
    };
    editor_->save = [this](int mode) { return T_SaveClick(mode); };
    editor_->deleteRow = [this](int row) { return T_DelClick(row); };
    // Loads the list. Unless some program has Progid 0, rowOf gives -1 and row 0 is shown.
    reload(0);
}

void TFrmProg::showEvent(QShowEvent* event)
{
    // Applied once, at the first show, so the language captions replace the built-in ones set in
    // the constructor; later shows leave them as they are.
    if (!textsApplied_) {
        texts::applyToScreen(this, QStringLiteral("FrmProg"));
        textsApplied_ = true;
    }
    QDialog::showEvent(event);
}

// Closing by Escape or the window button goes through mayClose, which can keep the dialog open.
void TFrmProg::reject()
{
    // A pending entry is dropped without a question.
    if (editor_->mayClose())
        QDialog::reject();
}

void TFrmProg::reload(int progidToShow)
{
    DbStatus status;
    model_->setPrograms(readPrograms(db_, &status));
    if (!status.ok())
        ui::showWarning(this, status.message());
    // Reselects the given program; when it is no longer listed, the first row is shown.
    const int row = model_->rowOf(progidToShow);
    editor_->showSourceRow(row >= 0 ? row : 0);
}

void TFrmProg::showProgram(int row)
{
    // An out-of-range row, such as row 0 of an empty list, clears both fields.
    if (row < 0 || row >= model_->rowCount()) {
        W_name->clear();
        W_path->clear();
        return;
    }
    W_name->setText(model_->at(row).ProgName);
    W_path->setText(model_->at(row).ProgPath);
}

ui::EntrySaved TFrmProg::T_SaveClick(int mode)
{
    // The path is checked only after the name, and either empty field refuses the save with a
    // warning.
    if (W_name->text().isEmpty()) {
        ui::showWarning(this, texts::resource("OutProg1", "请输入外接程序名称！"));
        W_name->setFocus();
        return ui::EntrySaved::No;
    }
    if (W_path->text().isEmpty()) {
        ui::showWarning(this, texts::resource("OutProg2", "请选择可执行程序！"));
        W_name->setFocus();
        return ui::EntrySaved::No;
    }
    // Progid starts at 0; when editing, it is taken from the current list row before the change is
    // stored.
    OutProgRow row{0, W_name->text(), W_path->text()};
    DbStatus status;
    if (mode == ui::editmode::kAdding) {
        status = addProgram(db_, row);
    } else {
        // Editing needs a selected row, and without one the save is refused without a message.
        const int current = DB_Prog->currentSourceRow();
        if (current < 0)
            return ui::EntrySaved::No;
        row.Progid = model_->at(current).Progid;
        status = changeProgram(db_, row);
    }
    // On failure the list is read again before refuse reports the status, so the list shows the
    // rows the database now holds.
    if (!status.ok()) {
        reload(row.Progid); // another program may have removed the row meanwhile
        return editor_->refuse(status);
    }
    reload(row.Progid);
    return ui::EntrySaved::Yes;
}

bool TFrmProg::T_DelClick(int row)
{
    // Nothing is deleted unless the operator confirms. Returning false leaves the row in place.
    if (!ui::confirm(this, texts::resource("OutProg3", "确定要删除选择的外接程序吗？")))
        return false;
    if (DbStatus status = deleteProgram(db_, model_->at(row).Progid); !status.ok()) {
        ui::showWarning(this, status.message());
        return false;
    }
    // After a delete, the list is reloaded with its first row shown.
    reload(0);
    return true;
}

} // namespace kelvork::programs
