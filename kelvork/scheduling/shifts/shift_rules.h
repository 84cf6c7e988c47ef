#pragma once
// The rules of periods and cycles that the shift-setting screen applies while the operator types,
// in plain C++ so that they are tested apart from any widget. Times of day are minutes from
// midnight (0 ... 1439).

#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace kelvork::shifts {

inline constexpr int kMinutesPerDay = 24 * 60;

// "hh:mm" or "h:mm" (spaces around the parts allowed) as minutes of the day; nullopt for a blank
// field ("  :  "), a missing part or an hour beyond 23 or a minute beyond 59.
std::optional<int> minutesOfDay(std::string_view text);

// The window default around a start or end of work: `minutes` moved by `offset`, modulo 24 hours
// (00:10 - 30 gives 23:40).
int shiftedTimeOfDay(int minutes, int offset);
inline constexpr int kWindowMargin = 30;

// The working time a period is worth: from `in` to `out`, passing midnight when `out` is not later
// than `in`, so equal times give a whole day (1440).
int creditedMinutes(int in, int out);

// The length units of a cycle as stored in Schedule.Units.
enum class CycleUnit {
    Day = 0,
    Week = 1,
    Month = 2
};

// The number of cycle days: `cycles` days, weeks of 7 days or months of 31 day slots each
// (a month occupies 31 slots whatever its real length).
int cycleDayCount(int cycles, CycleUnit unit);
// The weekday of a day of a weekly cycle, 0 Sunday ... 6 Saturday.
inline int weekdayOf(int beginDay) { return beginDay % 7; }
// The day of the month (1 ... 31) of a day of a monthly cycle.
inline int monthDayOf(int beginDay) { return beginDay % 31 + 1; }

// The periods placed on one cycle day: up to four Timeids, 0 for an empty place.
inline constexpr int kPeriodsPerDay = 4;
using CycleDay = std::array<int, kPeriodsPerDay>;

// Places period `timeid` on each of `days` (indexes into `cycle`, in the order given): into the
// first empty place of the day, unless a place of the day already holds the same period. Returns the
// days on which the period already stood (refused, listed to the operator); a day whose four places
// hold other periods is left as it is and not returned. Indexes outside `cycle` are ignored.
std::vector<int> placePeriod(std::vector<CycleDay>& cycle, int timeid, const std::vector<int>& days);

} // namespace kelvork::shifts
