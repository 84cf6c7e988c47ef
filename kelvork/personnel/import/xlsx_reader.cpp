/*
 * Reads the cells of the first worksheet of an .xlsx workbook held in memory. readXlsx opens the
 * zip, and locateParts follows the package and workbook relationships to the sheet, shared-strings
 * and styles parts and to the 1904 date flag. readSharedStrings and readStyles then load the
 * string table and, for each cell style, whether its numbers show as dates or times. The sheet's
 * rows and cells are streamed, each turned into its shown text by readCell and handed to a
 * SheetCollector. The first error found ends the read with a failure and no rows.
 */
#include "xlsx_reader.h"

#include "cell_text.h"
#include "sheet_collector.h"
#include "sheet_xml.h"
#include "zip_archive.h"

#include <QHash>
#include <QXmlStreamReader>

#include <optional>
#include <vector>

namespace kelvork::personnel {

namespace {

// The namespace of the r:id attribute on <sheet>; it is looked up by namespace, so any prefix the
// file uses works.
const QString kRelationshipsNs =
    QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");

struct Relationship {
    QString type; // the last part of the type URI: officeDocument, worksheet, sharedStrings, styles
    QString target;
};

QString xmlError(const QString& part, const QXmlStreamReader& xml)
{
    // Names the part and the reader's line, so a damaged workbook's message points to where
    // parsing stopped.
    return QStringLiteral("%1, line %2: %3").arg(part).arg(xml.lineNumber()).arg(xml.errorString());
}

// The relationships of a .rels part by Id; nullopt with `error` for a damaged part. A missing part
// has no relationships.
std::optional<QHash<QString, Relationship>> readRelationships(ZipArchive& zip, const QString& part,
                                                              QString& error)
{
    QHash<QString, Relationship> out;
    if (!zip.contains(part))
        return out;
    const std::optional<QByteArray> bytes = zip.read(part);
    if (!bytes) {
        error = zip.error();
        return std::nullopt;
    }
    QXmlStreamReader xml(*bytes);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("Relationship")) {
            const QXmlStreamAttributes a = xml.attributes();
            const QString type = a.value(QLatin1String("Type")).toString();
            // Type keeps only what follows its last '/', so ".../relationships/worksheet" gives
            // "worksheet". A duplicate Id replaces the earlier entry.
            out.insert(a.value(QLatin1String("Id")).toString(),
                       {type.mid(type.lastIndexOf(QLatin1Char('/')) + 1),
                        a.value(QLatin1String("Target")).toString()});
        }
    }
    if (xml.hasError()) {
        error = xmlError(part, xml);
        return std::nullopt;
    }
    return out;
}

// The .rels part that belongs to `part`: "xl/workbook.xml" has "xl/_rels/workbook.xml.rels".
QString relsPathOf(const QString& part)
{
    // With no slash, lastIndexOf gives -1 and left(0) is empty, so "workbook.xml" gives
    // "_rels/workbook.xml.rels".
    const qsizetype slash = part.lastIndexOf(QLatin1Char('/'));
    return part.left(slash + 1) + QStringLiteral("_rels/") + part.mid(slash + 1) + QStringLiteral(".rels");
}

QString targetOfType(const QHash<QString, Relationship>& rels, const QString& fromPart, QLatin1String type,
                     const QString& fallback)
{
    // resolvePartPath turns the target, relative to fromPart, into a member name. If several
    // relationships have the type, QHash's iteration order decides which one is taken.
    for (const Relationship& r : rels)
        if (r.type == type)
            return resolvePartPath(fromPart, r.target);
    return fallback;
}

// Number formats that show dates or times: the built-in ones by number, custom ones by their code.
std::optional<SerialKind> builtinDateKind(int id)
{
    // The ranges map a built-in format id to a kind: id 14 gives Date, 22 DateTime and 20 Time,
    // while 0 gives nullopt, so such a number stays a plain number.
    if ((id >= 14 && id <= 17) || (id >= 27 && id <= 36) || (id >= 50 && id <= 58))
        return SerialKind::Date;
    if (id == 22)
        return SerialKind::DateTime;
    if ((id >= 18 && id <= 21) || (id >= 45 && id <= 47))
        return SerialKind::Time;
    return std::nullopt;
}

