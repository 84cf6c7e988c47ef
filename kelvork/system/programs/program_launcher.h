#pragma once
// Starting an external program: the path as the program, no arguments, not waited for.

#include <QString>

class QWidget;

namespace kelvork::programs {

enum class StartResult { Started, FileMissing, Failed };

// Starts `path` detached, from the program folder. A path with blanks is one program, never split.
StartResult startProgram(const QString& path);

// Starts `path` and tells the operator when it could not: NoFileHint for a missing file,
// RunFileFail for any other failure.
void startProgramOrSay(QWidget* parent, const QString& path);

// The terminal program L4 starts: `termdesk` in the program folder, else the one installed beside
// this program (`executableFolder`, with a trailing '/').
QString terminalProgramPath(const QString& programFolder, const QString& executableFolder);

} // namespace kelvork::programs
