#pragma once
// Puts the leave screen into the program: menu item Q1 (and its picture button PNG_Free).

namespace kelvork {
class ScreenRegistry;
class TDM;
} // namespace kelvork

namespace kelvork::leaves {

void wire(ScreenRegistry& program, TDM& dm);

} // namespace kelvork::leaves