std::optional<SerialKind> customDateKind(const QString& code)
{
    // Quoted texts, bracketed colours and conditions, and escaped characters are no date parts.
    QString plain;
    // Text between double quotes is skipped, and each quote toggles the state.
    bool quoted = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
        } else if (quoted) {
            continue;
        } else if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*')) {
            // The marker and the character after it are both skipped, so "\d" or "_)" adds nothing
            // to plain.
            ++i;
        } else if (c == QLatin1Char('[')) {
            // "[Red]0" leaves only "0". A '[' with no closing ']' ends the scan, so the rest
            // counts for nothing.
            const qsizetype close = code.indexOf(QLatin1Char(']'), i);
            if (close < 0)
                break;
            i = close;
        } else if (c == QLatin1Char(';')) {
            break; // the first section decides
        } else {
            plain.append(c.toLower());
        }
    }
    // "yyyy-mm-dd" gives Date, "h:mm" Time and "d/m/yy h:mm" DateTime. An 'm' counts as a month
    // only when no y, d, h or s is present, so "mmm" is Date and "0.00" gives nullopt.
    const bool date = plain.contains(QLatin1Char('y')) || plain.contains(QLatin1Char('d'));
    const bool time = plain.contains(QLatin1Char('h')) || plain.contains(QLatin1Char('s'));
    if (date)
        return time ? SerialKind::DateTime : SerialKind::Date;
    if (time)
        return SerialKind::Time;
    if (plain.contains(QLatin1Char('m')))
        return SerialKind::Date; // months alone
    return std::nullopt;
}

// For each cell style (the s attribute of a cell), how its numbers are shown.
bool readStyles(ZipArchive& zip, const QString& part, std::vector<std::optional<SerialKind>>& kinds,
                QString& error)
{
    if (!zip.contains(part))
        return true;
    const std::optional<QByteArray> bytes = zip.read(part);
    if (!bytes) {
        error = zip.error();
        return false;
    }
    QHash<int, QString> customFormats;
    QXmlStreamReader xml(*bytes);
    bool inCellXfs = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QXmlStreamAttributes a = xml.attributes();
            if (xml.name() == QLatin1String("numFmt")) {
                customFormats.insert(a.value(QLatin1String("numFmtId")).toInt(),
                                     a.value(QLatin1String("formatCode")).toString());
            } else if (xml.name() == QLatin1String("cellXfs")) {
                inCellXfs = true;
            } else if (inCellXfs && xml.name() == QLatin1String("xf")) {
                // Each xf under cellXfs is pushed in document order, so a cell's s attribute
                // indexes `kinds`. A custom numFmt with the same id overrides the built-in
                // meaning, but it is found only if it came earlier in the part.
                const int id = a.value(QLatin1String("numFmtId")).toInt();
                const auto custom = customFormats.constFind(id);
                kinds.push_back(custom != customFormats.cend() ? customDateKind(*custom)
                                                               : builtinDateKind(id));
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("cellXfs")) {
            // xf elements outside cellXfs (cell style formats, for instance) are not cell formats
            // and must not shift the indexes.
            inCellXfs = false;
        }
    }
    if (xml.hasError()) {
        error = xmlError(part, xml);
        return false;
    }
    return true;
}

