/*
 * Picks the reader by the type the caller passes. The text and xls readers take the path
 * themselves; the other types get the whole file read into memory first, and an open or read error
 * is returned as a failure with no rows.
 */
#include "import_file.h"

#include "csv_reader.h"
#include "ods_reader.h"
#include "text_file_reader.h"
#include "xls_reader.h"
#include "xlsx_reader.h"

#include <QFile>

namespace kelvork::personnel {

ReadResult readImportFile(const QString& path, ImportFileType type)
{
    if (type == ImportFileType::Text)
        return readEmployeeTextFile(path);
    if (type == ImportFileType::Xls)
        return readXls(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ReadResult::failure(file.errorString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return ReadResult::failure(file.errorString());
    switch (type) {
    case ImportFileType::Xlsx:
        return readXlsx(bytes);
    case ImportFileType::Ods:
        return readOds(bytes);
    // Csv, and any type not handled above, goes to the CSV reader.
    default:
        return readCsv(bytes);
    }
}

} // namespace kelvork::personnel
