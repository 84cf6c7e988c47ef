#pragma once
// The first worksheet of an Excel 97-2003 workbook (.xls), read with libfreexl. Cells come as the
// spreadsheet shows them: numbers without a trailing ".0", dates as yyyy-mm-dd.

#include "import_rows.h"

#include <QByteArray>
#include <QString>

namespace kelvork::personnel {

// The data rows (see SheetCollector) of the first worksheet of the workbook at `path`. A file that
// is no such workbook (damaged, password-protected, another format) gives an error and no rows.
ReadResult readXls(const QString& path);

// The same for a workbook held in memory (written to a scratch file first: the library reads
// files only).
ReadResult readXlsBytes(const QByteArray& bytes);

} // namespace kelvork::personnel
