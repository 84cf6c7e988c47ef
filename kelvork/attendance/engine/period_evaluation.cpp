/*
 * Picks which MemTab periods are judged, judges each one into the employee's StatTotals, then
 * moves the judged periods into MemUClass. The calls must run in that order:
 * SelectPeriodsToEvaluate marks rows MaxEvaluated, EvaluatePeriods reads only those rows and
 * writes their flags and texts, and MoveEvaluatedPeriods empties MemTab. One PeriodEvaluator
 * serves every row; for each period it resets the day type and trace, then takes the floating or
 * the fixed path. Both paths add to the shared totals, append unreadable times to `problems`, and
 * note figures only when the period is traced.
 */
#include "period_evaluation.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>

namespace kelvork::engine {

// A holiday is checked before the weekday, so a holiday on a weekend is a holiday. The day's
// midnight must lie in [begin, begin + Days days): with Days 3 from midnight of day 10, days 10 to
// 12 match and day 13 does not; Days 0 matches nothing.
int DayType(DayNumber day, const std::vector<HolidaySpan>& holidays)
{
    const Moment midnight = MomentOf(day, 0);
    for (const HolidaySpan& h : holidays)
        if (h.begin <= midnight && midnight < h.begin + static_cast<Moment>(h.Days) * kSecondsPerDay)
            return DayHoliday;
    const int weekday = WeekdayOf(day);
    return weekday == 0 || weekday == 6 ? DayRest : DayWorkday;
}

void SelectPeriodsToEvaluate(std::vector<MemTabRow>& memTab)
{
    // Undated rows are removed before indexing, so the stored `last` positions stay valid.
    std::erase_if(memTab, [](const MemTabRow& row) { return row.UDate.empty(); });

    struct DateState {
        bool chosen = false;  // the matching chose a period of this date
        std::size_t last = 0; // the date's last period in MemTab order
    };
    // The keys are views into the rows' UDate, so they hold only while memTab is not changed in
    // size; nothing below changes it.
    std::unordered_map<std::string_view, DateState> dates;
    for (std::size_t i = 0; i < memTab.size(); ++i) {
        DateState& d = dates[memTab[i].UDate.view()];
        // `chosen` is gathered before the next loop overwrites MaxFlag, which would hide it.
        d.chosen = d.chosen || memTab[i].MaxFlag == MaxChosenByPunches;
        d.last = i;
    }
    for (MemTabRow& row : memTab)
        if (row.MaxFlag == MaxChosenByPunches || !row.AutoClass)
            row.MaxFlag = MaxEvaluated;
    // A date whose matching chose nothing falls back to its last period: for auto periods A then B
    // with neither chosen, B is evaluated. The map's order does not matter because each date marks
    // a different row.
    for (const auto& [date, d] : dates)
        if (!d.chosen)
            memTab[d.last].MaxFlag = MaxEvaluated;
}

namespace {

class PeriodEvaluator {
public:
    // The evaluator only keeps references, so the context, totals and problems must outlive it.
    PeriodEvaluator(const EvaluationContext& ctx, StatTotals& totals, std::vector<RunProblem>& problems)
        : ctx_(ctx)
        , rules_(ctx.rules)
        , bp_(ctx.basePar)
        , t_(totals)
        , problems_(problems)
    {
    }

    void Evaluate(MemTabRow& row, PeriodTrace* trace)
    {
        trace_ = trace;
        const auto day = ParseDateText(row.UDate.view());
        // An unreadable date is reported and the period adds nothing to any total.
        if (!day)
            return Unreadable(row, "UDate", row.UDate.view());
        dayType_ = DayType(*day, ctx_.holidays);
        if (trace_ != nullptr)
            trace_->dayType = dayType_;
        if (row.IsFreeTime)
            EvaluateFloating(row);
        else
            EvaluateFixed(row);
    }

private:
    // Notes a figure in the period's trace. The numbers are on the stack until a trace wants them,
    // so an untraced run allocates nothing here.
    void Note(TraceFigure figure, double value, TraceRule rule, std::span<const TraceNumberValue> numbers)
    {
        if (trace_ != nullptr)
            trace_->figures.push_back({figure, value, rule, {numbers.begin(), numbers.end()}});
    }
    void Note(TraceFigure figure, double value, TraceRule rule,
              std::initializer_list<TraceNumberValue> numbers = {})
    {
        // The initializer list lives until the end of the full call, and Note copies the numbers
        // into the trace before it returns.
        Note(figure, value, rule, std::span<const TraceNumberValue>(numbers.begin(), numbers.size()));
    }

