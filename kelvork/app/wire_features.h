#pragma once
// (Not named features.h: that name is the C library's own header, found first on this folder's include path.)
// Every feature of the program, put into the main window in menu order.

namespace kelvork {
class TDM;
class ScreenRegistry;

// Registers every feature's menu items, buttons and hooks with `program`, before FormCreate().
void wireFeatures(ScreenRegistry& program, TDM& dm);

} // namespace kelvork
