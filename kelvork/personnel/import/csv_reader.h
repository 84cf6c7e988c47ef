#pragma once
// Comma-separated values (.csv) after RFC 4180, laid out as a worksheet: record 1 is the heading,
// the columns are A to N. Fields may be quoted ("a, b", "say ""hi"""), and a quoted field may span
// lines. Records end with CRLF or LF. UTF-8 with or without its byte-order mark (else GB18030).

#include "import_rows.h"

#include <QByteArray>

namespace kelvork::personnel {

// The data rows (see SheetCollector) of the records in `bytes`; a row's number is its record's
// number. A quoted field that is never closed makes the file unreadable (an error, no rows).
ReadResult readCsv(const QByteArray& bytes);

} // namespace kelvork::personnel
