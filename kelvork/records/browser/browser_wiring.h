#pragma once
// Puts the record browser into the running program: menu item R2 (and its picture button
// PNG_Record).

namespace kelvork {
class ScreenRegistry;
class TDM;
} // namespace kelvork

namespace kelvork::records::browser {

// Call before the main window's FormCreate(); `dm` and `program` must outlive the run.
void wire(ScreenRegistry& program, TDM& dm);

} // namespace kelvork::records::browser