    TraceFigure DayOvertimeFigure() const
    {
        // This must pick the same day type as Rate and AddOvertime, so the traced figure names the
        // total that was raised.
        return dayType_ == DayHoliday ? TraceFigure::FOvertime
            : dayType_ == DayRest     ? TraceFigure::HOvertime
                                      : TraceFigure::WOvertime;
    }

    // Reads a clock or punch text of the period; reports it when it is set but unreadable.
    bool Read(const MemTabRow& row, const char* field, std::string_view text, Moment& out)
    {
        const auto m = ParseMoment(text);
        if (!m) {
            Unreadable(row, field, text);
            return false;
        }
        out = *m;
        return true;
    }

    void Unreadable(const MemTabRow& row, const char* field, std::string_view text)
    {
        // The problem carries the employee code, the table, and the date, period name and failing
        // field with its text.
        problems_.push_back(
            {row.Ucode.str(), "MemTab",
             row.UDate.str() + " " + row.TimeName.str() + " " + field + "=" + std::string(text),
             "period not evaluated: the time cannot be read"});
    }

    double Rate() const
    {
        return dayType_ == DayHoliday ? bp_.FOvertime : dayType_ == DayRest ? bp_.HOvertime : bp_.WOvertime;
    }

    // Adds an overtime figure to the total of its day type and to all overtime.
    void AddOvertime(double j, TraceRule rule, std::span<const TraceNumberValue> numbers)
    {
        (dayType_ == DayHoliday ? t_.FOvertime : dayType_ == DayRest ? t_.HOvertime : t_.WOvertime) += j;
        // Overtime counted by occurrences does not come through here and raises only Overtime, not
        // a day-type total.
        t_.Overtime += j;
        Note(TraceFigure::Overtime, j, rule, numbers);
        Note(DayOvertimeFigure(), j, rule, numbers);
    }

    // Early-arrival or late-departure overtime of e seconds beyond `set` minutes: the rate
    // multiplies the figure.
    void CountEdgeOvertime(Moment e, int set, TraceRule rule)
    {
        const std::array<TraceNumberValue, 3> numbers {{{TraceNumber::Seconds, static_cast<double>(e)},
                                                        {TraceNumber::SetMinutes, static_cast<double>(set)},
                                                        {TraceNumber::Rate, Rate()}}};
        // Counted by occurrences, an edge adds 1 whatever its length and rate.
        if (rules_.Item(ItemOvertime).Istimes) {
            t_.Overtime += 1;
            Note(TraceFigure::Overtime, 1, rule, numbers);
        } else {
            // Here the rate multiplies the converted figure, unlike a floating period, where it
            // multiplies the seconds first. If Figure gives 90 for 5400 seconds, a rate of 1.5
            // adds 135.
            AddOvertime(rules_.Figure(ItemOvertime, static_cast<double>(e), ValueKind::Seconds) * Rate(),
                        rule, numbers);
        }
    }

