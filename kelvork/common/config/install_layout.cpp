#include "install_layout.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#ifndef KELVORK_DATA_FROM_BIN
#error "KELVORK_DATA_FROM_BIN: the data folder relative to the bin folder, set by CMake"
#endif

namespace kelvork::config {

QString installedDataFolder(const QString& executableFolder)
{
    return QDir::cleanPath(QDir(executableFolder).filePath(QStringLiteral(KELVORK_DATA_FROM_BIN))) +
        QLatin1Char('/');
}

bool isInstalledProgramFolder(const QString& executableFolder)
{
    return QFileInfo(installedDataFolder(executableFolder)).isDir();
}

QString userDataFolder()
{
    // The generic location honours XDG_DATA_HOME; the application's own location would differ
    // between kelvork and termdesk, which must share one folder.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
        QStringLiteral("/kelvork/");
}

} // namespace kelvork::config