bool readSharedStrings(ZipArchive& zip, const QString& part, QStringList& strings, QString& error)
{
    if (!zip.contains(part))
        return true;
    const std::optional<QByteArray> bytes = zip.read(part);
    if (!bytes) {
        error = zip.error();
        return false;
    }
    QXmlStreamReader xml(*bytes);
    QString current;
    int phoneticDepth = 0; // pronunciation runs (rPh) are not part of the shown text
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            // Each si is one entry, and the texts of its t runs are joined, so rich text made of
            // several runs becomes one string. An entry is appended at the end of its si, so its
            // position matches the index that a cell's v gives.
            if (xml.name() == QLatin1String("si"))
                current.clear();
            else if (xml.name() == QLatin1String("rPh"))
                ++phoneticDepth;
            else if (xml.name() == QLatin1String("t") && phoneticDepth == 0)
                current += xml.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (xml.isEndElement()) {
            if (xml.name() == QLatin1String("si"))
                strings.append(current);
            else if (xml.name() == QLatin1String("rPh"))
                --phoneticDepth;
        }
    }
    if (xml.hasError()) {
        error = xmlError(part, xml);
        return false;
    }
    return true;
}

// The member names of the parts one worksheet read needs, and whether serial dates count from
// 1904.
struct Workbook {
    QString sheetPart;
    QString sharedStringsPart;
    QString stylesPart;
    bool date1904 = false;
};

std::optional<Workbook> locateParts(ZipArchive& zip, QString& error)
{
    const auto packageRels = readRelationships(zip, QStringLiteral("_rels/.rels"), error);
    if (!packageRels)
        return std::nullopt;
    Workbook book;
    // _rels/.rels belongs to the package root, hence the empty fromPart. Without an officeDocument
    // relationship, xl/workbook.xml is tried.
    const QString workbookPart = targetOfType(
        *packageRels, QStringLiteral(""), QLatin1String("officeDocument"), QStringLiteral("xl/workbook.xml"));
    const std::optional<QByteArray> bytes = zip.read(workbookPart);
    if (!bytes) {
        error = zip.error();
        return std::nullopt;
    }
    QString firstSheetId;
    QXmlStreamReader xml(*bytes);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == QLatin1String("workbookPr")) {
            const QStringView v = a.value(QLatin1String("date1904"));
            book.date1904 = v == QLatin1String("1") || v == QLatin1String("true");
        } else if (xml.name() == QLatin1String("sheet") && firstSheetId.isEmpty()) {
            firstSheetId = a.value(kRelationshipsNs, QLatin1String("id")).toString();
        }
    }
    if (xml.hasError()) {
        error = xmlError(workbookPart, xml);
        return std::nullopt;
    }
    const auto rels = readRelationships(zip, relsPathOf(workbookPart), error);
    if (!rels)
        return std::nullopt;
    const auto sheet = rels->constFind(firstSheetId);
    // An empty id and an id missing from the rels both leave no first sheet to read.
    if (firstSheetId.isEmpty() || sheet == rels->cend()) {
        error = QStringLiteral("the workbook names no worksheet");
        return std::nullopt;
    }
    book.sheetPart = resolvePartPath(workbookPart, sheet->target);
    // A missing shared-strings or styles part is no error: readSharedStrings and readStyles treat
    // an absent member as empty.
    book.sharedStringsPart = targetOfType(*rels, workbookPart, QLatin1String("sharedStrings"),
                                          QStringLiteral("xl/sharedStrings.xml"));
    book.stylesPart =
        targetOfType(*rels, workbookPart, QLatin1String("styles"), QStringLiteral("xl/styles.xml"));
    return book;
}

