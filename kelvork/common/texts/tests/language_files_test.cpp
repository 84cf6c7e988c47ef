// The search for a language file: the program folder's own file wins, then the installation's,
// then the one beside the executable; the lookups follow a file that appears or disappears.
#include "language_files.h"
#include "texts.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace texts = kelvork::texts;

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Three folders as an installed program sees them, the shared two set for the test's duration.
struct ThreeFolders : ::testing::Test {
    QTemporaryDir home, data, beside;
    void SetUp() override { texts::setSharedLanguageFolders({data.path(), beside.path() + "/"}); }
    void TearDown() override { texts::setSharedLanguageFolders({}); }
    QString dir(char which) const { return (which == 'h' ? home : which == 'd' ? data : beside).path(); }
};

TEST_F(ThreeFolders, TheFirstFolderThatHoldsTheFileWins)
{
    const struct {
        const char* holders; // h: program folder, d: installation's data folder, b: beside the executable
        char expected;       // '-': none holds it, the program folder's path is given
    } cases[] = {{"hdb", 'h'}, {"db", 'd'}, {"hb", 'h'}, {"b", 'b'}, {"d", 'd'}, {"", '-'}};
    for (const auto& c : cases) {
        for (char which : {'h', 'd', 'b'})
            for (const char* name : {"Termdesk.en", "Termdesk.cht"})
                QFile::remove(dir(which) + "/" + name);
        for (const char* p = c.holders; *p; ++p)
            writeFile(dir(*p) + "/Termdesk.en", "");
        writeFile(dir('h') + "/Termdesk.cht", ""); // another language's file counts for nothing
        const QString expected = (c.expected == '-' ? dir('h') : dir(c.expected)) + "/Termdesk.en";
        EXPECT_EQ(texts::findLanguageFile("Termdesk", 2, home.path()), expected) << "held by " << c.holders;
    }
}

TEST_F(ThreeFolders, ASiteFileAppearingOrDisappearingIsSeenAtOnce)
{
    writeFile(data.filePath("Kelvork.en"), "[FrmLogin]\nSP_OK.Caption=&OK\n");
    texts::configure(home.path(), 2);
    // A program folder given with --home holds no language file: the installed English texts.
    EXPECT_EQ(texts::lookup("FrmLogin", "SP_OK.Caption", "确定(&O)"), "&OK");
    writeFile(home.filePath("Kelvork.en"), "[FrmLogin]\nSP_OK.Caption=&Enter\n");
    EXPECT_EQ(texts::lookup("FrmLogin", "SP_OK.Caption", "确定(&O)"), "&Enter");
    ASSERT_TRUE(QFile::remove(home.filePath("Kelvork.en")));
    EXPECT_EQ(texts::lookup("FrmLogin", "SP_OK.Caption", "确定(&O)"), "&OK");
}

TEST(LanguageFolders, ByDefaultTheInstallationsThenTheExecutablesFolder)
{
    texts::resetSharedLanguageFolders();
    const QStringList folders = texts::sharedLanguageFolders();
    texts::setSharedLanguageFolders({});
    ASSERT_EQ(folders.size(), 2);
    EXPECT_TRUE(folders[0].endsWith("/share/kelvork/languages/")) << folders[0].toStdString();
    EXPECT_EQ(folders[1], QCoreApplication::applicationDirPath() + "/");
}

} // namespace
