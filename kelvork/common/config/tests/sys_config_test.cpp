// Pendrix.dat: every default, the Language-dependent ClassShiftType, garbage lines, the program
// folder rule and the OPTIONS round trip.
#include "ini_file.h"
#include "install_layout.h"
#include "sys_config.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace kelvork::config;

namespace {

// Each case gets its own empty temporary folder; folder() adds the trailing '/' because
// configFilePath and defaultConnectionString join the folder directly to a file name.
struct ConfigFolder {
    QTemporaryDir dir;
    QString folder() const { return dir.path() + u'/'; }
    // Writes the text as raw bytes, so cases can use '\n' line ends and control bytes; a failed
    // ASSERT here ends only this helper, not the calling case.
    void write(const QByteArray& text) const
    {
        QFile f(configFilePath(folder()));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
};

} // namespace

TEST(SysConfig, MissingFileGivesEveryDefault)
{
    ConfigFolder c;
    const SysConfig s = readSysConfig(c.folder());
    EXPECT_EQ(s.loginType, "1");
    EXPECT_EQ(s.userMachine, 0);
    EXPECT_EQ(s.language, 1);
    EXPECT_EQ(s.classShiftType, 1);
    EXPECT_EQ(s.dbConnection, "Provider=SQLite;Data Source=" + c.folder() + "Rud2003.db");
    EXPECT_EQ(s.viewMenuConnDev, 1);
    // Reading must leave the folder untouched: a missing file yields defaults and no file appears.
    EXPECT_FALSE(QFile::exists(configFilePath(c.folder()))) << "reading must not create the file";

    // A fixed today makes the fallback visible: both missing dates become the date passed,
    // 2024-03-05.
    const TSelinfo sel = readSelinfo(c.folder(), QDate(2024, 3, 5));
    EXPECT_EQ(sel.dept, "");
    EXPECT_EQ(sel.userIndex, 0);
    EXPECT_EQ(sel.fromDate, QDate(2024, 3, 5));
    EXPECT_EQ(sel.endDate, QDate(2024, 3, 5));
}

TEST(SysConfig, ClassShiftTypeDefaultFollowsLanguage)
{
    struct Case {
        const char* file;
        int language;
        int classShiftType;
    };
    // Each row is a whole file with the expected language and classShiftType. ClassShiftType
    // defaults to 0 only when Language reads as 2. Language=5 falls back to 1, so its shift
    // default is 1. A non-number ClassShiftType counts as missing and takes the language-dependent
    // default.
    const Case cases[] = {
        {"[SYSCONTROL]\nLanguage=2\n", 2, 0}, // English: no floating periods
        {"[SYSCONTROL]\nLanguage=1\n", 1, 1},
        {"[SYSCONTROL]\nLanguage=3\n", 3, 1},
        {"[SYSCONTROL]\nLanguage=5\n", 1, 1},                     // unknown counts as 1
        {"[SYSCONTROL]\nLanguage=2\nClassShiftType=1\n", 2, 1},   // an explicit value wins
        {"[sysControl]\nlanguage=2\nCLASSSHIFTTYPE=abc\n", 2, 0}, // names ignore case; junk -> default
    };
    // A fresh ConfigFolder per row keeps one row's file from reaching the next.
    for (const Case& k : cases) {
        ConfigFolder c;
        c.write(k.file);
        const SysConfig s = readSysConfig(c.folder());
        EXPECT_EQ(s.language, k.language) << k.file;
        EXPECT_EQ(s.classShiftType, k.classShiftType) << k.file;
    }
}

TEST(SysConfig, EmptyConnectionTakesTheDefaultAndGarbageIsIgnored)
{
    ConfigFolder c;
    // The file mixes several non-key lines with duplicate keys and a second SYSCONTROL section.
    // The non-key lines are text without '=', a line starting with '=', an unclosed "[SYSCONTROL"
    // and control bytes. Only the first section's first value of each key counts, and an empty
    // DBConnection counts as missing.
    c.write("this is not an ini line\n=no key\n[SYSCONTROL\n[SYSCONTROL]\n\x01\x02 junk\n"
            "DBConnection=\nUserMachine=1\nLoginType=2\nViewMenuConnDev=0\n"
            "LoginType=3\n[SYSCONTROL]\nUserMachine=7\n");
    const SysConfig s = readSysConfig(c.folder());
    EXPECT_EQ(s.dbConnection, defaultConnectionString(c.folder()));
    EXPECT_EQ(s.userMachine, 1) << "the first matching key wins";
    EXPECT_EQ(s.loginType, "2");
    EXPECT_EQ(s.viewMenuConnDev, 0);
}

TEST(SysConfig, SelectionRoundTripKeepsOtherLines)
{
    ConfigFolder c;
    // A leading comment and a non-SQLite connection let the round trip show that writing OPTIONS
    // leaves both as they were.
    c.write("; site notes\n[SYSCONTROL]\nDBConnection=Provider=PostgreSQL;Host=db1\nLanguage=2\n");
    TSelinfo sel;
    // A department name with a percent sign, quotes and a backslash must read back character for
    // character.
    sel.dept = QStringLiteral("生产部 100% \"A\"\\B");
    sel.userIndex = 12;
    // January 31 to February 29 of a leap year passes days that exist only in some months through
    // the stored text form.
    sel.fromDate = QDate(2024, 1, 31);
    sel.endDate = QDate(2024, 2, 29);
    ASSERT_TRUE(writeSelinfo(c.folder(), sel));

    // A today of 2000-01-01 differs from both stored dates, so a match proves the dates were read
    // and not defaulted.
    const TSelinfo back = readSelinfo(c.folder(), QDate(2000, 1, 1));
    EXPECT_EQ(back.dept, sel.dept);
    EXPECT_EQ(back.userIndex, 12);
    EXPECT_EQ(back.fromDate, sel.fromDate);
    EXPECT_EQ(back.endDate, sel.endDate);
    const SysConfig s = readSysConfig(c.folder());
    EXPECT_EQ(s.dbConnection, "Provider=PostgreSQL;Host=db1");
    EXPECT_EQ(s.language, 2);
    // The raw value shows that a date is stored in kDateFormat, yyyy-MM-dd.
    EXPECT_EQ(kelvork::IniFile(configFilePath(c.folder())).value("OPTIONS", "Selected_FromDate"),
              "2024-01-31");

    // Writing the connection afterwards must keep the OPTIONS just written, so userIndex still
    // reads 12.
    ASSERT_TRUE(writeDbConnection(c.folder(), "Provider=SQLite;Data Source=/x/y.db"));
    EXPECT_EQ(readSysConfig(c.folder()).dbConnection, "Provider=SQLite;Data Source=/x/y.db");
    EXPECT_EQ(readSelinfo(c.folder()).userIndex, 12);
}

TEST(SysConfig, ProgramFolderRule)
{
    // A temporary folder is writable and is not an installation's bin/ folder, so it passes the
    // executable-folder rule.
    QTemporaryDir writable; // a build tree or a copied folder: the program keeps its files there
    const QString exe = writable.path();
    const QString user = "/home/u/.local/share/kelvork/";
    struct Case {
        QStringList arguments;
        QString envHome;
        QString executableFolder;
        QString expected;
    };
    // Rows follow the order of precedence. --home in either form beats the environment. The
    // environment beats the executable folder, even /usr/bin. With an empty environment the
    // writable executable folder is used, and a trailing --home without a value is ignored. An
    // unwritable executable folder yields the user folder unless --home is given. Each result ends
    // in exactly one '/'.
    const Case cases[] = {
        {{"kelvork", "--home", "/srv/att"}, "/env/home", exe, "/srv/att/"},
        {{"kelvork", "--home=/srv/att/"}, "/env/home", exe, "/srv/att/"},
        {{"kelvork"}, "/env/home", exe, "/env/home/"},
        {{"kelvork"}, "/env/home", "/usr/bin", "/env/home/"},
        {{"kelvork"}, "", exe, exe + "/"},
        {{"kelvork", "--home"}, "", exe, exe + "/"},
        // A folder the user cannot write (here one that does not exist): the user's data folder.
        {{"kelvork"}, "", "/nonexistent/prefix/bin", user},
        {{"kelvork", "--home", "/srv/att"}, "", "/nonexistent/prefix/bin", "/srv/att/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(resolveProgramFolder(c.arguments, c.envHome, c.executableFolder, user), c.expected)
            << c.arguments.join(' ').toStdString() << " env=" << c.envHome.toStdString()
            << " exe=" << c.executableFolder.toStdString();
}

TEST(SysConfig, AnInstalledProgramKeepsItsDataWithTheUserEvenWhenItsFolderIsWritable)
{
    // A prefix the current user can write (root writes /usr/bin too): bin/ beside share/kelvork/.
    QTemporaryDir prefix;
    // Before share/kelvork exists beside bin/, the writable bin/ is taken as a copied program's
    // own folder.
    ASSERT_TRUE(QDir(prefix.path()).mkpath("bin"));
    const QString bin = prefix.path() + "/bin";
    const QString user = prefix.path() + "/home/.local/share/kelvork/";
    EXPECT_EQ(resolveProgramFolder({"kelvork"}, "", bin, user), bin + "/");
    // Creating the installed data folder marks bin/ as an installation, so the same call now gives
    // the user folder, while --home still overrides it.
    ASSERT_TRUE(QDir(installedDataFolder(bin)).mkpath("."));
    // Shows installedDataFolder lies inside this temporary prefix, so mkpath created nothing
    // outside it.
    EXPECT_TRUE(installedDataFolder(bin).startsWith(prefix.path() + "/"));
    EXPECT_EQ(resolveProgramFolder({"kelvork"}, "", bin, user), user);
    EXPECT_EQ(resolveProgramFolder({"kelvork", "--home", prefix.path()}, "", bin, user), prefix.path() + "/");
}

TEST(SysConfig, AFolderWithoutWriteAccessIsNotTheProgramFolder)
{
    // Root can write into a folder even without the write bit, so the expectation would not hold.
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes every folder";
    QTemporaryDir prefix;
    const QString bin = prefix.path() + "/bin";
    ASSERT_TRUE(QDir().mkpath(bin));
    // Read and execute only, so the folder exists but its owner cannot write into it.
    ASSERT_TRUE(QFile::setPermissions(bin, QFile::ReadOwner | QFile::ExeOwner));
    EXPECT_EQ(resolveProgramFolder({"kelvork"}, "", bin, "/u/data/"), "/u/data/");
    // Gives write access back so the temporary folder can be removed afterwards.
    QFile::setPermissions(bin, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(SysConfig, UserDataFolderFollowsXdgDataHome)
{
    QTemporaryDir home;
    // The prior value is kept, null when unset, so the environment can be restored exactly,
    // including an unset variable.
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    // userDataFolder is XDG_DATA_HOME joined with "kelvork/", ending in '/'.
    EXPECT_EQ(userDataFolder(), home.path() + "/kelvork/");
    if (saved.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", saved);
}
