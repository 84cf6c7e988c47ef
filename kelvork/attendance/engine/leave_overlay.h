#pragma once
// Leaves and business trips laid over an employee's evaluated periods, and the going-out and
// free-overtime entries made from the listed punches. Both add rows to MemAbnor and change the
// employee's totals; they run after the period evaluation and before the totals are finished.

#include <span>
#include <vector>

#include "calc_input.h"
#include "calc_texts.h"
#include "calc_trace.h"
#include "parameters.h"
#include "statistics.h"
#include "working_tables.h"

namespace kelvork::engine {

// What the leave overlay reads besides the periods and leaves. Everything is borrowed for the call.
struct LeaveContext {
    const StatRules& rules;
    const AttendanceParameters& params; // the leave classes
    const CalcTexts& texts;             // Beaway, the Memo and Abnorshow text of a business trip
    const MemStatTable& memStat;        // the leave-class columns of MemStat
    Moment spanBegin = 0;               // the run's first date at its first time
    Moment spanEnd = 0;                 // the run's last date at its last time
};

// Lays the employee's leaves (UserLeave rows, in table order) over the evaluated periods of
// `memTab`. A leave counts when it begins before the span's end and ends after its beginning.
// Each leave touching a period opens or clears that period's check-in and check-out sides, gives
// back its absence or its attendance and marks the period's Memo; touched floating periods are
// removed. Per leave, its minutes and workdays inside periods go to Leave and to the class's
// MemStat column of `statRow` (a trip: to Busyleave and the trip workdays), and one MemAbnor row
// is appended.
//
// A period touched by several leaves stays absent (or attended) for every one of them, gives back
// its attended workday once, and gives back of its absence or attendance only what the leaves
// cover together, each later leave the part earlier ones did not cover, never more in all than the
// period counted. Its check-in and check-out sides are settled once, after all of its leaves: a
// side is cleared when any leave clears it, so the order of the leaves does not matter. Each
// leave's own figures (Leave, its class, Busyleave, trip workdays, its MemAbnor row) stay its own.
// A leave whose times cannot be read, or which ends before it begins, is reported in `problems`
// and left out. With `trace`, each traced period notes the leaves laid over it and what each gave
// back or changed.
void OverlayLeaves(std::vector<MemTabRow>& memTab, std::span<const LeaveRow* const> leaves,
                   const LeaveContext& ctx, StatTotals& totals, MemStatRow& statRow,
                   NumberedTable<MemAbnorRow>& memAbnor, std::vector<RunProblem>& problems,
                   CalcTrace* trace = nullptr);

// Walks the employee's listed punches (MemRecord, `Lsh` order): an "i" not proposed for deletion
// directly followed by an "o" is a free-overtime entry, a "0" not proposed for deletion directly
// followed by a "1" a going-out entry. Each entry appends a MemAbnor row; free overtime counts
// Freeovertime, going out takes its hours off Worktime and counts Awaytime. Punch times that
// cannot be read are reported and make no entry.
// With `trace`, each entry's figures are noted with the period of its first punch (free overtime,
// outside every period, among the trace's other figures).
void AddOutAndFreeOvertime(const std::vector<MemRecordRow>& memRecord, const StatRules& rules,
                           const CalcTexts& texts, StatTotals& totals, NumberedTable<MemAbnorRow>& memAbnor,
                           std::vector<RunProblem>& problems, CalcTrace* trace = nullptr);

} // namespace kelvork::engine
