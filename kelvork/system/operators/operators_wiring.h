#pragma once
// Puts the operators into the running program: the Admin bootstrap, the login, the menu rights,
// the operator screen on G1 and the password change on B1.

namespace kelvork {
class TDM;
class ScreenRegistry;
} // namespace kelvork

namespace kelvork::operators {

// Call before the main window's FormCreate(); `dm` and `program` must outlive the run. The login
// type is read from Pendrix.dat in the program folder.
void wire(ScreenRegistry& program, TDM& dm);

} // namespace kelvork::operators
