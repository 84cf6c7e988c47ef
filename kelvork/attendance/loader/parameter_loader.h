#pragma once
// The attendance parameters as the calculation reads them: through the program's one reader of
// the BasePara row, the nine statistic items and the leave classes (params/parameter_reader.h),
// so a run and the parameter screen read the same values by the same rules.

#include <vector>

#include "calc_input.h"
#include "database.h"
#include "parameters.h"

namespace kelvork::loader {

// params::readAttendanceParameters: see there for the rules of missing rows and unreadable values.
DbStatus LoadAttendanceParameters(Database& db, engine::AttendanceParameters& params,
                                  std::vector<engine::RunProblem>& problems);

} // namespace kelvork::loader
