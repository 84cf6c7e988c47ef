#pragma once
// The department rows every tree and picker is built from, and the root department that a
// database without one gets from the company's name. One statement reads them all: the tree is
// put together in memory (department_tree.h), never by a statement per department.

#include "calc_input.h"
#include "database.h"

#include <QString>

#include <vector>

namespace kelvork {

// Every Dept row in Deptid order.
DbStatus readDepartments(Database& db, std::vector<engine::DepartmentRow>& departments);

// Adds a root department (SupDeptid 0) named `company` when there is none; `added` tells whether
// one was added. An empty `company` means the company name kept in BasePara (总公司 without one).
DbStatus ensureRootDepartment(Database& db, const QString& company, bool* added = nullptr);

} // namespace kelvork
