#pragma once
// Reading an employee import file of the type the operator chose (the type decides, not the
// file's name): the TAB-separated text file, or a worksheet laid out in columns A to N.

#include "import_rows.h"

#include <QString>

namespace kelvork::personnel {

enum class ImportFileType {
    Text, // TAB-separated number, name, department name
    Xls,  // Excel 97-2003 workbook
    Xlsx, // Office Open XML workbook
    Ods,  // OpenDocument spreadsheet
    Csv   // comma-separated values, laid out as a worksheet
};

// True for the types read as a worksheet (heading row, columns A to N).
inline bool isWorksheet(ImportFileType type) { return type != ImportFileType::Text; }

// The rows of the file at `path` read as `type`; a file that cannot be opened or read as that type
// gives an error and no rows.
ReadResult readImportFile(const QString& path, ImportFileType type);

} // namespace kelvork::personnel
