/*
 * Builds the overtime dialog by hand: a label and an "HH:mm:ss" time picker in the first grid row,
 * and OK and cancel, pushed right by a stretch, in a second row that spans both columns. OK
 * accepts and cancel rejects, so exec() reports which one was pressed. The captions set in the
 * constructor are built-in ones; the language texts are applied each time the dialog is shown.
 * ask() runs a stack instance modally and returns the picked time in the picker's own format.
 */
#include "set_add_time_form.h"

#include "apply_texts.h"
#include "named_widgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimeEdit>

namespace kelvork::check {

TSetAddTimeForm::TSetAddTimeForm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("SetAddTimeForm"));
    setWindowTitle(QStringLiteral("设置加班时间"));
    Label1 = ui::named<QLabel>(this, "Label1");
    Label1->setText(QStringLiteral("请输入加班时间："));
    S_Time = ui::named<QTimeEdit>(this, "S_Time");
    S_Time->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    Button1 = ui::named<QPushButton>(this, "Button1");
    Button1->setText(QStringLiteral("确定(&O)"));
    // Enter presses OK.
    Button1->setDefault(true);
    Button2 = ui::named<QPushButton>(this, "Button2");
    Button2->setText(QStringLiteral("取消(&C)"));

    auto* layout = new QGridLayout(this);
    layout->addWidget(Label1, 0, 0);
    layout->addWidget(S_Time, 0, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    layout->addLayout(buttons, 1, 0, 1, 2);

    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

void TSetAddTimeForm::showEvent(QShowEvent* event)
{
    // Applied before the base show handler, so the language texts replace the built-in captions
    // before the dialog first appears.
    texts::applyToScreen(this, QStringLiteral("SetAddTimeForm"));
    QDialog::showEvent(event);
}

std::optional<QString> TSetAddTimeForm::ask(QWidget* parent, const QTime& time)
{
    // Lives on the stack: the dialog is destroyed when ask() returns, whatever the answer.
    TSetAddTimeForm form(parent);
    form.S_Time->setTime(time);
    if (form.exec() != QDialog::Accepted)
        return std::nullopt;
    // A QTime is always within one day, so the text is always below "24:00:00".
    return form.S_Time->time().toString(QStringLiteral("HH:mm:ss"));
}

} // namespace kelvork::check
