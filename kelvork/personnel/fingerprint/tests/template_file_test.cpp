/*
 * Tests the template file format. The payload is written as two frames, of kinds 2 and 8, with C0
 * and DB bytes stuffed and a checksum over the unstuffed bytes. The file still reads when one copy
 * is damaged. Names are built from the trimmed employee number, and unsafe names are refused.
 * Writing replaces the whole file, and removal stays inside the folder.
 */
#include "template_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kelvork::fingerprint {
namespace {

QByteArray payloadWith(std::initializer_list<std::pair<int, quint8>> bytes)
{
    // The 0x11 filler keeps the stuffed bytes easy to spot in the expected output.
    QByteArray payload(kFramedPayloadBytes, char(0x11));
    for (const auto& [at, value] : bytes)
        payload[at] = char(value);
    return payload;
}

TEST(TemplateFile, FramesAreStuffedAndChecksummedOverTheUnstuffedBytes)
{
    const QByteArray payload = payloadWith({{0, 0xC0}, {5, 0xDB}});
    const QByteArray file = frameTemplate(payload);
    // 180 bytes a frame, each frame two bytes longer for the two stuffed payload bytes.
    ASSERT_EQ(file.size(), 2 * 182);
    // These bytes are the start byte C0, kind 02, five zero bytes, A9, and then payload[0], which
    // is C0, written as DB DC.
    EXPECT_EQ(file.left(10), QByteArray::fromHex("c0020000000000a9dbdc"));
    // File bytes 10 to 13 hold payload[1] to payload[4]; payload[5], which is DB, follows as DB
    // DD.
    EXPECT_EQ(file.mid(13, 3), QByteArray::fromHex("11dbdd"));
    // kind 2 + A9 + C0 + DB + 167 x 11
    const int sum = 2 + 0xA9 + 0xC0 + 0xDB + 167 * 0x11;
    EXPECT_EQ(quint8(file[179]), sum / 256);
    EXPECT_EQ(quint8(file[180]), sum % 256);
    EXPECT_EQ(quint8(file[181]), 0xC0);
    // The second frame starts at offset 182 with C0, so its kind byte is at 183.
    EXPECT_EQ(quint8(file[183]), 8); // the second frame's kind
    EXPECT_EQ(unframeTemplate(file), payload);
}

TEST(TemplateFile, DamagedOrOverlongFilesAreRefused)
{
    const QByteArray good = frameTemplate(payloadWith({}));
    QByteArray bothDamaged = good;
    // Offset 20 is inside the first frame and offset 200 is inside the second.
    bothDamaged[20] = char(0x12);
    bothDamaged[200] = char(0x12);
    EXPECT_FALSE(unframeTemplate(bothDamaged).has_value());
    QByteArray firstDamaged = good;
    firstDamaged[20] = char(0x12);
    EXPECT_EQ(unframeTemplate(firstDamaged), payloadWith({})); // the second copy serves
    EXPECT_FALSE(unframeTemplate(good.left(100)).has_value());
    // Every payload byte stuffed: longer than the read area.
    const QByteArray overlong = frameTemplate(QByteArray(kFramedPayloadBytes, char(0xC0)));
    ASSERT_GT(overlong.size(), kFramedFileLimit);
    EXPECT_FALSE(unframeTemplate(overlong).has_value());
}

TEST(TemplateFile, NamesUseTheTrimmedNumberAndRefuseUnsafeOnes)
{
    const struct {
        const char* userid;
        int finger;
        const char* name; // empty: refused
    } cases[] = {
        {"123", 0, "123_0.qvf"}, {" 123 ", 1, "123_1.qvf"}, {"", 0, ""},        {"   ", 0, ""},
        {"../x", 0, ""},         {"a\\b", 0, ""},          {"..", 1, ""},       {"7", 2, ""},
    };
    for (const auto& c : cases) {
        QString error;
        const QString path = templateFilePath("/p/Template", QString::fromUtf8(c.userid), c.finger, &error);
        // A non-empty expected name means the case must succeed.
        if (*c.name) {
            EXPECT_EQ(path, QString("/p/Template/") + c.name) << c.userid;
        } else {
            EXPECT_TRUE(path.isEmpty()) << c.userid;
            EXPECT_FALSE(error.isEmpty()) << c.userid;
        }
    }
}

TEST(TemplateFile, WritingReplacesTheFileWholeAndLeavesNoScratchFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Template/9_0.qvf");
    ASSERT_TRUE(writeTemplateFile(path, "first"));
    // Writing "second" over "first" must leave exactly the new contents and only the target file,
    // with no scratch file beside it.
    ASSERT_TRUE(writeTemplateFile(path, "second"));
    EXPECT_EQ(readTemplateFile(path, 100), QByteArray("second"));
    EXPECT_EQ(QDir(dir.filePath("Template")).entryList(QDir::Files), QStringList {"9_0.qvf"});
    // A limit of 3 bytes is below the 6 bytes of "second".
    EXPECT_FALSE(readTemplateFile(path, 3).has_value()); // longer than allowed
    EXPECT_FALSE(readTemplateFile(dir.filePath("missing.qvf"), 100).has_value());
}

TEST(TemplateFile, RemovingAnEmployeesFilesStaysInsideTheFolder)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("Template");
    for (const char* name : {"Template/12_0.qvf", "Template/12_1.qvf", "Template/120_0.qvf", "x_0.qvf"})
        ASSERT_TRUE(writeTemplateFile(dir.filePath(name), "t"));
    // The number " 12 " is trimmed to "12"; 12_0 and 12_1 go, while 120_0 stays, so matching uses
    // the whole number and not a prefix.
    removeTemplateFiles(folder, " 12 "); // a number kept with blanks names the trimmed files
    removeTemplateFiles(folder, "../x");  // refused: the file beside the folder stays
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList {"120_0.qvf"});
    EXPECT_TRUE(QFile::exists(dir.filePath("x_0.qvf")));
}

} // namespace
} // namespace kelvork::fingerprint
