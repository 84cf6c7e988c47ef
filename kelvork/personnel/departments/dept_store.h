#pragma once
// The statements of the department screen and the transfer dialog. Each change runs in one
// transaction; departments are found by Deptid, never by name.

#include "database.h"

#include <QString>
#include <QStringList>

namespace kelvork::personnel {

// Why a change was not made, when the database itself did not fail.
enum class DeptRefusal {
    None,
    SameName,    // another department has the name
    HasChildren, // departments hang below it
    Gone,        // another program or PC removed it meanwhile
};

// Renames department `deptid` to `name` (its own current name is allowed).
DbStatus renameDepartment(Database& db, int deptid, const QString& name, DeptRefusal* refusal);

// Adds `name` below `supDeptid` and grants it to operator `opid`: "A" + new Deptid + "Z" is
// appended to his Deptpower (also when it is empty) unless it already holds that part.
DbStatus addDepartment(Database& db, int supDeptid, const QString& name, int opid, int* newDeptid,
                       DeptRefusal* refusal);

// Deletes department `deptid` when no department hangs below it (by SupDeptid in the table: a
// tree may hide departments the operator may not see), and moves its employees to department 1.
DbStatus deleteDepartment(Database& db, int deptid, DeptRefusal* refusal);

// Moves the employees `userids` to department `deptid`, all or none.
DbStatus moveEmployees(Database& db, const QStringList& userids, int deptid);

} // namespace kelvork::personnel
