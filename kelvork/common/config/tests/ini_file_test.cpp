/*
 * Checks IniFile against files written byte for byte into a temporary folder. writeFile lays down
 * the raw text, including a UTF-8 byte-order mark and CRLF line ends. IniFile reads or edits that
 * text, and readFile returns the saved bytes so the expected text can be compared whole. The cases
 * cover lookup rules, defaults for a missing file, in-place editing on save, and the error text of
 * a failed write.
 */
#include "ini_file.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using kelvork::IniFile;

namespace {

// Writes the bytes with no conversion, so each case controls the exact encoding and line ends; the
// file is always named Pendrix.dat inside the temporary folder.
QString writeFile(const QTemporaryDir& dir, const QByteArray& bytes)
{
    const QString path = dir.filePath("Pendrix.dat");
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

// Returns the raw bytes so the save case can compare line ends and key spelling exactly.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

} // namespace

TEST(IniFile, ReadsByWindowsProfileRules)
{
    QTemporaryDir dir;
    // Each line probes one rule. The byte-order mark and the comment are skipped. A line before
    // any section and a line without '=' are ignored. Sections and keys match regardless of case.
    // Spaces around key and value are trimmed, and surrounding double quotes are removed.
    // Backslashes stay literal. Only the first section and the first key of a name count.
    const QString path = writeFile(dir,
                                   "\xEF\xBB\xBF; comment\r\n"
                                   "garbage before any section\r\n"
                                   "[SysControl]\r\n"
                                   "  language = 2  \r\n"
                                   "LANGUAGE=3\r\n" // second spelling: first match wins
                                   "no equals sign here\r\n"
                                   "Empty=\r\n"
                                   "Quoted=\"a b\"\r\n"
                                   "Path=C:\\a\\n%d'x\r\n" // no escape processing
                                   "[syscontrol]\r\n"
                                   "LoginType=7\r\n" // second section of the same name is never read
                                   "[Options]\r\n"
                                   "Selected_User=4\r\n");
    const IniFile ini(path);
    EXPECT_TRUE(ini.exists());
    EXPECT_EQ(ini.value("SYSCONTROL", "Language"), "2");
    EXPECT_EQ(ini.value("SYSCONTROL", "Empty", "dflt"), "");
    EXPECT_EQ(ini.value("SYSCONTROL", "Missing", "dflt"), "dflt");
    EXPECT_EQ(ini.value("SYSCONTROL", "Quoted"), "a b");
    EXPECT_EQ(ini.value("SYSCONTROL", "Path"), "C:\\a\\n%d'x");
    EXPECT_EQ(ini.value("SYSCONTROL", "LoginType", "1"), "1");
    EXPECT_EQ(ini.value("options", "selected_user"), "4");
    // keys lists each key of the first matching section once, in file order and with its first
    // spelling, so LANGUAGE and the second section's LoginType are absent.
    EXPECT_EQ(ini.keys("SYSCONTROL"), QStringList({"language", "Empty", "Quoted", "Path"}));
}

TEST(IniFile, MissingFileGivesDefaults)
{
    QTemporaryDir dir;
    const IniFile ini(dir.filePath("none.dat"));
    EXPECT_FALSE(ini.exists());
    EXPECT_EQ(ini.value("A", "B", "x"), "x");
}

TEST(IniFile, WritingKeepsOtherLinesAndReplacesFirstMatch)
{
    QTemporaryDir dir;
    // After saving, a matched key keeps its place but takes the spelling given to setValue
    // (SELECTED_USER). A new key goes right after the section's last key line, so before "odd
    // line" and before a trailing blank line. A new section is appended after a blank line, and
    // every untouched line stays.
    const QString path = writeFile(
        dir, "; keep me\r\n[SYSCONTROL]\r\nLanguage=2\r\n\r\n[OPTIONS]\r\nSelected_User=1\r\nodd line\r\n");
    IniFile ini(path);
    ini.setValue("options", "SELECTED_USER", "9");
    ini.setValue("OPTIONS", "Selected_Dept", "总公司");
    ini.setValue("SYSCONTROL", "DBConnection", "Provider=SQLite;Data Source=/x/Rud2003.db");
    ini.setValue("NEW", "K", "v");
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(QString::fromUtf8(readFile(path)),
              "; keep me\r\n[SYSCONTROL]\r\nLanguage=2\r\nDBConnection=Provider=SQLite;Data "
              "Source=/x/Rud2003.db\r\n"
              "\r\n[OPTIONS]\r\nSELECTED_USER=9\r\nSelected_Dept=总公司\r\nodd line\r\n\r\n[NEW]\r\nK=v\r\n");
    // readString opens the file anew, so this shows the saved UTF-8 text reads back, not only the
    // copy held in memory.
    EXPECT_EQ(IniFile::readString(path, "OPTIONS", "Selected_Dept"), "总公司");
}

TEST(IniFile, SaveIntoMissingFolderFailsAndSaysWhy)
{
    QTemporaryDir dir;
    QString error;
    // A folder that does not exist cannot take the file, so writeString returns false and fills
    // error with a reason.
    EXPECT_FALSE(IniFile::writeString(dir.filePath("no/such/folder/P.dat"), "A", "B", "C", &error));
    EXPECT_FALSE(error.isEmpty());
}
