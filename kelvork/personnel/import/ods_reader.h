#pragma once
// The first table of an OpenDocument spreadsheet (.ods): content.xml of the zip, read with libzip
// and Qt's stream reader. Cells come as the spreadsheet shows them: texts as their paragraphs,
// numbers without a trailing ".0", dates as yyyy-mm-dd.

#include "import_rows.h"

#include <QByteArray>

namespace kelvork::personnel {

// The data rows (see SheetCollector) of the first table of the document in `bytes`. A file that is
// no such document (damaged, encrypted, another format) gives an error and no rows.
ReadResult readOds(const QByteArray& bytes);

} // namespace kelvork::personnel
