#pragma once
// Puts the employee import into the program: menu M2 opens FrmInUser.

#include <QSet>

#include <optional>

namespace kelvork {
class ScreenRegistry;
class TDM;
} // namespace kelvork

namespace kelvork::personnel {

void wireEmployeeImport(ScreenRegistry& program, TDM& dm);

// The logged-in operator's departments for the import; unset (all) before a login.
std::optional<QSet<int>> operatorDepartments();

} // namespace kelvork::personnel
