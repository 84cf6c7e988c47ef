// The libfprint reader for real, through the library's virtual image device: the test is the
// finger, handing the device synthetic impressions.
#include "libfprint_scanner.h"
#include "synthetic_finger.h"
#include "virtual_finger.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kelvork::fingerprint {
namespace {

using test::VirtualFinger;
using test::waitFor;

// The variable is set before findFirst so that libfprint's virtual image device, which listens on
// the socket this variable names, is among the devices found; without it the assertion below
// fails.
TEST(LibfprintScanner, VirtualReaderEnrollsAFingerThenMatchesItAndRefusesAnother)
{
    QTemporaryDir dir;
    const QString socket = dir.filePath("virtual-image.socket");
    qputenv("FP_VIRTUAL_IMAGE", socket.toLocal8Bit());
    std::unique_ptr<LibfprintScanner> scanner = LibfprintScanner::findFirst();
    ASSERT_TRUE(scanner) << "libfprint reports no virtual image device";
    QString error;
    ASSERT_TRUE(scanner->open(&error)) << error.toStdString();
    const int stages = scanner->enrollStages();
    ASSERT_GE(stages, 1);

    const QImage finger = syntheticFinger(1);
    // Construction only keeps the socket path; the connection is made on the first place call,
    // after the scanner is open.
    VirtualFinger glass(socket);
    int stagesDone = 0;
    int imagesSeen = 0;
    QObject::connect(scanner.get(), &FingerScanner::enrollStageDone, [&](int stage, int) { stagesDone = stage; });
    QObject::connect(scanner.get(), &FingerScanner::imageCaptured, [&](const QImage&) { ++imagesSeen; });
    std::optional<std::pair<ScanResult, QByteArray>> enrolled;
    QObject::connect(scanner.get(), &FingerScanner::enrolled,
                     [&](ScanResult result, const QByteArray& templ, const QString& message) {
                         enrolled = {result, templ};
                         if (!message.isEmpty())
                             std::printf("enroll: %s\n", qPrintable(message));
                     });
    scanner->enroll();
    EXPECT_TRUE(scanner->busy()); // returned at once; the reader waits for the finger
    // Up to three impressions per stage are allowed, so a capture the reader rejects does not end
    // the test; with 5 stages that is at most 15 tries, and the loop stops as soon as enrolled is
    // set.
    for (int i = 0; i < 3 * stages && !enrolled; ++i) {
        const int before = imagesSeen;
        // The offsets cycle with i: i=0 gives dx -4, dy 0, -1 degree; i=1 gives dx 0, dy 5, 0
        // degrees; i=2 gives dx 4, dy 0, 1 degree. Each try also gets a new noise seed, so no two
        // impressions are identical.
        ASSERT_TRUE(glass.place(fingerImpression(
            finger, {.dx = double(i % 3) * 4 - 4, .dy = double(i % 2) * 5, .degrees = double(i % 3) - 1, .noise = 6,
                     .noiseSeed = quint32(10 + i)})));
        // This waits up to 10 s for the device to take the image before the next one is placed. A
        // timeout is not fatal here; the final check below decides.
        waitFor([&] { return imagesSeen > before || enrolled.has_value(); }, 10000);
    }
    ASSERT_TRUE(waitFor([&] { return enrolled.has_value(); }));
    ASSERT_EQ(enrolled->first, ScanResult::Done);
    EXPECT_EQ(stagesDone, stages);
    EXPECT_FALSE(enrolled->second.isEmpty());

    // Each call connects its own handler and disconnects it before returning. Otherwise the next
    // verify would also write into this call's local optional, which no longer exists.
    const auto verify = [&](const QImage& image) {
        std::optional<std::pair<ScanResult, bool>> verified;
        const auto connection = QObject::connect(
            scanner.get(), &FingerScanner::verified,
            [&](ScanResult result, bool matched, const QString&) { verified = {result, matched}; });
        // Verification is started before the finger is placed, so the reader is already waiting
        // for it.
        scanner->verify(enrolled->second);
        EXPECT_TRUE(glass.place(image));
        waitFor([&] { return verified.has_value(); });
        QObject::disconnect(connection);
        return verified;
    };
    const auto same = verify(fingerImpression(finger, {.dx = 3, .dy = -3, .degrees = 2, .noise = 8, .noiseSeed = 40}));
    ASSERT_TRUE(same.has_value());
    EXPECT_EQ(same->first, ScanResult::Done);
    EXPECT_TRUE(same->second) << "the same finger did not match";
    // A different finger must still finish with Done, only unmatched: a completed comparison, not
    // an error.
    const auto other = verify(fingerImpression(syntheticFinger(2), {}));
    ASSERT_TRUE(other.has_value());
    EXPECT_EQ(other->first, ScanResult::Done);
    EXPECT_FALSE(other->second) << "another finger matched";
    scanner->close();
}

} // namespace
} // namespace kelvork::fingerprint
