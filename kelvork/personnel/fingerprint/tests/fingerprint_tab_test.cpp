// The fingerprint tab inside the employee screen, with the simulated scanner over a folder of
// synthetic impressions, driven by the controls' names.
#include "fingerprint_tab.h"
#include "frm_user.h"
#include "list_grid.h"
#include "personnel_fixture.h"
#include "synthetic_finger.h"
#include "template_file.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace kelvork;
using namespace kelvork::personnel;
using namespace kelvork::fingerprint;

namespace {

// Impressions of finger 1 (twice, moved) and of finger 2, made once for the whole run.
const QImage& impression(int which)
{
    // Built once on first use and shared by every test. Index 0 is finger 1 as it is, index 1 is
    // finger 1 moved and noisier, and index 2 is finger 2.
    static const QImage images[] = {
        fingerImpression(syntheticFinger(1), {}),
        fingerImpression(syntheticFinger(1), {.dx = 8, .dy = -6, .degrees = 5, .noise = 12, .noiseSeed = 3}),
        fingerImpression(syntheticFinger(2), {}),
    };
    return images[which];
}

class FingerprintTabTest : public test::PersonnelFixture {
protected:
    void SetUp() override
    {
        PersonnelFixture::SetUp();
        // Selects the simulated scanner with a relative ImageFolder, which resolves against the
        // fixture folder where FingerImages is made next; employee 123 is the row the tests
        // choose.
        QFile config(folder_.filePath("Pendrix.dat"));
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        config.write("[Fingerprint]\nScanner=simulated\nImageFolder=FingerImages\n");
        config.close();
        ASSERT_TRUE(QDir(folder_.path()).mkpath("FingerImages"));
        addEmployee("123", "甲", 1);
    }
    // The scanner's images, taken in this order.
    void placeImages(std::initializer_list<int> which)
    {
        // Files are named 1.png, 2.png and so on, which the scanner's name order takes in placing
        // order only up to nine images, because 10.png sorts before 2.png.
        int n = 0;
        for (int w : which)
            ASSERT_TRUE(impression(w).save(folder_.filePath(QString("FingerImages/%1.png").arg(++n))));
    }
    QString templateFile(const char* name) const { return folder_.filePath(QString("Template/") + name); }
    // Shows the screen and lets the event loop connect the scanner, as it does after the show.
    static void showScreen(TFrmUser& s)
    {
        s.show();
        QCoreApplication::processEvents();
    }
    static void chooseFirstRow(TFrmUser& s)
    {
        // Row 0 is employee 123, added in SetUp; the assertion stops the test if the screen shows
        // someone else.
        s.DB_User->selectRow(0);
        ASSERT_EQ(s.L_bh->text(), "123");
    }
};

TEST_F(FingerprintTabTest, EnrollThenCompareMatchesTheSameFingerAndRefusesAnother)
{
    // Enrollment takes 1.png (finger 1), the first compare takes 2.png (finger 1 moved) and the
    // second takes 3.png (finger 2), hence a success and then a failure.
    placeImages({0, 1, 2});
    TFrmUser s(dm_, "0", "Co");
    showScreen(s);
    FingerprintTab& tab = *s.FingerTab;
    chooseFirstRow(s);
    EXPECT_EQ(tab.Info->text(), "指纹仪连接正常！");
    EXPECT_TRUE(tab.SP_Enroll->isEnabled());
    EXPECT_FALSE(tab.SP_Compare->isEnabled());

    tab.SP_Enroll->click();
    EXPECT_EQ(messages_, QStringList({"登记成功！"}));
    EXPECT_TRUE(QFile::exists(templateFile("123_0.qvf")));
    EXPECT_FALSE(QFile::exists(templateFile("123_1.qvf")));
    EXPECT_TRUE(tab.CB_1->isChecked());
    EXPECT_TRUE(tab.SP_Compare->isEnabled());
    EXPECT_FALSE(tab.Image1->pixmap().isNull());
    // The limit of 1024 is looser than kFramedFileLimit, which unframeTemplate applies on its own.
    EXPECT_TRUE(unframeTemplate(*readTemplateFile(templateFile("123_0.qvf"), 1024)).has_value());

    tab.SP_Compare->click(); // the same finger, moved and noisier
    tab.SP_Compare->click(); // another finger
    EXPECT_EQ(messages_, QStringList({"登记成功！", "比对成功！", "比对失败！"}));
    EXPECT_EQ(tab.Info->text(), "指纹仪连接正常！");
    EXPECT_TRUE(tab.SP_Enroll->isEnabled());
    EXPECT_TRUE(tab.SP_Compare->isEnabled());
}

TEST_F(FingerprintTabTest, CompareFollowsTheChosenFingersEnrolledMark)
{
    placeImages({0});
    // A one-byte file for the second finger: its enrolled mark follows whether the file exists,
    // not whether the file holds a template.
    ASSERT_TRUE(writeTemplateFile(templateFile("123_1.qvf"), "x"));
    TFrmUser s(dm_, "0", "Co");
    showScreen(s);
    FingerprintTab& tab = *s.FingerTab;
    chooseFirstRow(s);
    EXPECT_TRUE(tab.RB_1->isChecked());
    EXPECT_FALSE(tab.CB_1->isChecked());
    EXPECT_TRUE(tab.CB_2->isChecked());
    EXPECT_FALSE(tab.SP_Compare->isEnabled());
    tab.RB_2->click();
    EXPECT_TRUE(tab.SP_Compare->isEnabled());
    // The file holds no template: reading it fails, nothing else changes.
    tab.SP_Compare->click();
    // verify refuses the unframable file before capturing, so the folder's single image is never
    // used.
    EXPECT_EQ(messages_, QStringList({"读取特征数据失败！"}));
    EXPECT_TRUE(tab.SP_Compare->isEnabled());
    tab.RB_1->click();
    EXPECT_FALSE(tab.SP_Compare->isEnabled());
}

TEST_F(FingerprintTabTest, NoFingerOrNoUsableImageStoresNothing)
{
    TFrmUser s(dm_, "0", "Co");
    showScreen(s);
    FingerprintTab& tab = *s.FingerTab;
    chooseFirstRow(s);
    tab.SP_Enroll->click(); // an empty folder: no finger on the glass
    // A uniform grey image has too few minutiae, so makeTemplate gives nothing and enrollment
    // fails without writing a file.
    QImage blank(kImpressionWidth, kImpressionHeight, QImage::Format_Grayscale8);
    blank.fill(230);
    ASSERT_TRUE(blank.save(folder_.filePath("FingerImages/1.png")));
    tab.SP_Enroll->click();
    EXPECT_EQ(messages_, QStringList({"没有检测到手指！", "登记失败！"}));
    EXPECT_FALSE(QFile::exists(templateFile("123_0.qvf")));
    EXPECT_FALSE(tab.CB_1->isChecked());
    EXPECT_TRUE(tab.SP_Enroll->isEnabled());
}

TEST_F(FingerprintTabTest, ANewEmployeesNumberMustNameAFileOfHisOwn)
{
    placeImages({0});
    TFrmUser s(dm_, "0", "Co");
    showScreen(s);
    FingerprintTab& tab = *s.FingerTab;
    // Each case starts a new employee and cancels afterwards, so no case leaves anything for the
    // next; only the trimmed 456 names a fresh file.
    const struct {
        const char* number;
        const char* message;
        bool enrolled;
    } cases[] = {
        {"123", "该员工编号已经存在！", false}, // another employee's file would be overwritten
        {"12/3", "该员工编号不能用作指纹文件名！", false},
        {"  ", "", false}, // no number: nothing happens
        {" 456 ", "登记成功！", true},
    };
    for (const auto& c : cases) {
        // T_Insert starts a new record, so the typed number is checked as a new employee's number.
        s.T_Insert->trigger();
        s.L_bh->setText(QString::fromUtf8(c.number));
        messages_.clear();
        tab.SP_Enroll->click();
        EXPECT_EQ(messages_.join("|"), QString::fromUtf8(c.message)) << c.number;
        EXPECT_EQ(tab.CB_1->isChecked(), c.enrolled) << c.number;
        s.T_Cancel->trigger();
    }
    // Only the accepted number left a file, and its name shows that the surrounding spaces were
    // dropped.
    EXPECT_EQ(QDir(folder_.filePath("Template")).entryList(QDir::Files), QStringList({"456_0.qvf"}));
}

TEST_F(FingerprintTabTest, AMissingImageFolderLeavesTheScannerNotConnected)
{
    // Without the folder, SimulatedScanner::open fails, the tab shows the not-connected text and
    // disables the controls group, so the click below gives no message.
    ASSERT_TRUE(QDir(folder_.filePath("FingerImages")).removeRecursively());
    TFrmUser s(dm_, "0", "Co");
    showScreen(s);
    EXPECT_EQ(s.FingerTab->Info->text(), "指纹仪未连接！");
    EXPECT_FALSE(s.FingerTab->GroupBox1->isEnabled());
    s.FingerTab->SP_Enroll->click();
    EXPECT_TRUE(messages_.isEmpty());
}

} // namespace
