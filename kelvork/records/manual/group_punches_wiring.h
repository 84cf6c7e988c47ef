#pragma once
// Puts the group punch screens into the running program: FrmCinout on menu T1, FrmGroup on menu
// J1 (which the result screen's N103 opens too).

namespace kelvork {
class TDM;
class ScreenRegistry;
} // namespace kelvork

namespace kelvork::group_punches {

// `dm` and `program` must outlive the run.
void wire(ScreenRegistry& program, TDM& dm);

} // namespace kelvork::group_punches
