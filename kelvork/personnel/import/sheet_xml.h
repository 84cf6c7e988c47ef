#pragma once
// Small helpers shared by the XML worksheet readers.

#include <QString>
#include <QStringView>

namespace kelvork::personnel {

// The column (0 for A) and row (from 1) of a cell reference such as "B12"; -1 for a part that is
// missing or out of range.
struct CellRef {
    int column = -1;
    int row = -1;
};
CellRef parseCellRef(QStringView ref);

// Resolves a relationship target against the folder of the part that names it: "worksheets/s.xml"
// from "xl/workbook.xml" is "xl/worksheets/s.xml"; "/xl/s.xml" is "xl/s.xml".
QString resolvePartPath(const QString& fromPart, const QString& target);

} // namespace kelvork::personnel
