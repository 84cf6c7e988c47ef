#pragma once
// The dialog SetAddTimeForm ("设置加班时间"): the overtime of one evaluated period as a time of day
// (hours, minutes, seconds below 24 hours), OK or cancel.
//
//   if (const auto chosen = TSetAddTimeForm::ask(this, QTime(1, 30)))
//       store(*chosen);                                   // "hh:mm:ss"

#include <QDialog>
#include <QString>
#include <QTime>

#include <optional>

class QLabel;
class QPushButton;
class QTimeEdit;

namespace kelvork::check {

class TSetAddTimeForm : public QDialog {
    Q_OBJECT
public:
    explicit TSetAddTimeForm(QWidget* parent = nullptr);

    // Shows the dialog with the picker at `time`; the chosen time as "hh:mm:ss" after OK, nothing
    // after cancel.
    static std::optional<QString> ask(QWidget* parent, const QTime& time);

    QLabel* Label1;
    QTimeEdit* S_Time;
    QPushButton* Button1; // OK
    QPushButton* Button2; // cancel

protected:
    void showEvent(QShowEvent* event) override; // FormShow
};

} // namespace kelvork::check