    void EvaluateFloating(MemTabRow& row)
    {
        // A missing punch on either side counts nothing, not even worked time.
        if (row.AOntime.empty() || row.AOfftime.empty()) {
            row.AbnorFlag = AbnorFreeIncomplete;
            Note(TraceFigure::Worktime, 0, TraceRule::FloatingIncomplete);
            return;
        }
        Moment in = 0, out = 0;
        if (!Read(row, "AOntime", row.AOntime.view(), in) || !Read(row, "AOfftime", row.AOfftime.view(), out))
            return;
        const Moment m = out - in;
        if (!row.IsOverTime) {
            // Worked hours come straight from the punches: 09:00 to 17:30 is 30600 seconds, or 8.5
            // hours.
            t_.Worktime += static_cast<double>(m) / 3600;
            Note(TraceFigure::Worktime, static_cast<double>(m) / 3600, TraceRule::FloatingWorked,
                 {{TraceNumber::Seconds, static_cast<double>(m)}});
            return;
        }
        // The rate multiplies the duration before it is converted and rounded.
        const double r = Rate();
        const double weighted = static_cast<double>(m) * r;
        // TAdd is written before the occurrence check, so it shows the weighted length even when
        // only one occurrence is counted.
        row.TAdd = FractionalLongDurationText(weighted);
        const TStatItem& item = rules_.Item(ItemOvertime);
        const std::array<TraceNumberValue, 2> numbers {
            {{TraceNumber::Seconds, static_cast<double>(m)}, {TraceNumber::Rate, r}}};
        if (item.Istimes) {
            t_.Overtime += 1;
            Note(TraceFigure::Overtime, 1, TraceRule::FloatingOvertime, numbers);
            return;
        }
        double j = 0;
        // weighted/60 gives minutes, and dividing by WorkLong gives the share of the period's
        // length. For example, 4 hours at rate 2 is 28800 weighted seconds, which is 480 minutes;
        // with WorkLong 480 and Workday 1 that is 1 workday.
        if (item.Units == UnitWorkdays) {
            if (row.WorkLong > 0) {
                j = rules_.Figure(ItemOvertime, row.Workday * (weighted / 60 / row.WorkLong),
                                  ValueKind::Workdays);
            } else {
                problems_.push_back(
                    {row.Ucode.str(), "MemTab",
                     row.UDate.str() + " " + row.TimeName.str() + " WorkLong=" + std::to_string(row.WorkLong),
                     "floating overtime counts 0 workdays: the period has no length"});
            }
        } else {
            j = rules_.Figure(ItemOvertime, weighted, ValueKind::Seconds);
        }
        // Reached also with j 0 after a zero WorkLong, so the trace still shows the period.
        AddOvertime(j, TraceRule::FloatingOvertime, numbers);
    }

