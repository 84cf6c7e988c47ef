#pragma once
// Puts the holiday screen into the running program, on menu R1.

namespace kelvork {
class TDM;
class ScreenRegistry;
} // namespace kelvork

namespace kelvork::scheduling {

// Call before the main window's FormCreate(); `dm` must outlive the run.
void wireHolidays(ScreenRegistry& program, TDM& dm);

} // namespace kelvork::scheduling
