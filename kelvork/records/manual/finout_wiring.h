#pragma once
// Puts the forgotten-punch screen into the running program: menu item W1 (and its picture button
// PNG_NoIn, and the result screen's N102 through the program) opens FrmFInout.

namespace kelvork {
class TDM;
class ScreenRegistry;
} // namespace kelvork

namespace kelvork::finout {

// `dm` and `program` must outlive the run.
void wire(ScreenRegistry& program, TDM& dm);

} // namespace kelvork::finout
