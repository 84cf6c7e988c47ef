/*
 * Drives a maintenance screen between browsing and an open entry: the five actions and the list's
 * current-row signal lead into the methods here, which call the screen's callbacks and flip the
 * controls through setEntry. entryOpen_ and mode_ are the shared state; only open opens an entry,
 * and only a save reported as stored or a cancel closes it. Any callback left empty is skipped.
 */
#include "record_editor.h"

#include "list_grid.h"
#include "message_box.h"
#include "texts.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QLineEdit>

namespace kelvork::ui {

RecordEditor::RecordEditor(QWidget* screen, ListGrid* list, Actions actions, int initialMode)
    : QObject(screen)
    , screen_(screen)
    , list_(list)
    , actions_(actions)
    , mode_(initialMode)
{
    list_->setSelectionMode(QAbstractItemView::SingleSelection); // the entry shows one row
    connect(actions_.insert, &QAction::triggered, this, [this] { open(editmode::kAdding); });
    connect(actions_.edit, &QAction::triggered, this, [this] { open(editmode::kEditingOrBrowsing); });
    connect(actions_.save, &QAction::triggered, this, &RecordEditor::saveEntry);
    connect(actions_.cancel, &QAction::triggered, this, &RecordEditor::cancelEntry);
    connect(actions_.del, &QAction::triggered, this, &RecordEditor::deleteCurrent);
    connect(list_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &RecordEditor::currentRowChanged);
    // Applies the browse state at once, so the actions and the list agree before the first action.
    setEntry(false);
}

void RecordEditor::setEntry(bool open)
{
    entryOpen_ = open;
    actions_.insert->setEnabled(!open);
    actions_.del->setEnabled(!open);
    actions_.edit->setEnabled(!open);
    list_->setEnabled(!open);
    actions_.save->setEnabled(open);
    actions_.cancel->setEnabled(open);
    // Line edits become read-only rather than disabled, so their text can still be selected while
    // browsing.
    for (QWidget* w : entryWidgets_) {
        if (auto* line = qobject_cast<QLineEdit*>(w))
            line->setReadOnly(!open);
        else
            w->setEnabled(open);
    }
}

void RecordEditor::setEntryWidgets(std::vector<QWidget*> widgets)
{
    entryWidgets_ = std::move(widgets);
    // The current state is applied to the new widgets straight away, so they may be handed over at
    // any time.
    setEntry(entryOpen_);
}

void RecordEditor::open(int mode)
{
    if (entryOpen_)
        return;
    if (mode != editmode::kAdding && list_->currentSourceRow() < 0)
        return; // nothing to edit
    mode_ = mode;
    if (beginEntry)
        beginEntry(mode);
    setEntry(true);
}

void RecordEditor::saveEntry()
{
    if (!entryOpen_ || !save)
        return;
    if (save(mode_) != EntrySaved::Yes)
        return; // the entry stays open with what was typed
    mode_ = editmode::kEditingOrBrowsing;
    setEntry(false);
}

void RecordEditor::cancelEntry()
{
    if (!entryOpen_)
        return;
    mode_ = editmode::kEditingOrBrowsing;
    setEntry(false);
    if (showRow && list_->currentSourceRow() >= 0)
        showRow(list_->currentSourceRow()); // the pending changes are dropped
}

void RecordEditor::deleteCurrent()
{
    const int row = list_->currentSourceRow();
    if (entryOpen_ || row < 0 || !deleteRow)
        return;
    deleteRow(row);
}

void RecordEditor::showSourceRow(int row)
{
    list_->setCurrentSourceRow(row);
    if (showRow && list_->currentSourceRow() >= 0)
        showRow(list_->currentSourceRow());
}

void RecordEditor::currentRowChanged()
{
    // While a new row is being entered, a current-row change does not refill the fields with an
    // existing row.
    if (mode_ == editmode::kAdding && entryOpen_)
        return;
    if (showRow && list_->currentSourceRow() >= 0)
        showRow(list_->currentSourceRow());
}

bool RecordEditor::mayClose()
{
    if (!entryOpen_ || !askBeforeClosing)
        return true;
    // Cancel on the question means closing without saving: the screen may close and the entry is
    // dropped.
    if (!confirm(screen_,
                 texts::resource(QStringLiteral("MondifyData"), QStringLiteral("数据已改动，是否要保存？"))))
        return true;
    saveEntry();
    return !entryOpen_; // a refused save keeps the screen open
}

EntrySaved RecordEditor::refuse(const DbStatus& status)
{
    showWarning(screen_, status.message());
    return EntrySaved::No;
}

} // namespace kelvork::ui
