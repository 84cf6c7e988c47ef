// The program as a list of its features, in menu order. A feature is put in by its wire(); one
// missing here is missing from the program, and one whose library is missing does not build.
#include "feature_list.h"

#include "browser_wiring.h"
#include "check_wiring.h"
#include "edit_log_wiring.h"
#include "finout_wiring.h"
#include "group_punches_wiring.h"
#include "holidays_wiring.h"
#include "in_user_wiring.h"
#include "leaves_wiring.h"
#include "maintenance_wiring.h"
#include "operators_wiring.h"
#include "oplog_wiring.h"
#include "params_wiring.h"
#include "personnel_wiring.h"
#include "programs_wiring.h"
#include "records_wiring.h"
#include "shifts_wiring.h"
#include "uclass_wiring.h"

namespace kelvork {

void wireFeatures(ScreenRegistry& program, TDM& dm)
{
    // System: operators, login and rights (G1, B1); the operation log (N11); the attendance
    // parameters, loaded after login and every new connection (C1).
    operators::wire(program, dm);
    oplog::wire(program, dm);
    params::wire(program, dm);
    // The record edit log (L2; the record browser's S_Log and the result screen's N105 open it).
    editlog::wire(program, dm);

    // Personnel: departments (M1), employees (G2, PNG_User).
    personnel::wire(program, dm);

    // Shifts and scheduling: the holidays (R1); time periods and shift cycles (B2); employee
    // scheduling (P1, PNG_UClass).
    scheduling::wireHolidays(program, dm);
    shifts::wire(program, dm);
    uclass::wire(program, dm);

    // Calculation and reports: the result screen (K1, PNG_Report).
    check::wire(program, dm);

    // Exceptions: leaves and business trips (Q1, PNG_Free); forgotten punches (W1, PNG_NoIn); group
    // punches (T1) and the group late arrival / early leave correction (J1, also the result screen's
    // N103).
    leaves::wire(program, dm);
    finout::wire(program, dm);
    group_punches::wire(program, dm);

    // Attendance records: the record browser (R2, PNG_Record).
    records::browser::wire(program, dm);

    // Data maintenance: the employee import (M2), the punch import (I1); clearing expired data
    // (C3), compaction (Y1), backup (B3), initialisation (X2).
    personnel::wireEmployeeImport(program, dm);
    records::wire(program, dm);
    maintenance::wire(program, dm);

    // External programs: the terminal program (L4) and the registered programs after it.
    programs::wire(program, dm);
}

} // namespace kelvork
