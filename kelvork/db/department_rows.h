#pragma once
// The root department that a database without one gets from the company's name. (The department
// rows themselves are read by the calculation's loader, loader::LoadDepartments, in one statement
// for every tree, picker and run: the tree is put together in memory, department_tree.h.)

#include "database.h"

#include <QString>


namespace kelvork {

// Adds a root department (SupDeptid 0) named `company` when there is none; `added` tells whether
// one was added. An empty `company` means the company name kept in BasePara (总公司 without one).
DbStatus ensureRootDepartment(Database& db, const QString& company, bool* added = nullptr);

} // namespace kelvork
