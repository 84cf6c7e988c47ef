// The program as a list of its features, in menu order. A feature is put in by its wire(); one
// missing here is missing from the program, and one whose library is missing does not build.
#include "feature_list.h"

#include "holidays_wiring.h"
#include "maintenance_wiring.h"
#include "operators_wiring.h"
#include "oplog_wiring.h"
#include "params_wiring.h"
#include "personnel_wiring.h"
#include "programs_wiring.h"
#include "records_wiring.h"
#include "shifts_wiring.h"

namespace kelvork {

void wireFeatures(ScreenRegistry& program, TDM& dm)
{
    // System: operators, login and rights (G1, B1); the operation log (N11).
    operators::wire(program, dm);
    oplog::wire(program, dm);

    // Personnel: departments (M1), employees (G2, PNG_User).
    personnel::wire(program, dm);

    // Attendance: the parameters, loaded after login and every new connection (C1).
    params::wire(program, dm);

    // Shifts and scheduling: the holidays (R1); time periods and shift cycles (B2).
    scheduling::wireHolidays(program, dm);
    shifts::wire(program, dm);

    // Data maintenance: the punch import (I1); clearing expired data (C3), compaction (Y1),
    // backup (B3), initialisation (X2).
    records::wire(program, dm);
    maintenance::wire(program, dm);

    // External programs: the terminal program (L4) and the registered programs after it.
    programs::wire(program, dm);
}

} // namespace kelvork
