#pragma once
// Every feature of the program, put into the main window in menu order. (Not named features.h:
// this folder is on the include path, and that name would hide the C library's own <features.h>.)

namespace kelvork {
class TDM;
class ScreenRegistry;

// Registers every feature's menu items, buttons and hooks with `program`, before FormCreate().
void wireFeatures(ScreenRegistry& program, TDM& dm);

} // namespace kelvork
