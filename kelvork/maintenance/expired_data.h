#pragma once
// Clearing expired data: the punches, their edit log, the shift assignments and temporary shifts
// and the operation log older than a cut-off date. Leaves, holidays, periods, cycles, employees,
// departments and operators are never cleared.

#include "database.h"

#include <QDate>

#include <functional>

namespace kelvork::maintenance {

// The steps of a clear, in the order they run; the screen shows a text for each.
enum class ClearStep {
    Punches,     // Checkinout by punch time
    EditLog,     // CheckLog by the time of the punch each entry concerns
    Assignments, // Usershift ended before the cut-off, and UserTempshift before it
    OperationLog // OPLog by the entry's time
};

// The earliest cut-off a clear accepts on `today`: data younger than 30 days is never cleared.
QDate latestCutOff(const QDate& today);

// Deletes everything before `cutOff` (midnight) in one transaction: a failure leaves every table as
// it was. `onStep` is told each step before it runs.
DbStatus clearExpiredData(Database& db, const QDate& cutOff,
                          const std::function<void(ClearStep)>& onStep = {});

} // namespace kelvork::maintenance
