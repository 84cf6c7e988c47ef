#pragma once
// The employee lists of the punch screens: the employees of chosen departments, each offered as
// "Userid    Name" (four blanks), the number being the text before the blanks.

#include "database.h"

#include <QList>
#include <QString>

#include <vector>

namespace kelvork::records {

struct EmployeeChoice {
    QString Userid;
    QString Name;
};

// The employees whose Deptid is in `deptids`, by Userid; an empty list gives no employee (an
// operator without permitted departments sees nobody). On failure `rows` is empty.
DbStatus readEmployeeChoices(Database& db, const QList<int>& deptids, std::vector<EmployeeChoice>& rows);

// "Userid    Name", and back: the number of such an entry (the whole text when it has no blanks).
QString employeeEntry(const EmployeeChoice& employee);
QString useridOfEntry(const QString& entry);

} // namespace kelvork::records
