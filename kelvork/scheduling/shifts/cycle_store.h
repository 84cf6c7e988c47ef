#pragma once
// The statements on Schedule and SchTime behind the cycle tab of the shift-setting screen. Values
// are always bound; a save and a delete each run in one transaction.

#include "database.h"

#include <QString>

#include <vector>

namespace kelvork::shifts {

// One row of Schedule.
struct ShiftCycle {
    int Schid = 0;
    QString Schname;
    int Cycles = 1;
    int Units = 1; // 0 day, 1 week, 2 month
    bool AutoClass = false;
};

// One row of SchTime of a cycle: period `Timeid` placed on cycle day `BeginDay` (from 0).
struct CyclePlacement {
    int BeginDay = 0;
    int Timeid = 0;
};

// Every cycle in Schid order.
std::vector<ShiftCycle> cycleList(Database& db, DbStatus* status = nullptr);

// The periods placed on the days of cycle `schid`, by BeginDay and then Timeid.
std::vector<CyclePlacement> cyclePlacements(Database& db, int schid, DbStatus* status = nullptr);

// Stores the cycle (a new one when its Schid is 0; the new Schid is written back) and replaces its
// SchTime rows with `placements`, all or nothing: a failure leaves the cycle as it was. `found`
// tells whether an existing cycle was still there (another PC may have deleted it); when it was
// not, nothing is stored.
DbStatus saveCycle(Database& db, ShiftCycle& cycle, const std::vector<CyclePlacement>& placements,
                   bool* found = nullptr);

// Deletes the cycle with its SchTime rows and every employee's assignment of it (Usershift), all
// or nothing.
DbStatus deleteCycle(Database& db, int schid);

} // namespace kelvork::shifts
