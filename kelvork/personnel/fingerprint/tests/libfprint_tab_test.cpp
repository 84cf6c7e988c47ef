// The fingerprint tab on libfprint's virtual image device: the click returns at once and the
// window goes on while the reader waits for each of its captures.
#include "fingerprint_tab.h"
#include "libfprint_scanner.h"
#include "message_box.h"
#include "synthetic_finger.h"
#include "sys_config.h"
#include "template_file.h"
#include "texts.h"
#include "virtual_finger.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kelvork::fingerprint {
namespace {

using test::VirtualFinger;
using test::waitFor;

TEST(LibfprintTab, EnrollsThroughTheReadersStagesThenComparesWithoutBlockingTheWindow)
{
    QTemporaryDir home;
    // Templates and texts both come from the temporary folder; language 1 is the one whose texts
    // the expectations below are written in.
    config::setProgramFolder(home.path() + "/");
    texts::configure(home.path() + "/", 1);
    const QString socket = home.filePath("virtual-image.socket");
    qputenv("FP_VIRTUAL_IMAGE", socket.toLocal8Bit());
    QStringList messages;
    // Every message-box text is collected and answered at once, so no dialog blocks the test, and
    // the capture loop can stop on the first message.
    ui::ScopedMessageBoxHook hook([&](ui::MessageKind, const QString&, const QString& text) {
        messages << text;
        return true;
    });
    // The same target, employee "55", serves both roles the tab asks for.
    const auto employee = [] { return FingerTarget {"55", {}}; };
    FingerprintTab tab([] { return std::unique_ptr<FingerScanner>(LibfprintScanner::findFirst()); }, employee,
                       employee);
    tab.connectScanner();
    ASSERT_EQ(tab.Info->text(), "指纹仪连接正常！");
    tab.showEmployee("55");

    const QImage finger = syntheticFinger(5);
    VirtualFinger glass(socket);
    tab.SP_Enroll->click();
    EXPECT_EQ(tab.Info->text(), "请按手指...");
    EXPECT_FALSE(tab.SP_Enroll->isEnabled());
    QStringList progress;
    // The loop ends at 15 impressions or at the first message, whether that message reports
    // success or failure.
    for (int i = 0; i < 15 && messages.isEmpty(); ++i) {
        const QString before = tab.Info->text();
        ASSERT_TRUE(glass.place(fingerImpression(
            finger, {.dx = double(i % 3) * 4 - 4, .dy = double(i % 2) * 4, .noise = 6, .noiseSeed = quint32(i + 1)})));
        // Each accepted capture changes the Info text, so a change of text marks one stage done.
        waitFor([&] { return tab.Info->text() != before || !messages.isEmpty(); }, 10000);
        if (messages.isEmpty())
            progress << tab.Info->text();
    }
    // Five stages give only four progress texts: after the fifth capture the success message has
    // arrived, so that text is not recorded.
    EXPECT_EQ(progress,
              QStringList({"请按手指... (2/5)", "请按手指... (3/5)", "请按手指... (4/5)", "请按手指... (5/5)"}));
    ASSERT_EQ(messages, QStringList({"登记成功！"}));
    // The file name is the employee number and finger 0.
    const QString file = QDir(home.path()).filePath("Template/55_0.qvf");
    // The read is limited to 1 << 20 bytes, which is 1 MiB.
    const auto stored = readTemplateFile(file, 1 << 20);
    ASSERT_TRUE(stored.has_value());
    EXPECT_FALSE(unframeTemplate(*stored).has_value()); // the library's print, not a framed template
    EXPECT_TRUE(tab.CB_1->isChecked());
    EXPECT_TRUE(tab.SP_Compare->isEnabled());

    const auto compare = [&](const QImage& image) {
        messages.clear();
        tab.SP_Compare->click();
        // The button is already disabled right after the click returns, which shows the click did
        // not wait for the capture.
        EXPECT_FALSE(tab.SP_Compare->isEnabled()); // waiting for the finger
        EXPECT_TRUE(glass.place(image));
        waitFor([&] { return !messages.isEmpty(); });
        return messages.join("|");
    };
    EXPECT_EQ(compare(fingerImpression(finger, {.dx = 2, .dy = -3, .degrees = 2, .noiseSeed = 30})), "比对成功！");
    // A different finger yields the failure message rather than an error.
    EXPECT_EQ(compare(fingerImpression(syntheticFinger(6), {})), "比对失败！");
    tab.disconnectScanner();
    EXPECT_EQ(tab.Info->text(), "指纹仪未连接！");
}

} // namespace
} // namespace kelvork::fingerprint
