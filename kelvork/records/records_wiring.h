#pragma once
// Puts the attendance-record screens into the running program: the punch import on menu I1.

namespace kelvork {
class TDM;
class ScreenRegistry;
} // namespace kelvork

namespace kelvork::records {

// Call before the main window's FormCreate(); `dm` must outlive the run.
void wire(ScreenRegistry& program, TDM& dm);

} // namespace kelvork::records
