#pragma once
// Puts data maintenance into the running program: clearing expired data (C3), compaction (Y1),
// backup (B3) and initialisation (X2).

namespace kelvork {
class TDM;
class ScreenRegistry;
} // namespace kelvork

namespace kelvork::maintenance {

// Call before the main window's FormCreate(); `dm` and `program` must outlive the run.
void wire(ScreenRegistry& program, TDM& dm);

} // namespace kelvork::maintenance
