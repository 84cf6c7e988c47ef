#pragma once
// Puts the operation log into the running program: the writer behind the operator screens'
// entries (WriteOPLog3/4), the connection dialog's entry (WriteOPLog1) and the viewer on menu N11.

namespace kelvork {
class TDM;
class ScreenRegistry;
} // namespace kelvork

namespace kelvork::oplog {

// Call before the main window's FormCreate(); `dm` and `program` must outlive the run. A database error
// while writing an entry is shown in a warning box (the action itself has already happened).
void wire(ScreenRegistry& program, TDM& dm);

} // namespace kelvork::oplog
