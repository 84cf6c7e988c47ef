/*
 * Parses A1-style cell references into a column counted from 0 and a row counted from 1, and
 * resolves relationship targets into zip part paths by walking their slash-separated pieces.
 */
#include "sheet_xml.h"

#include <QStringList>

namespace kelvork::personnel {

CellRef parseCellRef(QStringView ref)
{
    CellRef out;
    qsizetype i = 0;
    int column = 0;
    while (i < ref.size() && ref[i].isLetter() && ref[i].unicode() < 128) {
        // Letters are read as base 26 with no zero digit, so "AB" gives 1*26+2 = 28 and is stored
        // as column 27; once the value passes 16384, both the column and the row stay -1.
        column = column * 26 + (ref[i].toUpper().unicode() - 'A' + 1);
        if (column > 16384)
            return out;
        ++i;
    }
    if (i > 0)
        out.column = column - 1;
    int row = 0;
    const qsizetype digits = i;
    while (i < ref.size() && ref[i].isDigit() && ref[i].unicode() < 128) {
        row = row * 10 + (ref[i].unicode() - '0');
        if (row > 1048576)
            return {out.column, -1};
        ++i;
    }
    // The row counts only if at least one digit follows the letters, nothing comes after the
    // digits and the value is not 0: "B0" and "B12x" both give row -1.
    if (i > digits && i == ref.size() && row > 0)
        out.row = row;
    return out;
}

QString resolvePartPath(const QString& fromPart, const QString& target)
{
    QStringList parts;
    if (!target.startsWith(QLatin1Char('/'))) {
        parts = fromPart.split(QLatin1Char('/'));
        parts.removeLast(); // the part's own name
    }
    for (const QString& piece : target.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (piece == QLatin1String("..")) {
            // A ".." above the top is dropped instead of failing: "../../a" from "x.xml" gives
            // "a".
            if (!parts.isEmpty())
                parts.removeLast();
        } else if (piece != QLatin1String(".")) {
            parts.append(piece);
        }
    }
    return parts.join(QLatin1Char('/'));
}

} // namespace kelvork::personnel
