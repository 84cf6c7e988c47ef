#pragma once
// The employee lists of the group punch screens: number and name of the employees of some
// departments. The caller passes only departments the operator may see; an empty list selects
// nobody.

#include "database.h"
#include "employee_choices.h"

#include <QList>
#include <QString>

#include <vector>

namespace kelvork::group_punches {

using PickEmployee = records::EmployeeChoice;

// The employees of departments `deptids` (records::readEmployeeChoices), in the order of their
// numbers. On failure `rows` is empty.
DbStatus readDeptEmployees(Database& db, const QList<int>& deptids, std::vector<PickEmployee>& rows);

// Puts `rows` in the order of their numbers: numbers numerically ("9" before "10"), then the
// numbers that are not numbers, as text.
void sortByUserid(std::vector<PickEmployee>& rows);
// The value that orders an employee number that way.
QString useridOrderKey(const QString& userid);

// `deptids` without the departments missing from `permitted`: a list never reaches beyond the
// operator's departments, whatever node of a tree was chosen.
QList<int> withinPermitted(const QList<int>& deptids, const QList<int>& permitted);

// " and <column> in (:D0,:D1,...)" for `deptids` with their values set in `params`; " and 1=0"
// for none.
QString deptCondition(const QString& column, const QList<int>& deptids, Params& params);

} // namespace kelvork::group_punches
