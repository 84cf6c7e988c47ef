#pragma once
// Where a program's language files are found. A site edits its own copies in the program folder,
// so those win; then come the files the installation ships (share/kelvork/languages/), then the
// ones beside the executable (a build tree, or a program folder copied whole).
//
//   const QString path = texts::findLanguageFile("Termdesk", language, programFolder);

#include <QString>
#include <QStringList>

namespace kelvork::texts {

// The file name of a program's language file: `baseName` + the language's extension
// ("Kelvork", 2 -> "Kelvork.en"; see languageExtension()).
QString languageFileName(const QString& baseName, int language);

// The first existing file of that name in `programFolder`, then in each of sharedLanguageFolders().
// When none exists, the program folder's path: a file put there later is read at once.
QString findLanguageFile(const QString& baseName, int language, const QString& programFolder);

// The folders searched after the program folder, each with a trailing '/': by default the
// installation's languages folder and the executable's folder (when a Qt application exists).
QStringList sharedLanguageFolders();
// Replaces the default list; tests use it so that only their own folders count. An empty list
// leaves the program folder alone.
void setSharedLanguageFolders(const QStringList& folders);
// Goes back to the default list.
void resetSharedLanguageFolders();

} // namespace kelvork::texts
