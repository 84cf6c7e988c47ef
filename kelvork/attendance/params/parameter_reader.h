#pragma once
// The one reader of the attendance parameters: the BasePara row, the nine statistic items and the
// leave classes, copied into the core's records (engine/parameters.h). The program's start-up
// load, the parameter screen and the calculation's loader all read through it, so a value means
// the same to each. Read only: parameter_store.h writes these tables.

#include "calc_input.h"
#include "database.h"
#include "parameters.h"

#include <QString>

#include <vector>

namespace kelvork::params {

// The company name a new BasePara row gets when no language file says otherwise.
QString defaultCompanyName();

// Fills `params` (the unit texts keep their built-in defaults):
// - basePar from the first BasePara row; without a row, the values a freshly added row holds
//   (Company "总公司", Workdaylong 480, rates 1, everything else 0 or false);
// - items[i] from the first Statitems row named kStatItemNames[i] (letter case ignored), or, when
//   there is none, named by the item's old Chinese name; without either, a fresh row's values
//   (Units 0, MinUnit 1, SRControl 2, no flags);
// - leaveClasses: every LeaveClass row in Classid order.
// Values are kept as stored, also unusable ones (the core reports those). A value that cannot be
// read at all (a text in a number column) is reported in `problems` with the table and column, and
// the fresh row's value is used instead; a LeaveClass row with an unreadable Classid is left out.
DbStatus readAttendanceParameters(Database& db, engine::AttendanceParameters& params,
                                  std::vector<engine::RunProblem>& problems);

// The parts alone, by the same rules. readBasePara leaves `basePar` untouched without a row and
// tells so in `found`; `problems` may be null when the caller has no use for them.
DbStatus readBasePara(Database& db, engine::TBasePar& basePar, bool* found = nullptr,
                      std::vector<engine::RunProblem>* problems = nullptr);
DbStatus readLeaveClasses(Database& db, std::vector<engine::TLeaveClass>& classes,
                          std::vector<engine::RunProblem>* problems = nullptr);

} // namespace kelvork::params
