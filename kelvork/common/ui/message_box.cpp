/*
 * Shows each message in a modal QMessageBox whose icon, caption and buttons follow the message
 * kind, or hands it to the hook while one is set. The hook lives in one function-local static
 * shared by every call; setMessageBoxHook swaps it and returns the old one so it can be restored.
 */
#include "message_box.h"

#include "texts.h"

#include <QMessageBox>
#include <QPushButton>

namespace kelvork::ui {
namespace {

MessageBoxHook& hook()
{
    static MessageBoxHook h;
    return h;
}

bool show(QWidget* parent, MessageKind kind, const QString& text, bool cancelIsDefault = false)
{
    const QString caption = captionFor(kind);
    // The hook answers in place of the box and also receives the caption, so tests can check it.
    if (hook())
        return hook()(kind, caption, text);

    QMessageBox box(parent);
    box.setWindowTitle(caption);
    box.setText(text);
    switch (kind) {
    case MessageKind::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case MessageKind::Notice:
        box.setIcon(QMessageBox::Information);
        break;
    case MessageKind::Confirmation:
        box.setIcon(QMessageBox::Question);
        break;
    }
    if (kind == MessageKind::Confirmation) {
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setDefaultButton(cancelIsDefault ? QMessageBox::Cancel : QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Cancel);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    box.setFont(texts::screenFont());
    // True only when OK closed the box; callers of the warning and notice kinds ignore the result.
    return box.exec() == QMessageBox::Ok;
}

} // namespace

QString captionFor(MessageKind kind)
{
    if (kind == MessageKind::Confirmation)
        return texts::resource("MsgCaption2", "请确认...");
    return texts::resource("MsgCaption1", "提示信息");
}

void showWarning(QWidget* parent, const QString& text) { show(parent, MessageKind::Warning, text); }
void showNotice(QWidget* parent, const QString& text) { show(parent, MessageKind::Notice, text); }
bool confirm(QWidget* parent, const QString& text) { return show(parent, MessageKind::Confirmation, text); }

bool confirmWithCancelDefault(QWidget* parent, const QString& text)
{
    return show(parent, MessageKind::Confirmation, text, true);
}

MessageBoxHook setMessageBoxHook(MessageBoxHook h)
{
    MessageBoxHook previous = std::move(hook());
    hook() = std::move(h);
    return previous;
}

} // namespace kelvork::ui
