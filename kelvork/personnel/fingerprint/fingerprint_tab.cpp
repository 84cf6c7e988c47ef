/*
 * Builds the employee screen's fingerprint tab and runs at most one scanner operation at a time
 * through it. connectScanner gets a scanner from the factory, opens it and wires its four signals
 * to onImage, onStage, onEnrolled and onVerified. The enroll and compare buttons ask their target
 * source for the employee, pick the file of the chosen finger and start the scanner. Each
 * operation's result comes back through a signal that calls endOperation, which re-enables the
 * buttons and reads the enrolled marks from the files again. shownUserid_, pendingFile_ and
 * lastImage_ carry state between the clicks and the scanner's signals.
 */
#include "fingerprint_tab.h"

#include "message_box.h"
#include "named_widgets.h"
#include "sys_config.h"
#include "template_file.h"
#include "apply_texts.h"
#include "texts.h"

#include <QCheckBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace kelvork::fingerprint {

namespace {

using ui::named;

// Looks the key up in the FrmUser section of the texts, falling back to the given default.
QString text(const char* key, const char* defaultText)
{
    return texts::lookup(QStringLiteral("FrmUser"), QString::fromLatin1(key), QString::fromUtf8(defaultText));
}

// A template file may hold a reader's serialised print; anything past this is not a template.
constexpr qint64 kTemplateFileLimit = 1 << 20;

// A fixed 200 by 234 frame; the images shown in it are scaled to this size.
QLabel* imageBox(QWidget* parent, const char* name)
{
    auto* label = named<QLabel>(parent, name);
    label->setFixedSize(200, 234);
    label->setAlignment(Qt::AlignCenter);
    label->setFrameShape(QFrame::StyledPanel);
    label->setProperty(texts::kNoTextsProperty, true);
    return label;
}

// A null image empties the box; any other image is scaled to fit the box with its aspect ratio
// kept.
void showImage(QLabel* box, const QImage& image)
{
    if (image.isNull())
        box->clear();
    else
        box->setPixmap(QPixmap::fromImage(image.scaled(box->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

} // namespace

// Ends disconnected, so the group box and both buttons stay disabled until connectScanner
// succeeds.
FingerprintTab::FingerprintTab(ScannerFactory findScanner, TargetSource enrollTarget, TargetSource compareTarget,
                               QWidget* parent)
    : QWidget(parent), findScanner_(std::move(findScanner)), enrollTarget_(std::move(enrollTarget)),
      compareTarget_(std::move(compareTarget))
{
    Info = named<QLabel>(this, "Info");
    Info->setProperty(texts::kNoTextsProperty, true); // three texts: Info1/2/3.Caption
    GroupBox1 = named<QGroupBox>(this, "GroupBox1");
    RB_1 = named<QRadioButton>(GroupBox1, "RB_1");
    RB_2 = named<QRadioButton>(GroupBox1, "RB_2");
    CB_1 = named<QCheckBox>(GroupBox1, "CB_1");
    CB_2 = named<QCheckBox>(GroupBox1, "CB_2");
    SP_Enroll = named<QPushButton>(GroupBox1, "SP_Enroll");
    SP_Compare = named<QPushButton>(GroupBox1, "SP_Compare");
    P_Finger = named<QWidget>(this, "P_Finger");
    Image2 = imageBox(P_Finger, "Image2");
    Image1 = imageBox(P_Finger, "Image1");
    // The marks only show what is enrolled: they take no mouse clicks and no focus, so only
    // refreshMarks changes them.
    for (QCheckBox* mark : {CB_1, CB_2}) {
        mark->setAttribute(Qt::WA_TransparentForMouseEvents); // display only
        mark->setFocusPolicy(Qt::NoFocus);
        mark->setProperty(texts::kNoTextsProperty, true);
    }
    RB_1->setChecked(true);
    applyTexts();

    auto* choice = new QGridLayout(GroupBox1);
    choice->addWidget(RB_1, 0, 0);
    choice->addWidget(CB_1, 0, 1);
    choice->addWidget(RB_2, 1, 0);
    choice->addWidget(CB_2, 1, 1);
    choice->addWidget(SP_Enroll, 2, 0);
    choice->addWidget(SP_Compare, 2, 1);
    auto* images = new QHBoxLayout(P_Finger);
    images->addWidget(Image2);
    images->addWidget(Image1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Info);
    auto* row = new QHBoxLayout;
    row->addWidget(GroupBox1, 0, Qt::AlignTop);
    row->addWidget(P_Finger);
    row->addStretch(1);
    layout->addLayout(row);
    layout->addStretch(1);

    connect(RB_1, &QRadioButton::clicked, this, &FingerprintTab::fingerChoiceClick);
    connect(RB_2, &QRadioButton::clicked, this, &FingerprintTab::fingerChoiceClick);
    connect(SP_Enroll, &QPushButton::clicked, this, &FingerprintTab::SP_EnrollClick);
    connect(SP_Compare, &QPushButton::clicked, this, &FingerprintTab::SP_CompareClick);
    // No scanner exists yet; this only disables the controls and sets the Info2 text.
    disconnectScanner();
}

FingerprintTab::~FingerprintTab() { disconnectScanner(); }

// Index 0 or 1; the same index picks the template file and the mark.
int FingerprintTab::chosenFinger() const { return RB_2->isChecked() ? 1 : 0; }

// Called again on each connect, so the texts are looked up anew each time.
void FingerprintTab::applyTexts()
{
    SP_Enroll->setText(text("Sp_Enroll.Caption", "登记指纹(&D)"));
    SP_Compare->setText(text("Sp_Compare.Caption", "比对指纹(&B)"));
    RB_1->setText(text("RB_1.Caption", "第一枚指纹"));
    RB_2->setText(text("RB_2.Caption", "第二枚指纹"));
    const QString enrolledHint = text("CB_1.Hint", "若选中，说明该指纹已登记");
    CB_1->setToolTip(enrolledHint);
    CB_2->setToolTip(enrolledHint);
    GroupBox1->setTitle(QString());
}

QString FingerprintTab::templateFolder() const { return config::programFolder() + QStringLiteral("Template"); }

// An empty result means the number cannot be used as a file name; `error` gets the reason when it
// is given.
QString FingerprintTab::fileFor(const QString& userid, int finger, QString* error) const
{
    return templateFilePath(templateFolder(), userid, finger, error);
}

// Starts from the disconnected state, so a reconnect never keeps an old scanner. Without a
// factory, or when open() fails, the tab stays disconnected and the error is dropped.
void FingerprintTab::connectScanner()
{
    disconnectScanner();
    applyTexts();
    Image1->clear();
    Image2->clear();
    std::unique_ptr<FingerScanner> scanner = findScanner_ ? findScanner_() : nullptr;
    QString error;
    if (!scanner || !scanner->open(&error))
        return; // stays "not connected"
    scanner_ = std::move(scanner);
    connect(scanner_.get(), &FingerScanner::imageCaptured, this, &FingerprintTab::onImage);
    connect(scanner_.get(), &FingerScanner::enrollStageDone, this, &FingerprintTab::onStage);
    connect(scanner_.get(), &FingerScanner::enrolled, this, &FingerprintTab::onEnrolled);
    connect(scanner_.get(), &FingerScanner::verified, this, &FingerprintTab::onVerified);
    GroupBox1->setEnabled(true);
    Info->setText(text("Info1.Caption", "指纹仪连接正常！"));
    // Shows the last employee again so that the marks and buttons fit the new scanner.
    showEmployee(shownUserid_);
}

void FingerprintTab::connectScannerWhenShown()
{
    disconnectScanner();
    // A zero timer runs after the current event is handled; the check on scanner_ keeps a connect
    // made in the meantime from being done twice.
    QTimer::singleShot(0, this, [this] {
        if (window()->isVisible() && !scanner_)
            connectScanner();
    });
}

void FingerprintTab::disconnectScanner()
{
    if (scanner_) {
        // Cuts the signals first, so an operation that close() ends reaches no slot of this tab
        // with a stale pendingFile_.
        scanner_->disconnect(this);
        scanner_->close();
        scanner_.reset();
    }
    pendingFile_.clear();
    GroupBox1->setEnabled(false);
    SP_Enroll->setEnabled(false);
    SP_Compare->setEnabled(false);
    Info->setText(text("Info2.Caption", "指纹仪未连接！"));
}

// The employee is stored even while the scanner is busy; endOperation then reads the marks for
// this employee.
void FingerprintTab::showEmployee(const QString& userid)
{
    shownUserid_ = userid;
    if (!scanner_ || scanner_->busy())
        return; // the running enrollment or comparison ends with the marks of this employee
    SP_Enroll->setEnabled(true);
    Info->setText(text("Info1.Caption", "指纹仪连接正常！"));
    Image1->setPixmap(Image2->pixmap());
    RB_1->setChecked(true);
    refreshMarks();
}

void FingerprintTab::refreshMarks()
{
    for (int finger : {0, 1}) {
        // A blank or whitespace-only number has no files, so both marks clear.
        const QString file = shownUserid_.trimmed().isEmpty() ? QString() : fileFor(shownUserid_, finger, nullptr);
        enrolledMark(finger)->setChecked(!file.isEmpty() && QFile::exists(file));
    }
    // Compare is possible only when the chosen finger's file exists and no operation runs.
    SP_Compare->setEnabled(scanner_ && !scanner_->busy() && enrolledMark(chosenFinger())->isChecked());
}

void FingerprintTab::fingerChoiceClick()
{
    SP_Compare->setEnabled(scanner_ && !scanner_->busy() && enrolledMark(chosenFinger())->isChecked());
}

// The checks run in order: a refusal is shown as a warning, an empty number is ignored silently,
// and a number that cannot name a file is warned about.
void FingerprintTab::SP_EnrollClick()
{
    if (!scanner_ || scanner_->busy())
        return;
    const FingerTarget target = enrollTarget_ ? enrollTarget_() : FingerTarget {};
    if (!target.refusal.isEmpty()) {
        ui::showWarning(this, target.refusal);
        return;
    }
    if (target.userid.trimmed().isEmpty())
        return;
    QString error;
    const QString file = fileFor(target.userid, chosenFinger(), &error);
    if (file.isEmpty()) {
        ui::showWarning(this, text("FingerFileRefused", "该员工编号不能用作指纹文件名！"));
        return;
    }
    // Fixed now, so onEnrolled writes to this file even if showEmployee changes the shown employee
    // during the enrollment.
    pendingFile_ = file;
    shownUserid_ = target.userid; // the tab now shows this employee's fingers (also a new one's)
    Info->setText(text("Info3.Caption", "请按手指..."));
    SP_Enroll->setEnabled(false);
    SP_Compare->setEnabled(false);
    scanner_->enroll();
}

// Unlike enrolling, a refusal, an empty number or a missing file ends the click silently.
void FingerprintTab::SP_CompareClick()
{
    if (!scanner_ || scanner_->busy())
        return;
    const FingerTarget target = compareTarget_ ? compareTarget_() : FingerTarget {};
    if (target.userid.trimmed().isEmpty() || !target.refusal.isEmpty())
        return;
    const QString file = fileFor(target.userid, chosenFinger(), nullptr);
    if (file.isEmpty() || !QFile::exists(file))
        return;
    // Reads at most kTemplateFileLimit bytes; nothing comes back when the read fails.
    const std::optional<QByteArray> stored = readTemplateFile(file, kTemplateFileLimit);
    if (!stored) {
        ui::showNotice(this, text("Msg3", "读取特征数据失败！"));
        return;
    }
    Info->setText(text("Info3.Caption", "请按手指..."));
    SP_Enroll->setEnabled(false);
    SP_Compare->setEnabled(false);
    scanner_->verify(*stored);
}

void FingerprintTab::onImage(const QImage& image)
{
    lastImage_ = image;
    showImage(Image2, image);
}

// Stages count from 0. Stage 1 of 5 shows "(2/5)"; stage 5 of 5 shows nothing.
void FingerprintTab::onStage(int stage, int stages)
{
    // Readers that take several captures say how far the enrollment is.
    if (stages > 1 && stage < stages)
        Info->setText(
            QStringLiteral("%1 (%2/%3)").arg(text("Info3.Caption", "请按手指...")).arg(stage + 1).arg(stages));
}

// Runs before the result's message box, so the buttons and marks are already current while it
// shows. Without a scanner, only the pending file is cleared.
void FingerprintTab::endOperation()
{
    pendingFile_.clear();
    if (!scanner_)
        return;
    Info->setText(text("Info1.Caption", "指纹仪连接正常！"));
    SP_Enroll->setEnabled(true);
    refreshMarks();
}

void FingerprintTab::onEnrolled(ScanResult result, const QByteArray& templ, const QString& error)
{
    // Copied because endOperation clears pendingFile_.
    const QString file = pendingFile_;
    QString writeError;
    // Stored only when the scan finished and the write succeeded; the refreshMarks in endOperation
    // then finds the new file and checks the mark.
    const bool stored = result == ScanResult::Done && writeTemplateFile(file, templ, &writeError);
    endOperation();
    if (stored) {
        showImage(Image1, lastImage_);
        ui::showNotice(this, text("Msg1", "登记成功！"));
    } else if (result == ScanResult::Done) {
        ui::showWarning(this, text("FingerFileFailed", "指纹文件保存失败：") + writeError);
    } else if (result == ScanResult::NoFinger) {
        ui::showNotice(this, text("Msg6", "没有检测到手指！"));
    } else {
        ui::showNotice(this, error.isEmpty() ? text("Msg2", "登记失败！")
                                             : text("Msg2", "登记失败！") + QLatin1Char('\n') + error);
    }
}

void FingerprintTab::onVerified(ScanResult result, bool matched, const QString& error)
{
    // Image1 gets the last captured image only after a finished comparison, whether it matched or
    // not.
    endOperation();
    switch (result) {
    case ScanResult::Done:
        showImage(Image1, lastImage_);
        ui::showNotice(this, matched ? text("Msg4", "比对成功！") : text("Msg5", "比对失败！"));
        return;
    case ScanResult::NoFinger:
        ui::showNotice(this, text("Msg6", "没有检测到手指！"));
        return;
    default:
        ui::showNotice(this, error.isEmpty() ? text("Msg3", "读取特征数据失败！")
                                             : text("Msg3", "读取特征数据失败！") + QLatin1Char('\n') + error);
        return;
    }
}

} // namespace kelvork::fingerprint
