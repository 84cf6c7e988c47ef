#pragma once
// The punch-type list of the manual punch screens: its entries in the interface language and the
// stored type of each place in it.

#include <QString>
#include <QStringList>

namespace kelvork::records {

// The list's entries (key UType, one entry a line).
QStringList manualPunchTypeNames();

// The stored type of the entry at `index`: 0 "I", 1 "O", 2 "i", 3 "o", 4 "0", 5 "1"; empty for
// any other index.
QString manualPunchTypeCode(int index);

} // namespace kelvork::records
