/*
 * Finds a language file by trying the program folder first, then each shared folder, and falls
 * back to the program-folder path when none holds the file. The shared list is the one set by
 * setSharedLanguageFolders or, while none is set, the installation's languages folder and the
 * executable's folder.
 */
#include "language_files.h"

#include "install_layout.h"
#include "texts.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <optional>

namespace kelvork::texts {

namespace {

// nullopt means the default list; an explicitly set empty list means no shared folders.
std::optional<QStringList>& chosenFolders()
{
    static std::optional<QStringList> folders;
    return folders;
}

QString withSlash(QString folder)
{
    // An empty folder stays empty, so an empty program folder yields a bare file name.
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

} // namespace

QString languageFileName(const QString& baseName, int language)
{
    return baseName + languageExtension(language);
}

QStringList sharedLanguageFolders()
{
    if (chosenFolders())
        return *chosenFolders();
    if (!QCoreApplication::instance())
        return {};
    const QString executableFolder = withSlash(QCoreApplication::applicationDirPath());
    return {config::installedDataFolder(executableFolder) + QStringLiteral("languages/"), executableFolder};
}

void setSharedLanguageFolders(const QStringList& folders)
{
    QStringList list;
    for (const QString& folder : folders)
        list.append(withSlash(folder));
    chosenFolders() = list;
}

void resetSharedLanguageFolders() { chosenFolders().reset(); }

QString findLanguageFile(const QString& baseName, int language, const QString& programFolder)
{
    const QString name = languageFileName(baseName, language);
    const QString own = withSlash(programFolder) + name;
    if (QFileInfo(own).isFile())
        return own;
    for (const QString& folder : sharedLanguageFolders()) {
        const QString path = folder + name;
        if (QFileInfo(path).isFile())
            return path;
    }
    return own;
}

} // namespace kelvork::texts
