/*
 * Splits the decoded text into fields one character at a time, tracking whether it is inside a
 * quoted field, and hands each finished field to a SheetCollector by record and column. The
 * collector decides which rows count and builds the result. Reading stops early once the collector
 * wants no further record, and a quote still open at the end fails the whole read.
 */
#include "csv_reader.h"

#include "sheet_collector.h"
#include "text_decoding.h"

namespace kelvork::personnel {

ReadResult readCsv(const QByteArray& bytes)
{
    const QString text = decodeImportText(bytes);
    SheetCollector cells;
    int record = 1;
    int column = 0;
    QString field;
    bool quoted = false;    // inside a quoted field
    int quoteStartLine = 1; // where an open quote began, for the error
    int line = 1;
    // Stores the field at the current record and column, then moves to the next column. It runs on
    // each comma, at each record end, and once after the last character.
    auto endField = [&] {
        cells.set(record, column, field);
        field.clear();
        ++column;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == QLatin1Char('"')) {
                // A doubled quote inside quotes is one literal quote, so in "say ""hi""" each pair
                // adds one quote and skips its second half.
                if (i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                    field += QLatin1Char('"');
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                // A line break inside quotes stays in the field but still counts as a line, so a
                // later quoteStartLine names the right line.
                if (c == QLatin1Char('\n'))
                    ++line;
                field += c;
            }
            continue;
        }
        // A quote opens a quoted field only as the field's first character. Text after the closing
        // quote is appended as unquoted text.
        if (c == QLatin1Char('"') && field.isEmpty()) {
            quoted = true;
            quoteStartLine = line;
        } else if (c == QLatin1Char(',')) {
            endField();
        } else if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            // CRLF counts as one record end, and a lone CR ends a record too.
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
            endField();
            ++record;
            ++line;
            column = 0;
            if (!SheetCollector::wantsRow(record))
                return cells.finish();
        } else {
            field += c; // a quote inside an unquoted field is kept as it is
        }
    }
    if (quoted)
        return ReadResult::failure(
            QStringLiteral("line %1: a quoted field is not closed").arg(quoteStartLine));
    // A last record without a line break is still stored. An empty last line (no field text,
    // column 0) adds no row.
    if (!field.isEmpty() || column > 0)
        endField();
    return cells.finish();
}

} // namespace kelvork::personnel
