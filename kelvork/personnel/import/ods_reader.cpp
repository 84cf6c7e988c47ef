/*
 * Opens the zip, streams content.xml and reads only the first table, turning each cell into its
 * shown text and passing it to a SheetCollector. Row and column repeats are applied by writing the
 * same text to each position they cover, but only within the wanted columns and rows, so a huge
 * repeat costs little. Reading stops when the first table closes or once the collector wants no
 * further row. An XML error fails the whole file.
 */
#include "ods_reader.h"

#include "cell_text.h"
#include "sheet_collector.h"
#include "zip_archive.h"

#include <QXmlStreamReader>

#include <algorithm>

namespace kelvork::personnel {

namespace {

// Elements are matched by namespace URI, so the prefixes a file uses do not matter.
const QString kTableNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
const QString kOfficeNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
const QString kTextNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");

// A repeat count: at least 1; huge counts (trailing empty rows often repeat a million times) are
// kept as they are and only ever compared, never expanded.
qint64 repeatCount(const QXmlStreamAttributes& a, QLatin1String name)
{
    bool ok = false;
    const qint64 n = a.value(kTableNs, name).toLongLong(&ok);
    // A count that is missing, malformed, zero or negative becomes 1.
    return ok && n > 0 ? n : 1;
}

// The text of a <text:p> or of an element inside one; leaves the reader on its end.
void readParagraph(QXmlStreamReader& xml, QString& out)
{
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isCharacters()) {
            out += xml.text();
        } else if (xml.isStartElement()) {
            // text:s stands for c spaces. The count is capped at 1000, so one attribute cannot
            // make a huge string.
            if (xml.name() == QLatin1String("s")) {
                bool ok = false;
                const int n = xml.attributes().value(kTextNs, QLatin1String("c")).toInt(&ok);
                out += QString(ok && n > 0 ? std::min(n, 1000) : 1, QLatin1Char(' '));
                xml.skipCurrentElement();
            } else if (xml.name() == QLatin1String("tab")) {
                out += QLatin1Char('\t');
                xml.skipCurrentElement();
            } else if (xml.name() == QLatin1String("line-break")) {
                out += QLatin1Char('\n');
                xml.skipCurrentElement();
            } else if (xml.name() == QLatin1String("annotation")) {
                xml.skipCurrentElement();
            } else {
                // Other elements are read by recursion, which returns at their own end element, so
                // nested text is kept in order.
                readParagraph(xml, out); // spans, links: their text shows
            }
        } else if (xml.isEndElement()) {
            // This end element is always the paragraph's own, because nested ones are consumed by
            // their recursive call.
            return;
        }
    }
}

// Turns "2004-01-31" or "2004-01-31T00:00:00" into "2004-01-31", and "2004-01-31T09:05:00.5" into
// "2004-01-31 09:05:00". At most eight characters after the T are kept.
QString dateValueText(QStringView value)
{
    if (value.size() <= 10 || value.sliced(10) == QLatin1String("T00:00:00"))
        return value.left(10).toString();
    return value.left(10).toString() + QLatin1Char(' ') +
        value.sliced(11, std::min<qsizetype>(8, value.size() - 11)).toString();
}

// The shown text of a table cell, positioned on its start; leaves the reader on its end.
QString readCell(QXmlStreamReader& xml)
{
    // The attributes are copied before the children are read, because reading moves past the start
    // element.
    const QXmlStreamAttributes a = xml.attributes();
    const QStringView type = a.value(kOfficeNs, QLatin1String("value-type"));
    QString paragraphs;
    bool firstParagraph = true;
    // readNextStartElement returns false at the cell's end element and leaves the reader there.
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("p") && xml.namespaceUri() == kTextNs) {
            // Several paragraphs of one cell are joined with line breaks.
            if (!firstParagraph)
                paragraphs += QLatin1Char('\n');
            firstParagraph = false;
            readParagraph(xml, paragraphs);
        } else {
            xml.skipCurrentElement(); // comments, drawings
        }
    }
    if (type == QLatin1String("float")) {
        bool ok = false;
        const double v = a.value(kOfficeNs, QLatin1String("value")).toDouble(&ok);
        // A float whose value attribute does not parse falls back to the displayed text.
        return ok ? numberText(v) : paragraphs;
    }
    if (type == QLatin1String("date"))
        return dateValueText(a.value(kOfficeNs, QLatin1String("date-value")));
    if (type == QLatin1String("boolean")) {
        const QStringView v = a.value(kOfficeNs, QLatin1String("boolean-value"));
        return v == QLatin1String("true") || v == QLatin1String("1") ? QStringLiteral("TRUE")
                                                                     : QStringLiteral("FALSE");
    }
    return paragraphs; // texts, and percentages, currencies and times as formatted
}

} // namespace

