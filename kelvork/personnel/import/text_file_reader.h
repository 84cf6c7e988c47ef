#pragma once
// The TAB-separated employee text file: one employee per line, read up to the first empty line.
//
// Fields of a line: the number before the first TAB, the name between the first and the second
// TAB, the department name after the second. With a single TAB the name is empty and the
// department name is all that follows the TAB; a line without TAB has no number (cells empty).
// Lines lose a trailing CR, so files written on Windows read the same.

#include "import_rows.h"

#include <QByteArray>
#include <QString>

namespace kelvork::personnel {

// The lines of `bytes` (any code page decodeImportText knows), each split into its three fields
// in `cells` and kept whole in `text`.
ReadResult readEmployeeText(const QByteArray& bytes);

// The same for a file; a file that cannot be opened or read gives the system's reason.
ReadResult readEmployeeTextFile(const QString& path);

} // namespace kelvork::personnel
