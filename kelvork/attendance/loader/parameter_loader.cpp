/*
 * Forwards the calculation's parameter loading unchanged to params::readAttendanceParameters,
 * returning its status.
 */
#include "parameter_loader.h"

#include "parameter_reader.h"

namespace kelvork::loader {

DbStatus LoadAttendanceParameters(Database& db, engine::AttendanceParameters& params,
                                  std::vector<engine::RunProblem>& problems)
{
    return params::readAttendanceParameters(db, params, problems);
}

} // namespace kelvork::loader
