#pragma once
// The record editor of the maintenance screens: a list (a ListGrid) beside an entry panel, and
// the screen's mode. Browsing, T_Insert, T_Del and T_Edit are enabled with the list; while an
// entry is open (adding, editing, or a mode of the screen's own) T_Save and T_Cancel are, and the
// list is not. A refused save keeps the entry open with what was typed.
//
// The screen keeps its controls and its statements; it hands the editor what differs:
//
//   editor_ = new RecordEditor(this, DB_OP, {T_Insert, T_Del, T_Edit, T_Save, T_Cancel});
//   editor_->showRow = [this](int row) { U_Name->setText(model_->at(row).name); };
//   editor_->beginEntry = [this](int mode) { if (mode == editmode::kAdding) U_Name->clear(); };
//   editor_->save = [this](int mode) { ...; return EntrySaved::Yes; };
//   editor_->deleteRow = [this](int row) { ... };
//   editor_->setEntryWidgets({C_limit});
//   editor_->askBeforeClosing = true;              // closing with an entry open asks MondifyData
//   void reject() override { if (editor_->mayClose()) QDialog::reject(); }
//
// Rows are rows of the grid's source model; the screen reloads its model and says which row to
// show (showSourceRow) after a save or a delete.

#include "database.h"

#include <QObject>
#include <QWidget>

#include <functional>
#include <vector>

class QAction;

namespace kelvork::ui {

class ListGrid;

// The modes of a maintenance screen. A screen with more kinds of entry numbers its own from
// kFirstScreenMode on and starts them with RecordEditor::open().
namespace editmode {
inline constexpr int kNone = 0;              // before the first action
inline constexpr int kAdding = 1;            // a new row is being entered
inline constexpr int kEditingOrBrowsing = 2; // the current row is being edited, or shown
inline constexpr int kFirstScreenMode = 3;
} // namespace editmode

// What a save did: stored, or refused (the screen told the operator why, or the editor shows the
// database's message); a refused save leaves the entry open.
enum class EntrySaved {
    Yes,
    No
};

class RecordEditor : public QObject {
    Q_OBJECT
public:
    struct Actions {
        QAction* insert;
        QAction* del;
        QAction* edit;
        QAction* save;
        QAction* cancel;
    };

    // `screen` (the parent of the editor), `list` and the actions must outlive it. Connects the
    // actions and the list's current row; starts browsing in mode `initialMode`.
    RecordEditor(QWidget* screen, ListGrid* list, Actions actions, int initialMode = editmode::kNone);

    int mode() const { return mode_; }
    bool entryOpen() const { return entryOpen_; }

    // Fills the entry panel from a source row (whenever the current row changes outside adding,
    // after a cancel, and on showSourceRow).
    std::function<void(int row)> showRow;
    // An entry of `mode` opens: clear or prepare the fields (optional).
    std::function<void(int mode)> beginEntry;
    // Writes the entry of `mode`.
    std::function<EntrySaved(int mode)> save;
    // Deletes source row `row` after the screen's own checks and question; true when it is gone.
    std::function<bool(int row)> deleteRow;
    // Widgets that are editable only while an entry is open (besides the actions and the list):
    // a line edit becomes read-only outside an entry, anything else disabled.
    void setEntryWidgets(std::vector<QWidget*> widgets);
    // Whether closing with an entry open asks MondifyData (OK saves first, and a refused save
    // keeps the screen open); otherwise the pending entry is dropped.
    bool askBeforeClosing = false;

    // Opens an entry in `mode` (T_Insert: kAdding, T_Edit: kEditingOrBrowsing, or a screen's own
    // mode); editing needs a current row.
    void open(int mode);
    // T_Save: asks `save`; when stored, back to browsing in kEditingOrBrowsing.
    void saveEntry();
    // T_Cancel: drops the entry, shows the current row again.
    void cancelEntry();
    // T_Del: `deleteRow` for the current row, when there is one and no entry is open.
    void deleteCurrent();

    // Makes source row `row` current and shows it (the row after a reload, say).
    void showSourceRow(int row);
    // The screen's close: true when it may close now (see askBeforeClosing).
    bool mayClose();
    // A database failure of a save or delete: shows its message; returns EntrySaved::No.
    EntrySaved refuse(const DbStatus& status);

private:
    void setEntry(bool open);
    void currentRowChanged();

    QWidget* screen_;
    ListGrid* list_;
    Actions actions_;
    std::vector<QWidget*> entryWidgets_;
    int mode_;
    bool entryOpen_ = false;
};

} // namespace kelvork::ui
