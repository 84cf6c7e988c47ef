#pragma once
// Adding or changing one terminal of the list: its kind, serial number, COM port (serial and
// dial-up), phone number (dial-up) and the terminal number its punches carry in Checkinout.

#include "terminal_config.h"

#include <QDialog>

#include <set>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace termdesk {

class TFrmTerminal : public QDialog {
    Q_OBJECT
public:
    // `taken`: serial numbers of the other terminals in the list.
    TFrmTerminal(const TerminalEntry& entry, std::set<std::uint32_t> taken, QWidget* parent = nullptr);

    // The entry as entered (valid once the dialog was accepted).
    const TerminalEntry& entry() const { return entry_; }

    QComboBox* K_Kind;
    QLineEdit* U_Sno;
    QSpinBox* U_Port;
    QLineEdit* U_Phone;
    QLineEdit* U_Sensorid;
    QPushButton* S_OK;
    QPushButton* S_Cancel;

private:
    void KindChange();
    void S_OKClick();

    TerminalEntry entry_;
    std::set<std::uint32_t> taken_;
};

} // namespace termdesk
