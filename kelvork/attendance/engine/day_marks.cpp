/*
 * Turns one employee's evaluated periods into the day marks of his MemDay row. Each period's mark
 * comes from its leave codes or its AbnorFlag, and is placed at its day's offset from firstDate.
 */
#include "day_marks.h"

namespace kelvork::engine {

std::string DayMark(const MemTabRow& period, const std::vector<TLeaveClass>& leaveClasses)
{
    if (period.MemoLeaves > 0) {
        if (period.MemoLeaves == 1 && period.MemoClassid == 0)
            return "BL";
        // A class id missing from the table falls through to "L".
        if (period.MemoLeaves == 1) {
            for (const TLeaveClass& c : leaveClasses)
                if (c.Classid == period.MemoClassid)
                    return c.Showas;
        }
        return "L";
    }
    switch (period.AbnorFlag) {
    case AbnorNormal:
        return period.IsOverTime ? "+" : "/";
    case AbnorLate:
        return ">";
    case AbnorEarly:
        return "<";
    case AbnorAbsent:
        return "-";
    case AbnorNoIn:
        return "[";
    case AbnorNoOut:
        return "]";
    default:
        return "";
    }
}

void WriteDayMarks(const std::vector<MemTabRow>& memTab, DayNumber firstDate,
                   const std::vector<TLeaveClass>& leaveClasses, MemDayRow& dayRow)
{
    for (const MemTabRow& period : memTab) {
        if (period.UDate.empty() || period.MaxFlag != MaxEvaluated)
            continue;
        const auto date = ParseDateText(period.UDate.view());
        if (!date)
            continue; // the evaluation reported it
        const long n = static_cast<long>(*date) - firstDate + 1;
        // The periods come in date order, so the first one past the row's last day ends the walk;
        // periods before firstDate are only skipped.
        if (n > static_cast<long>(dayRow.Day.size()))
            break;
        if (n < 1)
            continue;
        const std::string mark = DayMark(period, leaveClasses);
        Text<10>& field = dayRow.Day[static_cast<std::size_t>(n - 1)];
        // Periods marked "/", ">" and then "/" on one day leave ">".
        if (field.empty() || (!mark.empty() && mark != "/"))
            field = mark;
    }
}

} // namespace kelvork::engine
