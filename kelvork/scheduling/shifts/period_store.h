#pragma once
// The statements on TimeTable behind the period tab of the shift-setting screen and the period
// pickers. Values are always bound; a delete with its dependants runs in one transaction.

#include "database.h"

#include <QString>
#include <QTime>

#include <vector>

namespace kelvork::shifts {

// One row of TimeTable. The six times are times of day (an invalid QTime for a column left empty).
struct TimePeriod {
    int Timeid = 0;
    QString Timename;
    QTime Intime, Outtime;
    QTime BIntime, EIntime;   // the check-in window
    QTime BOuttime, EOuttime; // the check-out window
    int Latetime = 0;
    int Leavetime = 0;
    double WorkDays = 1;
    int Longtime = 0;
    bool MustIn = false;
    bool MustOut = false;
    bool IsFreetime = false;
    bool IsOvertime = false;
};

// Every period in Timeid order.
std::vector<TimePeriod> periodList(Database& db, DbStatus* status = nullptr);

// True when a period other than `exceptTimeid` is named `name` (exactly).
bool periodNameTaken(Database& db, const QString& name, int exceptTimeid, DbStatus* status = nullptr);

// Adds `period` (its Timeid is ignored; the new one is returned in `newTimeid`) or stores it over
// the row of its Timeid. A floating period (IsFreetime) leaves Latetime, Leavetime, MustIn and
// MustOut as the row held them (their defaults for a new row): they do not apply to it. `found`
// tells whether the row to store over still existed (another PC may have deleted it).
DbStatus insertPeriod(Database& db, const TimePeriod& period, int* newTimeid = nullptr);
DbStatus updatePeriod(Database& db, const TimePeriod& period, bool* found);

// Deletes the period with its places on cycle days (SchTime) and in temporary shifts
// (UserTempshift), all or nothing. Employees' cycle assignments stay.
DbStatus deletePeriod(Database& db, int timeid);

} // namespace kelvork::shifts
