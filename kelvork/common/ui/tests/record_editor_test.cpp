// The record editor: the actions toggled against T_Save/T_Cancel, a refused save keeping the
// entry open, closing with or without MondifyData as the screen chooses, and a screen's own mode.
#include "list_grid.h"
#include "message_box.h"
#include "named_widgets.h"
#include "record_editor.h"

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QStandardItemModel>
#include <gtest/gtest.h>

using namespace kelvork;
using namespace kelvork::ui;

namespace {

// A screen as a maintenance screen builds one: a list of names and one entry field.
struct Screen : QDialog {
    Screen()
    {
        T_Insert = namedAction(this, "T_Insert", "增加");
        T_Del = namedAction(this, "T_Del", "删除");
        T_Edit = namedAction(this, "T_Edit", "修改");
        T_Save = namedAction(this, "T_Save", "保存");
        T_Cancel = namedAction(this, "T_Cancel", "取消");
        for (const char* name : {"甲", "乙", "丙"})
            model.appendRow(new QStandardItem(name));
        DB_List = named<ListGrid>(this, "DB_List");
        DB_List->setSourceModel(&model);
        U_Name = named<QLineEdit>(this, "U_Name");
        // The editor receives the list and the five actions in Insert, Del, Edit, Save, Cancel
        // order, and toggles their enabled state between browsing and entering.
        editor = new RecordEditor(this, DB_List, {T_Insert, T_Del, T_Edit, T_Save, T_Cancel});
        // U_Name is the only entry widget; it must be read-only while browsing and writable while
        // entering, as browsing() and entering() check.
        editor->setEntryWidgets({U_Name});
        // showRow fills the entry from a source row when the current row changes and when an entry
        // is cancelled, which is how T_Cancel drops the pending text.
        editor->showRow = [this](int row) { U_Name->setText(model.item(row)->text()); };
        editor->beginEntry = [this](int mode) {
            if (mode == editmode::kAdding)
                U_Name->clear();
        };
        // An empty name is refused through editor->refuse, whose status text ("empty") reaches the
        // message hook while the entry stays open; otherwise adding appends a row and any other
        // mode rewrites the current source row.
        editor->save = [this](int mode) {
            if (U_Name->text().isEmpty())
                return editor->refuse(DbStatus::failure("empty"));
            if (mode == editmode::kAdding)
                model.appendRow(new QStandardItem(U_Name->text()));
            else
                model.item(DB_List->currentSourceRow())->setText(U_Name->text());
            return EntrySaved::Yes;
        };
        // removeRow's result is passed back so the editor can tell whether the row was deleted.
        editor->deleteRow = [this](int row) { return model.removeRow(row); };
        // Row 0 is shown at start, so U_Name begins as 甲.
        editor->showSourceRow(0);
    }
    void reject() override
    {
        // mayClose decides whether a pending entry is dropped, saved first, or keeps the dialog
        // open.
        if (editor->mayClose())
            QDialog::reject();
    }
    bool browsing() const
    {
        return T_Insert->isEnabled() && T_Del->isEnabled() && T_Edit->isEnabled() && DB_List->isEnabled() &&
            !T_Save->isEnabled() && !T_Cancel->isEnabled() && U_Name->isReadOnly();
    }
    // The exact opposite of browsing() for every action, the list and the entry field.
    bool entering() const
    {
        return !T_Insert->isEnabled() && !T_Del->isEnabled() && !T_Edit->isEnabled() &&
            !DB_List->isEnabled() && T_Save->isEnabled() && T_Cancel->isEnabled() && !U_Name->isReadOnly();
    }

