#pragma once
// Puts the attendance parameters into the running program: the load at start (and after a new
// connection) into programParameters(), with the unit texts, and the parameter screen on menu C1.

namespace kelvork {
class TDM;
class ScreenRegistry;
} // namespace kelvork

namespace kelvork::params {

// Call before the main window's FormCreate(); `dm` and `program` must outlive the run. A load that fails is
// reported in a warning box and leaves the records as they were; values that cannot be read are
// listed in a warning box (UnreadableParameters) and replaced as the reader says.
void wire(ScreenRegistry& program, TDM& dm);

} // namespace kelvork::params
