#pragma once
// The holidays in Holiday: read, add, change and delete one row. A holiday covers BDate and the
// Days - 1 days after it; rows are independent (overlaps are allowed, nothing is merged).

#include "database.h"

#include <QString>

#include <vector>

namespace kelvork::scheduling {

struct HolidayRow {
    int Holidayid = 0;
    QString Name;
    QString BDate; // "yyyy-MM-dd"; empty for a row without a date
    int Days = 1;
};

// The widths the screen's fields keep to.
inline constexpr int kHolidayNameWidth = 50;
inline constexpr int kMinHolidayDays = 1;
inline constexpr int kMaxHolidayDays = 100;

// Every row of Holiday in the order of its key.
DbStatus readHolidays(Database& db, std::vector<HolidayRow>& rows);
// Adds `row` (its Holidayid is ignored) and sets `newId` to the key the database gave it.
DbStatus insertHoliday(Database& db, const HolidayRow& row, int& newId);
// Writes Name, BDate and Days of the row with row.Holidayid. A row that another program deleted
// meanwhile is a failure, never a save over nothing.
DbStatus updateHoliday(Database& db, const HolidayRow& row);
// Deletes the row; one that is already gone is no error.
DbStatus deleteHoliday(Database& db, int holidayid);

} // namespace kelvork::scheduling
