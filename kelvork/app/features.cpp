// The program as a list of its features. A feature is put in by its wire(); one missing here is
// missing from the program, and one whose library is missing does not build.
#include "wire_features.h"

#include "holidays_wiring.h"
#include "operators_wiring.h"
#include "oplog_wiring.h"
#include "params_wiring.h"
#include "records_wiring.h"

namespace kelvork {

void wireFeatures(ScreenRegistry& program, TDM& dm)
{
    // System: operators, login and rights (G1, B1); the operation log (N11).
    operators::wire(program, dm);
    oplog::wire(program, dm);

    // Attendance: the parameters, loaded after login and every new connection (C1).
    params::wire(program, dm);

    // Shifts and scheduling: the holidays (R1).
    scheduling::wireHolidays(program, dm);

    // Data maintenance: the punch import (I1).
    records::wire(program, dm);
}

} // namespace kelvork
