#include "xls_reader.h"

#include "cell_text.h"
#include "sheet_collector.h"

#include <QFile>
#include <QTemporaryFile>

#include <freexl.h>

#include <algorithm>

namespace kelvork::personnel {

namespace {

QString freexlError(int rc)
{
    return QStringLiteral("not a readable .xls workbook (libfreexl error %1)").arg(rc);
}

// Closes the workbook on every way out.
class XlsHandle {
public:
    ~XlsHandle()
    {
        if (handle)
            freexl_close(handle);
    }
    const void* handle = nullptr;
};

QString cellText(const FreeXL_CellValue& v)
{
    switch (v.type) {
    case FREEXL_CELL_INT:
        return QString::number(v.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return numberText(v.value.double_value);
    case FREEXL_CELL_DATETIME: {
        QString text = QString::fromUtf8(v.value.text_value);
        if (text.endsWith(QLatin1String(" 00:00:00")))
            text.chop(9);
        return text;
    }
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_TIME:
        return QString::fromUtf8(v.value.text_value);
    default:
        return QString();
    }
}

} // namespace

ReadResult readXls(const QString& path)
{
    if (!QFile::exists(path))
        return ReadResult::failure(QStringLiteral("%1: no such file").arg(path));
    XlsHandle xls;
    int rc = freexl_open(QFile::encodeName(path).constData(), &xls.handle);
    if (rc != FREEXL_OK)
        return ReadResult::failure(freexlError(rc));
    unsigned int info = 0;
    if (freexl_get_info(xls.handle, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK &&
        info == FREEXL_BIFF_OBFUSCATED)
        return ReadResult::failure(QStringLiteral("the workbook is protected by a password"));
    unsigned int sheets = 0;
    if (freexl_get_info(xls.handle, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK || sheets == 0)
        return ReadResult::failure(QStringLiteral("the workbook has no worksheet"));
    if ((rc = freexl_select_active_worksheet(xls.handle, 0)) != FREEXL_OK)
        return ReadResult::failure(freexlError(rc));
    unsigned int rows = 0;
    unsigned short columns = 0;
    if ((rc = freexl_worksheet_dimensions(xls.handle, &rows, &columns)) != FREEXL_OK)
        return ReadResult::failure(freexlError(rc));

    SheetCollector cells;
    const unsigned int lastRow = std::min<unsigned int>(rows, kLastSheetRow + 1);
    const unsigned short lastColumn = std::min<unsigned short>(columns, kSheetColumns);
    for (unsigned int r = 0; r < lastRow; ++r) {
        for (unsigned short c = 0; c < lastColumn; ++c) {
            FreeXL_CellValue value;
            if ((rc = freexl_get_cell_value(xls.handle, r, c, &value)) != FREEXL_OK)
                return ReadResult::failure(freexlError(rc));
            cells.set(int(r) + 1, c, cellText(value));
        }
    }
    return cells.finish();
}

ReadResult readXlsBytes(const QByteArray& bytes)
{
    QTemporaryFile scratch;
    if (!scratch.open() || scratch.write(bytes) != bytes.size() || !scratch.flush())
        return ReadResult::failure(scratch.errorString());
    return readXls(scratch.fileName());
}

} // namespace kelvork::personnel
