/*
 * Starts registered external programs without waiting for them, and reports failures to the
 * operator with language-file texts. startProgram tells a missing file apart from a failed start,
 * so startProgramOrSay can choose the right warning. terminalProgramPath picks the termdesk
 * executable and prefers the program folder.
 */
#include "program_launcher.h"

#include "message_box.h"
#include "sys_config.h"
#include "texts.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace kelvork::programs {

StartResult startProgram(const QString& path)
{
    // Checked first, so a missing file or a directory is reported as FileMissing, not as a failed
    // start.
    if (!QFileInfo(path).isFile())
        return StartResult::FileMissing;
    QProcess process;
    // setProgram with no argument list takes the path whole, so blanks in it never split it into
    // arguments.
    process.setProgram(path);
    process.setWorkingDirectory(config::programFolder());
    return process.startDetached() ? StartResult::Started : StartResult::Failed;
}

void startProgramOrSay(QWidget* parent, const QString& path)
{
    // The warnings show the path with native separators, for example backslashes on Windows.
    const QString shown = QDir::toNativeSeparators(path);
    switch (startProgram(path)) {
    case StartResult::Started:
        break;
    case StartResult::FileMissing:
        // The %s in the text is replaced with the shown path.
        ui::showWarning(parent, texts::resource("NoFileHint", "找不到指定的文件：%s ！").replace(QStringLiteral("%s"), shown));
        break;
    case StartResult::Failed:
        ui::showWarning(parent, texts::resource("RunFileFail", "%s 运行出错！").replace(QStringLiteral("%s"), shown));
        break;
    }
}

QString terminalProgramPath(const QString& programFolder, const QString& executableFolder)
{
    const QString inFolder = programFolder + QStringLiteral("termdesk");
    if (QFileInfo(inFolder).isFile())
        return inFolder;
    const QString beside = executableFolder + QStringLiteral("termdesk");
    // When neither file exists, the program-folder path is returned, so a later failure names that
    // path.
    return QFileInfo(beside).isFile() ? beside : inFolder;
}

} // namespace kelvork::programs
