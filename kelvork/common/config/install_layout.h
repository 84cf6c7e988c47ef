#pragma once
// Where an installed program finds its shared files and keeps a user's data. An installation puts
// the programs in bin/ and their shared files (language files) in share/kelvork/ beside it; the
// relative path between the two is fixed at build time, so an installation can be moved whole.

#include <QString>

namespace kelvork::config {

// The installation's data folder for a program in `executableFolder`, with a trailing '/'
// (share/kelvork/ beside the bin/ folder), whether or not it exists.
QString installedDataFolder(const QString& executableFolder);

// Whether `executableFolder` is the bin/ folder of an installation: its data folder exists.
bool isInstalledProgramFolder(const QString& executableFolder);

// The user's own data folder, with a trailing '/': $XDG_DATA_HOME/kelvork/, by default
// ~/.local/share/kelvork/. Kelvork and Termdesk share it, as they share one program folder.
QString userDataFolder();

} // namespace kelvork::config
