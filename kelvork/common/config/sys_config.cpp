/*
 * Decides which folder the program works in, and reads and writes its settings file there through
 * IniFile. resolveProgramFolder picks the folder from the command line, an environment value, the
 * executable's folder or the user data folder, in that order. setProgramFolder stores the choice
 * in g_programFolder for programFolder to return. The readers turn text values into typed fields
 * with defaults, and the writers reread the file before writing so that other lines survive.
 */
#include "sys_config.h"

#include "ini_file.h"
#include "install_layout.h"

#include <QDir>
#include <QFileInfo>

namespace kelvork::config {
namespace {

const QString kSys = QStringLiteral("SYSCONTROL");
const QString kOptions = QStringLiteral("OPTIONS");

QString withTrailingSlash(QString folder)
{
    // cleanPath drops a trailing slash except at the root, so one is added back. A relative folder
    // is made absolute against the current directory.
    folder = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

// An integer value the way the program always read them: a missing, empty or non-numeric value
// gives the default.
int readInt(const IniFile& ini, const QString& section, const QString& key, int defaultValue)
{
    bool ok = false;
    // Surrounding blanks are allowed: " 12 " gives 12, while "12a" or an empty value gives the
    // default.
    const int v = ini.value(section, key).trimmed().toInt(&ok);
    return ok ? v : defaultValue;
}

QDate readDate(const IniFile& ini, const QString& key, const QDate& defaultValue)
{
    const QDate d = QDate::fromString(ini.value(kOptions, key).trimmed(), QString::fromLatin1(kDateFormat));
    return d.isValid() ? d : defaultValue;
}

QString g_programFolder;

} // namespace

QString resolveProgramFolder(const QStringList& arguments, const QString& envHome,
                             const QString& executableFolder, const QString& userDataFolder)
{
    // Starts at 1 to skip the program name. The first usable --home wins, and a --home followed by
    // an empty argument is passed over.
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == QLatin1String("--home") && i + 1 < arguments.size() && !arguments[i + 1].isEmpty())
            return withTrailingSlash(arguments[i + 1]);
        // The size check above 7 rejects a bare "--home=" with nothing after it.
        if (a.startsWith(QLatin1String("--home=")) && a.size() > 7)
            return withTrailingSlash(a.mid(7));
    }
    if (!envHome.isEmpty())
        return withTrailingSlash(envHome);
    // The executable's own folder is used only when it is writable and is not an installation's
    // bin folder.
    if (QFileInfo(executableFolder).isWritable() && !isInstalledProgramFolder(executableFolder))
        return withTrailingSlash(executableFolder);
    return withTrailingSlash(userDataFolder);
}

QString resolveProgramFolder(const QStringList& arguments, const QString& envHome,
                             const QString& executableFolder)
{
    return resolveProgramFolder(arguments, envHome, executableFolder, userDataFolder());
}

const QString& programFolder() { return g_programFolder; }

void setProgramFolder(const QString& folder)
{
    // Unlike resolveProgramFolder, this only appends the slash; it does not clean the path or make
    // it absolute.
    g_programFolder = folder.endsWith(u'/') ? folder : folder + u'/';
}

// folder must end with '/', as programFolder's value does, because the name is joined without a
// separator.
QString configFilePath(const QString& folder) { return folder + QStringLiteral("Pendrix.dat"); }

QString defaultConnectionString(const QString& folder)
{
    return QStringLiteral("Provider=SQLite;Data Source=") + folder + QStringLiteral("Rud2003.db");
}

SysConfig readSysConfig(const QString& folder)
{
    const IniFile ini(configFilePath(folder));
    SysConfig c;
    c.loginType = ini.value(kSys, QStringLiteral("LoginType"), QStringLiteral("1"));
    c.userMachine = readInt(ini, kSys, QStringLiteral("UserMachine"), 0);
    const int language = readInt(ini, kSys, QStringLiteral("Language"), 1);
    // Out-of-range values fall back to 1, so a stored 5 reads as 1.
    c.language = (language >= 1 && language <= 3) ? language : 1;
    // The default uses the clamped language, so language 2 gives 0 and any other language gives 1.
    c.classShiftType = readInt(ini, kSys, QStringLiteral("ClassShiftType"), c.language == 2 ? 0 : 1);
    // A blank value, like a missing one, gives the built default connection string.
    c.dbConnection = ini.value(kSys, QStringLiteral("DBConnection")).trimmed();
    if (c.dbConnection.isEmpty())
        c.dbConnection = defaultConnectionString(folder);
    c.viewMenuConnDev = readInt(ini, kSys, QStringLiteral("ViewMenuConnDev"), 1);
    return c;
}

bool writeDbConnection(const QString& folder, const QString& connection, QString* error)
{
    return IniFile::writeString(configFilePath(folder), kSys, QStringLiteral("DBConnection"), connection,
                                error);
}

TSelinfo readSelinfo(const QString& folder, const QDate& today)
{
    const IniFile ini(configFilePath(folder));
    TSelinfo s;
    s.dept = ini.value(kOptions, QStringLiteral("Selected_Dept"));
    s.userIndex = readInt(ini, kOptions, QStringLiteral("Selected_User"), 0);
    s.fromDate = readDate(ini, QStringLiteral("Selected_FromDate"), today);
    s.endDate = readDate(ini, QStringLiteral("Selected_EndDate"), today);
    return s;
}

bool writeSelinfo(const QString& folder, const TSelinfo& s, QString* error)
{
    // The file is read first, so setValue changes only these four keys and save keeps every other
    // line.
    IniFile ini(configFilePath(folder));
    const QString fmt = QString::fromLatin1(kDateFormat);
    ini.setValue(kOptions, QStringLiteral("Selected_Dept"), s.dept);
    ini.setValue(kOptions, QStringLiteral("Selected_User"), QString::number(s.userIndex));
    ini.setValue(kOptions, QStringLiteral("Selected_FromDate"), s.fromDate.toString(fmt));
    ini.setValue(kOptions, QStringLiteral("Selected_EndDate"), s.endDate.toString(fmt));
    return ini.save(error);
}

TSelinfo& selinfo()
{
    // One shared instance, created on the first call and returned by reference, so a change made
    // through it is seen by every caller.
    static TSelinfo s;
    return s;
}

} // namespace kelvork::config

namespace kelvork {

TFontSet& fontSet()
{
    static TFontSet f;
    return f;
}

} // namespace kelvork
