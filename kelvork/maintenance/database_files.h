#pragma once
// The operations on the database file itself: compaction, backup and initialisation. Other
// programs hold the same SQLite file open and append punches while these run, and any step may be
// interrupted by a crash; so the file is never deleted, replaced or copied raw:
// - compaction rewrites it in place (VACUUM: one transaction that the other programs wait for);
// - a backup is a consistent copy of the open database (VACUUM INTO) written to a scratch file
//   beside the target and renamed over it when complete;
// - initialisation replaces the content, not the file: one transaction empties every table and
//   refills it from the attached pristine file, so a crash leaves the old content or the pristine
//   content, never a mixture.

#include "database.h"

#include <QString>

namespace kelvork::maintenance {

// Compacts the open SQLite database in place. Fails (nothing changed) on a server connection or
// when the database stays busy beyond the wait.
DbStatus compactInPlace(Database& db);

// The file name a backup is written to: `chosen` with the extension ".db" forced.
QString backupFileName(const QString& chosen);

// Writes a consistent copy of the open SQLite database to `target`, replacing it only when the
// copy is complete.
DbStatus backUpTo(Database& db, const QString& target);

// Replaces the whole content of the open SQLite database by that of the pristine database file
// `pristinePath` (tables the pristine file lacks are left empty; counters restart as there).
DbStatus restorePristineContent(Database& db, const QString& pristinePath);

// Deletes `folder` and everything in it. A symbolic link inside (or the folder itself, when it is
// one) is removed as a link: nothing outside the folder is ever deleted. False with `error` set when
// something could not be removed; a missing folder is no error.
bool removeFolder(const QString& folder, QString* error = nullptr);

} // namespace kelvork::maintenance
