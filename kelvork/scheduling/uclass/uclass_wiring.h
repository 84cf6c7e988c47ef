#pragma once
// Puts the scheduling screen into the program: menu item P1 (and its picture button PNG_UClass).

namespace kelvork {
class ScreenRegistry;
class TDM;
} // namespace kelvork

namespace kelvork::uclass {

// `dm` must outlive the run; the employee list the screen showed last is kept for the run.
void wire(ScreenRegistry& program, TDM& dm);

} // namespace kelvork::uclass
