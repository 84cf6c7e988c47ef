#pragma once
// Puts the external programs into the running program: the terminal program on L4, and one item
// per registered program after it in menu O1, built after login and after every new connection.

namespace kelvork {
class TDM;
class ScreenRegistry;
} // namespace kelvork

namespace kelvork::programs {

// Call before the main window's FormCreate(); `dm` and `program` must outlive the run.
void wire(ScreenRegistry& program, TDM& dm);

// Builds the items of the registered programs after L4 again (after the registration changed).
void rebuildProgramItems(ScreenRegistry& program, TDM& dm);

} // namespace kelvork::programs
