#pragma once
// Spreadsheet files for the import tests, made the way other programs make them.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <map>
#include <ostream>
#include <vector>

namespace kelvork::personnel::testing {

// A zip file holding `members` (name -> content).
QByteArray zipBytes(const std::map<QString, QByteArray>& members);

// The XML of one OpenDocument table cell: a text, or a value of `type` (float, date, boolean)
// with `value` as office:value / office:date-value / office:boolean-value and `shown` as its text.
QString odsText(const QString& text, int repeat = 1);
QString odsValue(const QString& type, const QString& value, const QString& shown);

// An OpenDocument spreadsheet whose first table has `rows` (each the XML of its cells; a row
// given as "*N" repeats an empty row N times, one that begins with "<table:table-row" is taken as
// it is), followed by a second table that must be ignored.
QByteArray odsBytes(const QStringList& rows);

bool writeFile(const QString& path, const QByteArray& bytes);
QByteArray readFile(const QString& path);

} // namespace kelvork::personnel::testing

// Readable failures of QString comparisons in the import tests.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