    QAction *T_Insert, *T_Del, *T_Edit, *T_Save, *T_Cancel;
    QStandardItemModel model;
    ListGrid* DB_List;
    QLineEdit* U_Name;
    RecordEditor* editor;
};

// Every message box answer comes from answer_, true (OK) unless a test changes it, and every
// message text is recorded in order.
class RecordEditorTest : public ::testing::Test {
protected:
    QStringList messages_;
    bool answer_ = true;
    ScopedMessageBoxHook hook_ {[this](MessageKind, const QString&, const QString& text) {
        messages_ << text;
        return answer_;
    }};
};

TEST_F(RecordEditorTest, ActionsToggleAgainstSaveAndCancel)
{
    Screen s;
    EXPECT_EQ(s.editor->mode(), editmode::kNone);
    EXPECT_TRUE(s.browsing());
    EXPECT_EQ(s.U_Name->text(), "甲");

    s.T_Insert->trigger();
    EXPECT_EQ(s.editor->mode(), editmode::kAdding);
    EXPECT_TRUE(s.entering());
    EXPECT_TRUE(s.U_Name->text().isEmpty());
    s.U_Name->setText("丁");
    s.T_Save->trigger();
    // After a successful add the mode is kEditingOrBrowsing, not kNone as before the first entry.
    EXPECT_EQ(s.editor->mode(), editmode::kEditingOrBrowsing);
    EXPECT_TRUE(s.browsing());
    EXPECT_EQ(s.model.rowCount(), 4);

    s.DB_List->setCurrentSourceRow(1);
    EXPECT_EQ(s.U_Name->text(), "乙");
    s.T_Edit->trigger();
    EXPECT_TRUE(s.entering());
    s.U_Name->setText("changed");
    s.T_Cancel->trigger();
    EXPECT_TRUE(s.browsing());
    EXPECT_EQ(s.U_Name->text(), "乙") << "the pending change is dropped";
    EXPECT_EQ(s.model.item(1)->text(), "乙");

    s.T_Del->trigger();
    // Deletes the current source row 1 (乙), leaving three rows.
    EXPECT_EQ(s.model.rowCount(), 3);
}

TEST_F(RecordEditorTest, ARefusedSaveKeepsTheEntryOpen)
{
    Screen s;
    s.T_Insert->trigger();
    s.T_Save->trigger();
    EXPECT_EQ(messages_, QStringList {"empty"});
    EXPECT_TRUE(s.entering());
    EXPECT_EQ(s.editor->mode(), editmode::kAdding);
    EXPECT_EQ(s.model.rowCount(), 3);
}

TEST_F(RecordEditorTest, EditingNeedsACurrentRow)
{
    Screen s;
    // Clearing the model leaves no current row, so Edit and Delete do nothing and the screen stays
    // browsing.
    s.model.clear();
    s.T_Edit->trigger();
    s.T_Del->trigger();
    EXPECT_TRUE(s.browsing());
}

TEST_F(RecordEditorTest, ClosingAsksOnlyWhereTheScreenWantsIt)
{
    {
        Screen s; // drops the pending entry without asking
        s.show();
        s.T_Edit->trigger();
        s.U_Name->setText("x");
        // Without askBeforeClosing the pending edit is dropped silently: no message, the dialog
        // hides and the model keeps 甲.
        s.reject();
        EXPECT_TRUE(messages_.isEmpty());
        EXPECT_FALSE(s.isVisible());
        EXPECT_EQ(s.model.item(0)->text(), "甲");
    }
    Screen s;
    s.editor->askBeforeClosing = true;
    s.show();
    s.reject(); // nothing pending: no question
    EXPECT_TRUE(messages_.isEmpty());

    s.show();
    s.T_Edit->trigger();
    s.U_Name->clear();
    s.reject(); // OK to save, but the save is refused: the screen stays
    // Answering OK to the save question runs save, whose refusal shows "empty" and keeps the
    // dialog visible.
    EXPECT_EQ(messages_, QStringList({"数据已改动，是否要保存？", "empty"}));
    EXPECT_TRUE(s.isVisible());

    s.U_Name->setText("甲2");
    // Now save succeeds, so the dialog closes with the new text stored in row 0.
    s.reject();
    EXPECT_FALSE(s.isVisible());
    EXPECT_EQ(s.model.item(0)->text(), "甲2");

    s.show();
    answer_ = false; // Cancel: closes without saving
    s.T_Edit->trigger();
    s.U_Name->setText("never");
    s.reject();
    EXPECT_FALSE(s.isVisible());
    EXPECT_EQ(s.model.item(0)->text(), "甲2");
}

TEST_F(RecordEditorTest, AScreenOpensEntriesOfItsOwnMode)
{
    // Modes from kFirstScreenMode upward belong to the screen; open() starts such an entry
    // directly and hands the mode to beginEntry.
    constexpr int kAddingBelow = editmode::kFirstScreenMode;
    Screen s;
    QList<int> begun;
    s.editor->beginEntry = [&](int mode) { begun << mode; };
    s.editor->open(kAddingBelow);
    EXPECT_EQ(s.editor->mode(), kAddingBelow);
    EXPECT_TRUE(s.entering());
    // A screen mode is not kAdding, so Screen::save takes the rewrite branch on current row 0.
    s.T_Save->trigger();
    EXPECT_TRUE(s.browsing());
    EXPECT_EQ(begun, QList<int> {kAddingBelow});
}

} // namespace
