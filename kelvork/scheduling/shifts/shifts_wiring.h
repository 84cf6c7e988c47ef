#pragma once
// Puts the shift-setting screen into the running program: menu item B2 and its picture button
// open FrmClass.

namespace kelvork {
class TDM;
class ScreenRegistry;
} // namespace kelvork

namespace kelvork::shifts {

// `dm` and `program` must outlive the run.
void wire(ScreenRegistry& program, TDM& dm);

} // namespace kelvork::shifts
