#pragma once
// The first worksheet of an Office Open XML workbook (.xlsx): a zip of XML parts read with
// libzip and Qt's stream reader. Cells come as the spreadsheet shows them: shared and inline
// texts as they are, numbers without a trailing ".0", numbers with a date format as yyyy-mm-dd.

#include "import_rows.h"

#include <QByteArray>

namespace kelvork::personnel {

// The data rows (see SheetCollector) of the first worksheet of the workbook in `bytes`. A file that
// is no such workbook (damaged, encrypted, another format) gives an error and no rows.
ReadResult readXlsx(const QByteArray& bytes);

} // namespace kelvork::personnel
