#pragma once
// Puts the result screen into the program: menu item K1 (and its picture button) shows it.

namespace kelvork {
class ScreenRegistry;
class TDM;
} // namespace kelvork

namespace kelvork::check {

void wire(ScreenRegistry& program, TDM& dm);

} // namespace kelvork::check
