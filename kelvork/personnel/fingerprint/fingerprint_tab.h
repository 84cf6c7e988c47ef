#pragma once
// The fingerprint tab of the employee screen: the scanner's state in Info, the finger choice
// RB_1/RB_2 with the enrolled marks CB_1/CB_2, enroll (SP_Enroll) and compare (SP_Compare), the
// last image the scanner gave (Image2) and the image of the last enrollment or comparison
// (Image1). Templates go to the employee's files in the folder Template of the program folder.
//
// The employee screen owns the tab, connects the scanner when it shows, tells the tab of each
// employee change and disconnects when it closes. Without a scanner the tab says so and is disabled.

#include "finger_scanner.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace kelvork::fingerprint {

// The employee an enrollment or comparison is for: the number in the entry field, or a refusal.
struct FingerTarget {
    QString userid;  // empty: nothing happens (no employee chosen, no number typed)
    QString refusal; // not empty: the number may not be used; shown to the operator
};

class FingerprintTab : public QWidget {
    Q_OBJECT
public:
    using ScannerFactory = std::function<std::unique_ptr<FingerScanner>()>;
    using TargetSource = std::function<FingerTarget()>;
    // `enrollTarget` / `compareTarget` give the employee of the next enrollment or comparison.
    FingerprintTab(ScannerFactory findScanner, TargetSource enrollTarget, TargetSource compareTarget,
                   QWidget* parent = nullptr);
    ~FingerprintTab() override;

    void connectScanner(); // now
    // Once the event loop runs again, and only if the window is still shown: the screen's show
    // uses this. libfprint's enumeration and its open and close run GLib's main loop, which is
    // also Qt's; inside a show event that would run the program's pending events before the
    // window is even up.
    void connectScannerWhenShown();
    void disconnectScanner(); // the screen closes
    bool connected() const { return scanner_ != nullptr; }
    // The employee shown changed to `userid` (empty: none).
    void showEmployee(const QString& userid);
    QString templateFolder() const;

    QLabel* Info;
    QGroupBox* GroupBox1;
    QRadioButton* RB_1;
    QRadioButton* RB_2;
    QCheckBox* CB_1;
    QCheckBox* CB_2;
    QPushButton* SP_Enroll;
    QPushButton* SP_Compare;
    QWidget* P_Finger;
    QLabel* Image2;
    QLabel* Image1;

private:
    int chosenFinger() const;
    QCheckBox* enrolledMark(int finger) const { return finger == 1 ? CB_2 : CB_1; }
    void applyTexts();
    void fingerChoiceClick();
    void SP_EnrollClick();
    void SP_CompareClick();
    void onImage(const QImage& image);
    void onStage(int stage, int stages);
    void onEnrolled(ScanResult result, const QByteArray& templ, const QString& error);
    void onVerified(ScanResult result, bool matched, const QString& error);
    void endOperation();
    void refreshMarks(); // CB_1/CB_2 from the shown employee's files, and SP_Compare with them
    QString fileFor(const QString& userid, int finger, QString* error) const;

    ScannerFactory findScanner_;
    TargetSource enrollTarget_;
    TargetSource compareTarget_;
    std::unique_ptr<FingerScanner> scanner_;
    QString shownUserid_;
    // The file and finger of the enrollment running now: a change of employee meanwhile does not
    // redirect its template.
    QString pendingFile_;
    QImage lastImage_;
};

} // namespace kelvork::fingerprint
