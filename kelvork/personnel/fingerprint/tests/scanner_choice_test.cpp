/*
 * Checks that the scanner setting in Pendrix.dat is read with section and key names in any case
 * and the value trimmed. Without a file, or with "auto" or "libfprint", the kind is the reader,
 * and the image folder resolves under the program folder. Also checks that findScanner returns
 * nothing for None and a SimulatedScanner for Simulated.
 */
#include "scanner_choice.h"
#include "simulated_scanner.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kelvork::fingerprint {
namespace {

TEST(ScannerChoice, ReadsTheKindAndFolderWithTheReaderAsDefault)
{
    using Kind = ScannerSetting::Kind;
    const struct {
        const char* file; // Pendrix.dat; null: no file
        Kind kind;
        const char* folder; // relative to the program folder
    } cases[] = {
        {nullptr, Kind::Reader, "FingerImages"},
        {"[Fingerprint]\nScanner=auto\n", Kind::Reader, "FingerImages"},
        {"[fingerprint]\nscanner= Simulated \nImageFolder=demo/fingers\n", Kind::Simulated, "demo/fingers"},
        {"[Fingerprint]\nScanner=none\n", Kind::None, "FingerImages"},
        {"[Fingerprint]\nScanner=libfprint\n", Kind::Reader, "FingerImages"},
    };
    for (const auto& c : cases) {
        // Each case gets a fresh folder, so one case's file cannot affect the next.
        QTemporaryDir home;
        if (c.file) {
            QFile f(home.filePath("Pendrix.dat"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.file);
        }
        const ScannerSetting setting = readScannerSetting(home.path() + "/");
        EXPECT_EQ(setting.kind, c.kind) << (c.file ? c.file : "no file");
        EXPECT_EQ(setting.imageFolder, home.filePath(c.folder)) << (c.file ? c.file : "no file");
    }
    EXPECT_EQ(findScanner({Kind::None, {}}), nullptr);
    // The folder "/x" need not exist for the simulated scanner to be created.
    EXPECT_NE(dynamic_cast<SimulatedScanner*>(findScanner({Kind::Simulated, "/x"}).get()), nullptr);
}

} // namespace
} // namespace kelvork::fingerprint