    void EvaluateFixed(MemTabRow& row)
    {
        const bool noIn = row.AOntime.empty();
        const bool noOut = row.AOfftime.empty();
        // Every time the judgement needs is read first, so an unreadable one counts nothing at all.
        Moment on = 0, in = 0, off = 0, out = 0;
        // Each scheduled time is read only when its punch exists. Any unreadable time returns
        // before the totals are touched.
        if (!noIn &&
            (!Read(row, "OnTime", row.OnTime.view(), on) || !Read(row, "AOntime", row.AOntime.view(), in)))
            return;
        if (!noOut &&
            (!Read(row, "OffTime", row.OffTime.view(), off) ||
             !Read(row, "AOfftime", row.AOfftime.view(), out)))
            return;

        // Scheduled workdays and Normal are credited to every readable fixed period, absent ones
        // included.
        t_.scheduledWorkdays += row.Workday;
        const double normal = rules_.CountByPeriod(ItemNormal, row.WorkLong, row.Workday);
        t_.Normal += normal;
        const std::array<TraceNumberValue, 2> credited {
            {{TraceNumber::WorkLong, static_cast<double>(row.WorkLong)},
             {TraceNumber::Workday, row.Workday}}};
        Note(TraceFigure::Normal, normal, TraceRule::Scheduled, credited);
        // A period is absent when both punches are missing, or a required side is missing and its
        // Noclock setting is off. With OnFlag set, no check-in and Noclockin on, the period is not
        // absent; it is counted late further down instead.
        if ((noIn && noOut) || (noIn && row.OnFlag && !bp_.Noclockin) ||
            (noOut && row.OffFlag && !bp_.Noclockout)) {
            row.IsNowork = true;
            row.AbnorFlag = AbnorAbsent;
            const double absent = rules_.CountByPeriod(ItemAbsent, row.WorkLong, row.Workday);
            t_.Absenttime += absent;
            Note(TraceFigure::Absenttime, absent,
                 noIn && noOut                              ? TraceRule::AbsentNoPunch
                     : noIn && row.OnFlag && !bp_.Noclockin ? TraceRule::AbsentNoCheckIn
                                                            : TraceRule::AbsentNoCheckOut,
                 credited);
            // Returning here keeps an absent period out of Actual, Worktime and overtime.
            return;
        }

        Moment overtimeSum = 0; // the period's early-arrival and late-departure overtime, seconds
        if (!noIn) {
            // m is positive for a late check-in. With OnTime 08:00, AOntime 08:12 and LateTime 10,
            // 720 is more than 600, so the period is 720 seconds late. With AOntime 07:00,
            // OvertimeIn 30 and DeductIn, m is -3600 and the overtime is 3600 - 1800 = 1800.
            const Moment m = in - on;
            if (m > static_cast<Moment>(row.LateTime) * 60) {
                CountLate(row, m, TraceRule::LateBeyondGrace, {TraceNumber::GraceMinutes, row.LateTime});
            } else if (bp_.IsovertimeIn && m < -static_cast<Moment>(bp_.OvertimeIn) * 60) {
                const Moment e = bp_.DeductIn ? -m - static_cast<Moment>(bp_.OvertimeIn) * 60 : -m;
                overtimeSum = e;
                row.TAdd = DurationText(overtimeSum);
                CountEdgeOvertime(e, bp_.OvertimeIn, TraceRule::EarlyArrival);
            } else {
                Note(TraceFigure::Latetime, 0, TraceRule::OnTimeWithinGrace,
                     {{TraceNumber::Seconds, static_cast<double>(m)},
                      {TraceNumber::GraceMinutes, static_cast<double>(row.LateTime)}});
            }
        } else if (row.OnFlag) {
            // A missing check-in reaches here only when Noclockin is on, since otherwise the
            // period was already absent; it counts Latetime minutes of lateness.
            CountLate(row, static_cast<Moment>(bp_.Latetime) * 60, TraceRule::LateNoCheckIn,
                      {TraceNumber::SetMinutes, bp_.Latetime});
        } else {
            row.IsNoIn = true;
            row.AbnorFlag = AbnorNoIn;
            t_.Noin += 1;
            Note(TraceFigure::Noin, 1, TraceRule::NoCheckInNotRequired);
        }

        if (!noOut) {
            // m is positive for an early check-out. Late-departure overtime is added to the
            // early-arrival seconds, so TAdd shows both: 1800 early plus 2700 late gives 4500
            // seconds.
            const Moment m = off - out;
            if (m > static_cast<Moment>(row.EarlyTime) * 60) {
                CountEarly(row, m, TraceRule::EarlyBeyondGrace, {TraceNumber::GraceMinutes, row.EarlyTime});
            } else if (bp_.Isovertime && m < -static_cast<Moment>(bp_.Overtime) * 60) {
                const Moment e = bp_.DeductOut ? -m - static_cast<Moment>(bp_.Overtime) * 60 : -m;
                overtimeSum += e;
                row.TAdd = DurationText(overtimeSum);
                CountEdgeOvertime(e, bp_.Overtime, TraceRule::LateDeparture);
            } else {
                Note(TraceFigure::Earlytime, 0, TraceRule::LeftWithinGrace,
                     {{TraceNumber::Seconds, static_cast<double>(m)},
                      {TraceNumber::GraceMinutes, static_cast<double>(row.EarlyTime)}});
            }
        } else if (row.OffFlag) {
            CountEarly(row, static_cast<Moment>(bp_.Leavetime) * 60, TraceRule::EarlyNoCheckOut,
                       {TraceNumber::SetMinutes, bp_.Leavetime});
        } else {
            row.IsNoOut = true;
            // Flags written later win, so a period that is both late and early ends with
            // AbnorEarly.
            row.AbnorFlag = AbnorNoOut;
            t_.Noout += 1;
            Note(TraceFigure::Noout, 1, TraceRule::NoCheckOutNotRequired);
        }

        // Attended.
        t_.attendedWorkdays += row.Workday;
        t_.Actual += normal;
        Note(TraceFigure::Actual, normal, TraceRule::Attended, credited);
        if (!row.IsOverTime) {
            // Lateness and early leave were already taken off, so this credit yields the net:
            // WorkLong 480 and 720 seconds late make 8 - 0.2 = 7.8 hours.
            t_.Worktime += static_cast<double>(row.WorkLong) / 60;
            Note(TraceFigure::Worktime, static_cast<double>(row.WorkLong) / 60, TraceRule::WorkedCredited,
                 {{TraceNumber::WorkLong, static_cast<double>(row.WorkLong)}});
            return;
        }
        // An overtime period counts its whole length as overtime and adds no Worktime. Any edge
        // overtime counted above stays counted as well.
        const TStatItem& item = rules_.Item(ItemOvertime);
        const std::array<TraceNumberValue, 3> numbers {
            {{TraceNumber::WorkLong, static_cast<double>(row.WorkLong)},
             {TraceNumber::Workday, row.Workday},
             {TraceNumber::Rate, Rate()}}};
        if (item.Istimes) {
            t_.Overtime += 1; // TAdd stays as the check-in and check-out left it
            Note(TraceFigure::Overtime, 1, TraceRule::OvertimePeriod, numbers);
            return;
        }
        const double r = Rate();
        // The period length weighted in seconds replaces the edge text: WorkLong 240 at rate 2
        // gives 28800 seconds.
        row.TAdd = FractionalLongDurationText(static_cast<double>(row.WorkLong) * r * 60);
        const double j = item.Units == UnitWorkdays
            ? rules_.Figure(ItemOvertime, row.Workday * r, ValueKind::Workdays)
            : rules_.Figure(ItemOvertime, row.WorkLong * r, ValueKind::Minutes);
        AddOvertime(j, TraceRule::OvertimePeriod, numbers);
    }

