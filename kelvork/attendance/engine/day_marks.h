#pragma once
// The day marks of the reports: one short mark per day of the run's range in the employee's
// MemDay row, from the periods left after the evaluation and the leaves.

#include <string>
#include <vector>

#include "date_time.h"
#include "parameters.h"
#include "working_tables.h"

namespace kelvork::engine {

// The mark of one period: when leaves are laid over it, "BL" for one business trip, the Showas of
// the leave class of one leave, or "L" for several leaves (or a class no longer in the table);
// without a leave, by AbnorFlag: 0 "/", 1 ">", 2 "<", 3 "-", 4 "[", 5 "]", anything else empty;
// the "/" of an overtime period is "+". The leaves are known by their codes (MemoLeaves,
// MemoClassid), never by the Memo text, which a language file may make look like a class name.
std::string DayMark(const MemTabRow& period, const std::vector<TLeaveClass>& leaveClasses);

// Writes the marks of the evaluated periods (MaxFlag 2) of `memTab`, in its order (date, then
// start), into `dayRow`: Day n for the n-th date from `firstDate`; the walk stops at the first
// period past day 31. A mark is written when the day's field is empty or the mark is neither empty
// nor "/", so a day shows its last abnormal mark, or "/" ("+") when all its periods are normal.
// Periods of automatic cycles that the evaluation passed over leave no mark.
void WriteDayMarks(const std::vector<MemTabRow>& memTab, DayNumber firstDate,
                   const std::vector<TLeaveClass>& leaveClasses, MemDayRow& dayRow);

} // namespace kelvork::engine
