/*
 * Walks a screen and every named widget and action below it, replacing each visible text with the
 * language file's entry for that object's name in one section. Every lookup passes the control's
 * current text as the default, so a missing key leaves the control unchanged. applyToScreen sets
 * font and title, then hands widgets to applyWidget, which picks a property by widget kind, and
 * actions to applyAction.
 */
#include "apply_texts.h"

#include "texts.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QTabWidget>
#include <QTableView>
#include <QTreeView>
#include <QWidget>

namespace kelvork::texts {

namespace {

const QString kCaption = QStringLiteral(".Caption");
const QString kHint = QStringLiteral(".Hint");

// Unnamed objects have no key to look up, names starting "qt_" belong to Qt's own internal
// children, and the property opts a control out, e.g. a combo filled from the database.
bool skipped(const QObject* object)
{
    const QString name = object->objectName();
    return name.isEmpty() || name.startsWith(QStringLiteral("qt_")) ||
        object->property(kNoTextsProperty).toBool();
}

// These actions take their captions from section "FrmUser" whatever screen they sit on; their
// hints still come from the screen's own section.
bool isSharedToolbarAction(const QString& name)
{
    static const QStringList shared {QStringLiteral("T_Insert"), QStringLiteral("T_Del"),
                                     QStringLiteral("T_Edit"), QStringLiteral("T_Save"),
                                     QStringLiteral("T_Cancel")};
    return shared.contains(name);
}

void applyItems(QWidget* widget, const QString& section)
{
    QStringList current;
    auto* combo = qobject_cast<QComboBox*>(widget);
    auto* list = qobject_cast<QListWidget*>(widget);
    if (combo) {
        for (int i = 0; i < combo->count(); ++i)
            current << combo->itemText(i);
    } else if (list) {
        for (int i = 0; i < list->count(); ++i)
            current << list->item(i)->text();
    } else {
        return;
    }
    // The default is the current items joined with '\n', e.g. "男\n女", so without a key the same
    // items come back.
    const QString text = lookup(section, widget->objectName() + QStringLiteral(".Items.Text"),
                                current.join(QLatin1Char('\n')));
    if (text.isEmpty())
        return;
    QStringList items = text.split(QLatin1Char('\n'));
    if (items.size() > 1 && items.last().isEmpty())
        items.removeLast(); // a closing line break does not make an empty item
    // Items are renamed by position and extra lines appended; none is removed, so "One\nTwo" over
    // three items leaves the third as it was.
    for (int i = 0; i < items.size(); ++i) {
        if (combo) {
            if (i < combo->count())
                combo->setItemText(i, items[i]);
            else
                combo->addItem(items[i]);
        } else if (i < list->count()) {
            list->item(i)->setText(items[i]);
        } else {
            list->addItem(items[i]);
        }
    }
}

void applyColumns(QAbstractItemView* view, const QString& section)
{
    QAbstractItemModel* model = view->model();
    if (!model)
        return;
    // Header keys come from the view's column-name list; columns beyond it fall back to e.g.
    // "DB_OPColumn1" for column 0 of DB_OP. An empty name in the list leaves that column's header
    // alone.
    const QStringList names = view->property(kColumnNamesProperty).toStringList();
    for (int column = 0; column < model->columnCount(); ++column) {
        const QString name = column < names.size()
            ? names[column]
            : view->objectName() + QStringLiteral("Column") + QString::number(column + 1);
        if (name.isEmpty())
            continue;
        const QString current = model->headerData(column, Qt::Horizontal).toString();
        const QString text = lookup(section, name + kCaption, current);
        if (text != current)
            model->setHeaderData(column, Qt::Horizontal, text);
    }
}

void applyWidget(QWidget* widget, const QString& section)
{
    const QString name = widget->objectName();
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        if (!label->text().isEmpty()) // a picture label keeps its picture
            label->setText(lookup(section, name + kCaption, label->text()));
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        const QString text = lookup(section, name + kCaption, button->text());
        if (text != button->text())
            button->setText(text);
    } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        group->setTitle(lookup(section, name + kCaption, group->title()));
    } else if (auto* tabs = qobject_cast<QTabWidget*>(widget)) {
        // Each tab's key is its page widget's name, not the tab widget's, and a skipped page keeps
        // its tab text.
        for (int i = 0; i < tabs->count(); ++i) {
            const QWidget* page = tabs->widget(i);
            if (!skipped(page))
                tabs->setTabText(i, lookup(section, page->objectName() + kCaption, tabs->tabText(i)));
        }
    } else if (qobject_cast<QComboBox*>(widget) || qobject_cast<QListWidget*>(widget)) {
        applyItems(widget, section);
    } else if (qobject_cast<QTableView*>(widget) || qobject_cast<QTreeView*>(widget)) {
        applyColumns(static_cast<QAbstractItemView*>(widget), section);
    } else if (auto* menu = qobject_cast<QMenu*>(widget)) {
        menu->setTitle(lookup(section, name + kCaption, menu->title()));
    }
    // Every widget that reaches this point, whatever its kind, is also offered a hint, defaulting
    // to its current tool tip.
    const QString hint = lookup(section, name + kHint, widget->toolTip());
    if (hint != widget->toolTip())
        widget->setToolTip(hint);
}

void applyAction(QAction* action, const QString& section)
{
    const QString name = action->objectName();
    const QString captionSection = isSharedToolbarAction(name) ? QStringLiteral("FrmUser") : section;
    action->setText(lookup(captionSection, name + kCaption, action->text()));
    // An action without its own tip reports its caption as the tip (without '&' and "..."):
    // that is no hint to look up.
    QString tip = action->toolTip();
    QString plainText = action->text();
    plainText.remove(QStringLiteral("..."));
    plainText.remove(QLatin1Char('&'));
    // e.g. "关于(&A)..." gives "关于(A)"; when the tip equals that, with or without surrounding
    // blanks, the hint's default becomes empty.
    if (tip == plainText.trimmed() || tip == plainText)
        tip.clear();
    const QString hint = lookup(section, name + kHint, tip);
    if (!hint.isEmpty() && hint != tip)
        action->setToolTip(hint);
}

} // namespace

void applyToScreen(QWidget* screen, const QString& section)
{
    if (!screen)
        return;
    // Only the family and, when positive, the point size come from screenFont(); the screen's
    // other font settings stay, and its children inherit the result.
    QFont font = screen->font();
    const QFont chosen = screenFont();
    font.setFamilies(QStringList {chosen.family()});
    if (chosen.pointSize() > 0)
        font.setPointSize(chosen.pointSize());
    screen->setFont(font);

    screen->setWindowTitle(lookup(section, screen->objectName() + kCaption, screen->windowTitle()));

    // findChildren searches recursively, so controls inside group boxes, tab pages and menus are
    // included.
    const auto widgets = screen->findChildren<QWidget*>();
    for (QWidget* widget : widgets)
        if (!skipped(widget))
            applyWidget(widget, section);
    const auto actions = screen->findChildren<QAction*>();
    for (QAction* action : actions)
        if (!skipped(action) && !action->isSeparator())
            applyAction(action, section);
}

} // namespace kelvork::texts
