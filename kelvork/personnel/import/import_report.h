#pragma once
// The texts FrmInUser shows for an import, in the interface language: the opening and closing
// lines with the counters, and one line per refused record or note.

#include "employee_import_store.h"

#include <QString>
#include <QStringList>

namespace kelvork::personnel {

// "[" + time + "] " + Line3: the import starts.
QString importStartLine(const QString& time);
// "[" + time + "] " + Line4, then Line5 with the records read and stored.
QStringList importEndLines(const QString& time, const ImportOutcome& outcome);
// One line per message of `outcome`, in file order: Line1 or Line2 with the record (and why it was
// refused), the department an unknown department name gave, the rows left unread.
QStringList importMessageLines(const ImportOutcome& outcome);

} // namespace kelvork::personnel
