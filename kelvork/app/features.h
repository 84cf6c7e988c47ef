#pragma once
// Every feature of the program, put into the main window in menu order.

namespace kelvork {
class TDM;
class ScreenRegistry;

// Registers every feature's menu items, buttons and hooks with `program`, before FormCreate().
void wireFeatures(ScreenRegistry& program, TDM& dm);

} // namespace kelvork
