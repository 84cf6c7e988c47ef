#pragma once
// Puts the record edit log into the running program: menu item L2 opens FrmRLog (the record
// browser's S_Log and the result screen's N105 open L2 through the program).

namespace kelvork {
class TDM;
class ScreenRegistry;
} // namespace kelvork

namespace kelvork::editlog {

// `dm` and `program` must outlive the run.
void wire(ScreenRegistry& program, TDM& dm);

} // namespace kelvork::editlog
