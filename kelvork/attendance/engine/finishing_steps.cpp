/*
 * Carries out the two standard finishing steps of one employee: the leaves and outings, which
 * change the employee's totals, MemStat row and MemAbnor, and the day marks written into the
 * MemDay row. WithStandardFinishing puts these in as the default hooks.
 */
#include "finishing_steps.h"

#include "day_marks.h"
#include "leave_overlay.h"

namespace kelvork::engine {

void LayLeavesAndOutings(EmployeeRun& run)
{
    // memStatRow was taken in Calculate before the employee's row was appended.
    MemStatRow& stat = run.tables.MemStat.table.rows[run.memStatRow];
    const LeaveContext ctx {run.rules,
                            run.input.parameters,
                            run.input.texts,
                            run.tables.MemStat,
                            MomentOf(run.request.firstDate, run.request.firstTime),
                            MomentOf(run.request.lastDate, run.request.lastTime)};
    // Leaves are laid before the going-out and free-overtime pairs are read from the punch list.
    OverlayLeaves(run.memTab, run.leaves, ctx, run.totals, stat, run.tables.MemAbnor, run.problems,
                  run.trace);
    AddOutAndFreeOvertime(run.memRecord.rows, run.rules, run.input.texts, run.totals, run.tables.MemAbnor,
                          run.problems, run.trace);
}

void MarkDays(EmployeeRun& run)
{
    WriteDayMarks(run.memTab, run.request.firstDate, run.input.parameters.leaveClasses,
                  run.tables.MemDay[run.memDayRow]);
}

RunCallbacks WithStandardFinishing(RunCallbacks callbacks)
{
    // Only empty hooks are filled; a hook that is already set stays.
    if (!callbacks.leavesAndOutings)
        callbacks.leavesAndOutings = LayLeavesAndOutings;
    if (!callbacks.dayMarks)
        callbacks.dayMarks = MarkDays;
    return callbacks;
}

} // namespace kelvork::engine