// The text of one <c> element, positioned on its start; leaves the reader on its end.
QString readCell(QXmlStreamReader& xml, const QXmlStreamAttributes& a, const QStringList& strings,
                 const std::vector<std::optional<SerialKind>>& kinds, bool date1904, QString& error)
{
    const QString type = a.value(QLatin1String("t")).toString();
    // A missing s reads as 0, so the first cell format applies.
    const int style = a.value(QLatin1String("s")).toInt();
    QString value;
    QString inlineText;
    // readNextStartElement returns false at the end of <c>, which leaves the reader where readXlsx
    // expects it.
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("v"))
            value = xml.readElementText();
        else if (xml.name() == QLatin1String("is"))
            inlineText = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        else
            xml.skipCurrentElement(); // formulas and extensions: the cached value is what shows
    }
    if (type == QLatin1String("s")) {
        bool ok = false;
        const int index = value.toInt(&ok);
        // A shared-string cell whose v is not a number, or is outside the table, fails the whole
        // read through `error`.
        if (!ok || index < 0 || index >= strings.size()) {
            error = QStringLiteral("a cell names shared string %1 of %2").arg(value).arg(strings.size());
            return QString();
        }
        return strings[index];
    }
    if (type == QLatin1String("inlineStr"))
        return inlineText;
    if (type == QLatin1String("b"))
        return value == QLatin1String("1") ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    if (type == QLatin1String("d")) { // an ISO 8601 date-time kept as text
        // A value of 10 characters, or one whose time is T00:00:00, keeps only its date; otherwise
        // the 'T' becomes a space, giving date and time.
        if (value.size() == 10 || value.endsWith(QLatin1String("T00:00:00")))
            return value.left(10);
        return value.replace(QLatin1Char('T'), QLatin1Char(' '));
    }
    if (type == QLatin1String("str") || type == QLatin1String("e"))
        return value;
    // Numeric cells, t missing or "n": a value that does not parse, for example an empty one, is
    // returned as it is.
    bool isNumber = false;
    const double number = value.toDouble(&isNumber);
    if (!isNumber)
        return value;
    // Only a style index inside `kinds` whose kind is set shows the serial number as a date or
    // time; every other number goes through numberText.
    if (style >= 0 && size_t(style) < kinds.size() && kinds[size_t(style)])
        return serialDateText(number, date1904, *kinds[size_t(style)]);
    return numberText(number);
}

} // namespace

ReadResult readXlsx(const QByteArray& bytes)
{
    ZipArchive zip(bytes);
    if (!zip.isOpen())
        return ReadResult::failure(QStringLiteral("not a spreadsheet: ") + zip.error());
    QString error;
    const std::optional<Workbook> book = locateParts(zip, error);
    if (!book)
        return ReadResult::failure(error);
    QStringList strings;
    std::vector<std::optional<SerialKind>> kinds;
    if (!readSharedStrings(zip, book->sharedStringsPart, strings, error) ||
        !readStyles(zip, book->stylesPart, kinds, error))
        return ReadResult::failure(error);
    const std::optional<QByteArray> sheet = zip.read(book->sheetPart);
    if (!sheet)
        return ReadResult::failure(zip.error());

    SheetCollector cells;
    QXmlStreamReader xml(*sheet);
    // These carry the position for rows and cells whose r attribute is missing or unreadable: such
    // a row follows the previous row, and such a cell follows the previous cell.
    int row = 0;
    int column = -1;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("row")) {
            bool ok = false;
            const int r = xml.attributes().value(QLatin1String("r")).toInt(&ok);
            // A <row> without a usable r that comes after row 5 becomes row 6, and the column
            // count restarts for it.
            row = ok && r > 0 ? r : row + 1;
            column = -1;
            // Once SheetCollector::wantsRow refuses a row number, the rest of the sheet is left
            // unread.
            if (!SheetCollector::wantsRow(row))
                break; // rows are in order: nothing further is read
        } else if (xml.name() == QLatin1String("c")) {
            const QXmlStreamAttributes attributes = xml.attributes();
            const CellRef ref = parseCellRef(attributes.value(QLatin1String("r")));
            column = ref.column >= 0 ? ref.column : column + 1;
            // A cell's own reference wins over its row's number.
            const int cellRow = ref.row > 0 ? ref.row : row;
            const QString text = readCell(xml, attributes, strings, kinds, book->date1904, error);
            // Only a bad shared-string index sets `error`, and it ends the read at that cell.
            if (!error.isEmpty())
                return ReadResult::failure(error);
            cells.set(cellRow, column, text);
        }
    }
    if (xml.hasError())
        return ReadResult::failure(xmlError(book->sheetPart, xml));
    return cells.finish();
}

} // namespace kelvork::personnel
