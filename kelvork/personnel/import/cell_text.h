#pragma once
// A spreadsheet cell's value as the text the spreadsheet shows for it, the same for every format:
// numbers without a trailing ".0" (1001, not 1001.0), dates as yyyy-mm-dd.

#include <QString>

namespace kelvork::personnel {

// A number as a spreadsheet's general format shows it: up to 15 significant digits, plain
// digits for whole numbers of up to 15 digits, no trailing zeros.
QString numberText(double value);

// How a number that carries a date format is shown.
enum class SerialKind {
    Date,     // yyyy-mm-dd
    DateTime, // yyyy-mm-dd, or yyyy-mm-dd HH:mm:ss when the time is not midnight
    Time      // HH:mm:ss
};

// A spreadsheet date serial (days since 1899-12-30 with the 1900 leap-day quirk of the format,
// or days since 1904-01-01 for workbooks in the 1904 system) as text; a serial that is no date
// (negative, beyond year 9999, not a number) is shown as a number.
QString serialDateText(double serial, bool date1904, SerialKind kind);

} // namespace kelvork::personnel