ReadResult readOds(const QByteArray& bytes)
{
    ZipArchive zip(bytes);
    if (!zip.isOpen())
        return ReadResult::failure(QStringLiteral("not a spreadsheet: ") + zip.error());
    const std::optional<QByteArray> content = zip.read(QStringLiteral("content.xml"));
    if (!content)
        return ReadResult::failure(zip.error());

    SheetCollector cells;
    QXmlStreamReader xml(*content);
    // A nested table inside a cell raises the depth to 2, so the depth-1 checks below ignore its
    // rows and cells.
    int tableDepth = 0; // inside the first table (nested tables of a cell do not count)
    bool tableSeen = false;
    qint64 row = 0; // rows before the current one
    qint64 column = 0;
    QStringList rowCells;
    qint64 rowRepeat = 1;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.namespaceUri() == kTableNs) {
            if (xml.name() == QLatin1String("table")) {
                if (tableSeen && tableDepth == 0)
                    break; // the first table is done
                tableSeen = true;
                ++tableDepth;
            } else if (tableDepth == 1 && xml.name() == QLatin1String("table-row")) {
                rowRepeat = repeatCount(xml.attributes(), QLatin1String("number-rows-repeated"));
                rowCells.clear();
                column = 0;
            } else if (tableDepth == 1 &&
                       (xml.name() == QLatin1String("table-cell") ||
                        xml.name() == QLatin1String("covered-table-cell"))) {
                const qint64 repeat = repeatCount(xml.attributes(), QLatin1String("number-columns-repeated"));
                const QString text = readCell(xml);
                // Cells beyond column N are not stored, but column still moves on by the full
                // repeat: a repeat of 3 at column 12 fills columns 12 and 13 and leaves column at
                // 15.
                for (qint64 c = column; c < std::min<qint64>(column + repeat, kSheetColumns); ++c) {
                    while (rowCells.size() <= c)
                        rowCells.append(QString());
                    rowCells[c] = text;
                }
                // Column is held at most 2^20, so it stays small however many repeats follow.
                column = std::min<qint64>(column + repeat, 1 << 20);
            }
        } else if (xml.isEndElement() && xml.namespaceUri() == kTableNs) {
            if (xml.name() == QLatin1String("table")) {
                --tableDepth;
                if (tableDepth == 0)
                    break;
            } else if (tableDepth == 1 && xml.name() == QLatin1String("table-row")) {
                // Rows are numbered from 1, as rows already read plus one. A row repeated a
                // million times writes only the rows the collector wants and stops at the first
                // one it refuses.
                for (qint64 r = row + 1; r <= row + rowRepeat && SheetCollector::wantsRow(int(r)); ++r)
                    for (int c = 0; c < rowCells.size(); ++c)
                        cells.set(int(r), c, rowCells[c]);
                // row moves on by the full repeat, even for rows that were not written.
                row += rowRepeat;
                // Asks about the next row number, capped at kLastSheetRow + 2 so the int
                // conversion stays in range. Once the collector no longer wants it, the rest of
                // the file is skipped.
                if (!SheetCollector::wantsRow(int(std::min<qint64>(row + 1, kLastSheetRow + 2))))
                    break; // nothing further is read
            }
        }
    }
    // A parse error fails the file and reports the line the parser reached. Breaking out early
    // leaves no error, so the rows already collected are kept.
    if (xml.hasError())
        return ReadResult::failure(
            QStringLiteral("content.xml, line %1: %2").arg(xml.lineNumber()).arg(xml.errorString()));
    return cells.finish();
}

} // namespace kelvork::personnel