    // A lateness of m seconds; `limit` is the grace or set minutes the rule measured against.
    void CountLate(MemTabRow& row, Moment m, TraceRule rule, std::pair<TraceNumber, int> limit)
    {
        // The lateness also comes off worked hours: 720 seconds is 0.2 hours.
        t_.Worktime -= static_cast<double>(m) / 3600;
        row.TLate = DurationText(m);
        row.AbnorFlag = AbnorLate;
        const double late = rules_.Count(ItemLate, static_cast<double>(m), ValueKind::Seconds);
        t_.Latetime += late;
        Note(TraceFigure::Latetime, late, rule,
             {{TraceNumber::Seconds, static_cast<double>(m)},
              {limit.first, static_cast<double>(limit.second)}});
        Note(TraceFigure::Worktime, -static_cast<double>(m) / 3600, TraceRule::WorkedLessLate,
             {{TraceNumber::Seconds, static_cast<double>(m)}});
    }

    void CountEarly(MemTabRow& row, Moment m, TraceRule rule, std::pair<TraceNumber, int> limit)
    {
        // This mirrors CountLate for leaving early, taking the same hours off Worktime.
        t_.Worktime -= static_cast<double>(m) / 3600;
        row.TEarly = DurationText(m);
        row.AbnorFlag = AbnorEarly;
        const double early = rules_.Count(ItemEarly, static_cast<double>(m), ValueKind::Seconds);
        t_.Earlytime += early;
        Note(TraceFigure::Earlytime, early, rule,
             {{TraceNumber::Seconds, static_cast<double>(m)},
              {limit.first, static_cast<double>(limit.second)}});
        Note(TraceFigure::Worktime, -static_cast<double>(m) / 3600, TraceRule::WorkedLessEarly,
             {{TraceNumber::Seconds, static_cast<double>(m)}});
    }

    const EvaluationContext& ctx_;
    const StatRules& rules_;
    const TBasePar& bp_;
    StatTotals& t_;
    std::vector<RunProblem>& problems_;
    int dayType_ = DayWorkday;
    PeriodTrace* trace_ = nullptr; // the period's trace, null when not traced
};

} // namespace

void EvaluatePeriods(std::vector<MemTabRow>& memTab, const EvaluationContext& ctx, StatTotals& totals,
                     std::vector<RunProblem>& problems, CalcTrace* trace)
{
    PeriodEvaluator evaluator(ctx, totals, problems);
    for (MemTabRow& row : memTab)
        if (row.MaxFlag == MaxEvaluated && !row.Ucode.empty())
            evaluator.Evaluate(row, trace != nullptr ? trace->Period(row.TraceIndex) : nullptr);
}

void MoveEvaluatedPeriods(std::vector<MemTabRow>& memTab, std::vector<MemUClassRow>& memUClass)
{
    for (MemTabRow& row : memTab)
        if (row.MaxFlag == MaxEvaluated && !row.Ucode.empty())
            memUClass.emplace_back(std::move(static_cast<PeriodFields&>(row)));
    // MemTab is emptied, so this must follow every step that still reads its rows, the leave
    // overlay among them.
    memTab.clear();
}

} // namespace kelvork::engine
