#include "leave_overlay.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>

namespace kelvork::engine {

namespace {

// A stretch of a period's time a leave covers, from its first to its last moment.
struct Stretch {
    Moment from = 0;
    Moment to = 0;
};

// What the overlay remembers of a period across the employee's leaves.
struct PeriodMemory {
    bool touched = false;
    bool absent = false;           // absent as the evaluation left it, before any leave
    bool workdayGivenBack = false; // its attended workday was taken off once already
    bool removed = false;          // a floating period a leave touched
    double givenBack = 0;          // of the absence or attendance the period counted
    std::vector<Stretch> covered;  // by the leaves laid so far, disjoint, in time order
    // The sides over all of the period's leaves (a side is cleared when any leave clears it),
    // settled once, when the last leave touching the period is laid.
    bool clearIn = false, openIn = false, clearOut = false, openOut = false;
    bool outFirst = false; // the last leave runs from inside the period to after its end
    std::size_t lastLeave = 0;
};

// The minutes of `s` that `covered` already holds; then `s` joins `covered`.
double AlreadyCovered(std::vector<Stretch>& covered, Stretch s)
{
    Moment overlap = 0;
    for (const Stretch& c : covered)
        overlap += std::max<Moment>(0, std::min(c.to, s.to) - std::max(c.from, s.from));
    std::vector<Stretch> merged;
    for (const Stretch& c : covered) {
        if (c.to < s.from || c.from > s.to) {
            merged.push_back(c);
        } else {
            s.from = std::min(s.from, c.from);
            s.to = std::max(s.to, c.to);
        }
    }
    merged.push_back(s);
    std::sort(merged.begin(), merged.end(),
              [](const Stretch& a, const Stretch& b) { return a.from < b.from; });
    covered = std::move(merged);
    return static_cast<double>(overlap) / 60;
}

// 1 for an item counted by occurrences, else the figure of `minutes` (unit minutes or hours) or
// of `workdays` (unit workdays).
double CountShare(const StatRules& rules, StatItemIndex item, double minutes, double workdays)
{
    const TStatItem& it = rules.Item(item);
    if (it.Istimes)
        return 1.0;
    if (it.Units == UnitMinutes || it.Units == UnitHours)
        return rules.Figure(item, minutes, ValueKind::Minutes);
    return rules.Figure(item, workdays, ValueKind::Workdays);
}

class LeaveOverlay {
public:
    LeaveOverlay(std::vector<MemTabRow>& memTab, const LeaveContext& ctx, StatTotals& totals,
                 MemStatRow& statRow, NumberedTable<MemAbnorRow>& memAbnor, std::vector<RunProblem>& problems,
                 CalcTrace* trace)
        : memTab_(memTab)
        , memory_(memTab.size())
        , ctx_(ctx)
        , rules_(ctx.rules)
        , t_(totals)
        , stat_(statRow)
        , memAbnor_(memAbnor)
        , problems_(problems)
        , trace_(trace)
    {
    }

    // Notes, for every period the leave `index` touches, how it leaves the period's sides; the
    // sides are settled when the last of the period's leaves is laid.
    void Plan(const LeaveRow& leave, std::size_t index)
    {
        const auto times = Times(leave, false);
        if (!times)
            return;
        for (std::size_t i = 0; i < memTab_.size(); ++i) {
            const MemTabRow& row = memTab_[i];
            if (!Touches(row, *times) || row.IsFreeTime || !ParseMoment(row.OnTime.view()) ||
                !ParseMoment(row.OffTime.view()))
                continue;
            PeriodMemory& mem = memory_[i];
            const bool onInside = row.OnTime <= times->lb;
            const bool offInside = row.OffTime >= times->le;
            const bool clearsIn = !onInside || row.OnTime == times->lb;
            const bool clearsOut = !offInside || row.OffTime == times->le;
            (clearsIn ? mem.clearIn : mem.openIn) = true;
            (clearsOut ? mem.clearOut : mem.openOut) = true;
            mem.outFirst = onInside && !offInside;
            mem.lastLeave = index;
        }
    }

    void Lay(const LeaveRow& leave, std::size_t index)
    {
        const auto times = Times(leave, true);
        if (!times)
            return;
        const std::string& lb = times->lb;
        const std::string& le = times->le;
        const Moment lbMoment = times->lbMoment;
        const Moment leMoment = times->leMoment;
        const std::string leaveType = LeaveType(leave.LeaveClassid);

        double w = 0; // minutes inside periods
        double d = 0; // workdays inside periods
        for (std::size_t i = 0; i < memTab_.size(); ++i) {
            MemTabRow& row = memTab_[i];
            PeriodMemory& mem = memory_[i];
            if (mem.removed || !Touches(row, *times))
                continue;
            period_ = trace_ != nullptr ? trace_->Period(row.TraceIndex) : nullptr;
            if (row.IsFreeTime) {
                mem.removed = true; // what the evaluation counted for it stays counted
                if (period_ != nullptr) {
                    period_->removedByLeave = true;
                    period_->leaves.push_back(
                        {MomentText(times->begin), MomentText(times->end), leave.LeaveClassid, 0, 0});
                }
                continue;
            }
            const auto on = ParseMoment(row.OnTime.view());
            const auto off = ParseMoment(row.OffTime.view());
            if (!on || !off) {
                problems_.push_back({row.Ucode.str(), "MemTab",
                                     row.UDate.str() + " " + row.TimeName.str() +
                                         " OnTime=" + row.OnTime.str() + " OffTime=" + row.OffTime.str(),
                                     "leave not laid over the period: its times cannot be read"});
                continue;
            }
            if (!mem.touched) {
                mem.touched = true;
                mem.absent = row.IsNowork;
            }
            row.AbnorFlag = AbnorNormal;
            row.Memo = row.Memo.empty() ? leaveType : row.Memo.str() + ";" + leaveType;
            if (KnownKind(leave.LeaveClassid) && row.MemoLeaves++ == 0)
                row.MemoClassid = leave.LeaveClassid;

            const bool onInside = row.OnTime <= lb;   // the period starts before the leave
            const bool offInside = row.OffTime >= le; // the period ends after the leave
            double k = 0;
            if (onInside && offInside)
                k = static_cast<double>(leMoment - lbMoment) / 60;
            else if (onInside)
                k = static_cast<double>(*off - lbMoment) / 60;
            else if (offInside)
                k = static_cast<double>(leMoment - *on) / 60;
            else
                k = row.WorkLong;
            const double wl = row.WorkLong;
            double dk = wl > 0 ? row.Workday * k / wl : 0;
            if (wl < k) {
                k = wl;
                dk = row.Workday;
            }

            if (index == mem.lastLeave)
                SettleSides(row, mem);

            // The period gives back the part of it this leave covers and earlier ones did not,
            // never more in all than it counted.
            const double kNew = std::max(
                0.0, k - AlreadyCovered(mem.covered, {std::max(*on, lbMoment), std::min(*off, leMoment)}));
            const double dkNew = wl > 0 ? row.Workday * kNew / wl : 0;
            const StatItemIndex item = mem.absent ? ItemAbsent : ItemNormal;
            const double counted = rules_.CountByPeriod(item, row.WorkLong, row.Workday);
            const double share = std::min(CountShare(rules_, item, kNew, dkNew), counted - mem.givenBack);
            mem.givenBack += share;
            if (period_ != nullptr) {
                period_->leaves.push_back(
                    {MomentText(times->begin), MomentText(times->end), leave.LeaveClassid, k, dk});
                Note(mem.absent ? TraceFigure::Absenttime : TraceFigure::Actual, -share,
                     mem.absent ? TraceRule::LeaveGivesBackAbsence : TraceRule::LeaveGivesBackActual,
                     {{TraceNumber::Minutes, k},
                      {TraceNumber::NewMinutes, kNew},
                      {TraceNumber::Counted, counted}});
            }
            if (mem.absent) {
                row.IsNowork = false;
                t_.Absenttime -= share;
            } else {
                if (!mem.workdayGivenBack) {
                    t_.attendedWorkdays -= row.Workday;
                    mem.workdayGivenBack = true;
                }
                t_.Actual -= share;
            }
            w += k;
            d += dk;
        }

        double figure = 0;
        if (leave.LeaveClassid != 0) {
            figure = CountShare(rules_, ItemLeave, w, d);
            t_.Leave += figure;
            if (const auto column = ctx_.memStat.ColumnOfClass(leave.LeaveClassid);
                column && *column < stat_.LeaveClasses.size())
                stat_.LeaveClasses[*column] += figure;
        } else {
            t_.tripWorkdays += d;
            figure = CountShare(rules_, ItemBLeave, w, d);
            t_.Busyleave += figure;
        }
        if (trace_ != nullptr) {
            const bool trip = leave.LeaveClassid == 0;
            trace_->otherFigures.push_back({MomentText(times->begin).substr(0, 10),
                                            {trip ? TraceFigure::Busyleave : TraceFigure::Leave,
                                             figure,
                                             trip ? TraceRule::TripFigure : TraceRule::LeaveFigure,
                                             {{TraceNumber::Minutes, w}, {TraceNumber::Workday, d}}}});
        }

        MemAbnorRow entry;
        entry.Ucode = stat_.Ucode.view();
        entry.Udept = stat_.Udept.view();
        entry.Uname = stat_.Uname.view();
        entry.Begintime = MomentText(times->begin);
        entry.Endtime = MomentText(times->end);
        entry.Timelong = FractionalLongDurationText(w * 60);
        entry.Workday = RoundTenthHalfEven(d);
        entry.Abnorshow = leaveType;
        entry.Remark = leave.Whys;
        memAbnor_.Append(std::move(entry));
    }

    // Removes the floating periods the leaves touched.
    void RemoveTouchedFloating()
    {
        std::size_t i = 0;
        std::erase_if(memTab_, [&](const MemTabRow&) { return memory_[i++].removed; });
    }

private:
    void Note(TraceFigure figure, double value, TraceRule rule,
              std::initializer_list<TraceNumberValue> numbers = {})
    {
        if (period_ != nullptr)
            period_->figures.push_back({figure, value, rule, numbers});
    }

    // A leave's ends: as texts cut to the minute (clock texts compare with them) and as moments.
    struct LeaveTimes {
        std::string lb, le;
        Moment lbMoment = 0, leMoment = 0;
        Moment begin = 0, end = 0;
    };

    // The leave's times when it counts (within the span, readable, not ending before it begins);
    // `report` lists a leave that cannot be used.
    std::optional<LeaveTimes> Times(const LeaveRow& leave, bool report)
    {
        const auto begin = ParseMoment(leave.BeginTime);
        const auto end = ParseMoment(leave.EndTime);
        if (!begin || !end) {
            if (report)
                Report(leave, "leave left out: its times cannot be read");
            return std::nullopt;
        }
        if (!(*begin<ctx_.spanEnd&& * end> ctx_.spanBegin))
            return std::nullopt; // outside the span
        if (*end < *begin) {
            if (report)
                Report(leave, "leave left out: it ends before it begins");
            return std::nullopt;
        }
        return LeaveTimes {MomentText(*begin).substr(0, 16),
                           MomentText(*end).substr(0, 16),
                           *begin - *begin % 60,
                           *end - *end % 60,
                           *begin,
                           *end};
    }

    // An evaluated period the leave reaches into (clock texts compared as text).
    static bool Touches(const MemTabRow& row, const LeaveTimes& t)
    {
        return row.MaxFlag == MaxEvaluated && row.OffTime >= t.lb && row.OnTime <= t.le;
    }

    // A side is cleared when any of the period's leaves clears it, else opened; each side's effects
    // happen once. AbnorFlag ends 5 when the check-out side was opened, else 4 when the check-in
    // side was, else 0 (as the leaves left it).
    void SettleSides(MemTabRow& row, const PeriodMemory& mem)
    {
        bool inOpened = false;
        bool outOpened = false;
        auto in = [&] {
            if (mem.clearIn)
                ClearCheckIn(row);
            else if (mem.openIn)
                inOpened = OpenCheckIn(row);
        };
        auto out = [&] {
            if (mem.clearOut)
                ClearCheckOut(row);
            else if (mem.openOut)
                outOpened = OpenCheckOut(row);
        };
        if (mem.outFirst) {
            out();
            in();
        } else {
            in();
            out();
        }
        row.AbnorFlag = outOpened ? AbnorNoOut : inOpened ? AbnorNoIn : row.AbnorFlag;
    }

    // A business trip, or a leave whose class is still in the table: Memo names it.
    bool KnownKind(int classid) const { return classid == 0 || FindLeaveClass(ctx_.params, classid); }

    std::string LeaveType(int classid) const
    {
        if (classid == 0)
            return ctx_.texts.Beaway;
        const TLeaveClass* c = FindLeaveClass(ctx_.params, classid);
        return c ? c->Classname : std::string();
    }

    void Report(const LeaveRow& leave, const char* text)
    {
        problems_.push_back({leave.Userid, "UserLeave",
                             "Lsh=" + std::to_string(leave.Lsh) + " BeginTime=" + leave.BeginTime +
                                 " EndTime=" + leave.EndTime,
                             text});
    }

    // The employee still had to check in before the leave began; true when that is counted now.
    bool OpenCheckIn(MemTabRow& row)
    {
        if (!row.AOntime.empty() || row.IsNoIn)
            return false;
        row.IsNoIn = true;
        t_.Noin += 1;
        Note(TraceFigure::Noin, 1, TraceRule::LeaveOpensCheckIn);
        return true;
    }

    bool OpenCheckOut(MemTabRow& row)
    {
        if (!row.AOfftime.empty() || row.IsNoOut)
            return false;
        row.IsNoOut = true;
        t_.Noout += 1;
        Note(TraceFigure::Noout, 1, TraceRule::LeaveOpensCheckOut);
        return true;
    }

    // The leave explains a missing check-in and a lateness.
    void ClearCheckIn(MemTabRow& row)
    {
        if (row.IsNoIn) {
            row.IsNoIn = false;
            t_.Noin -= 1;
            Note(TraceFigure::Noin, -1, TraceRule::LeaveClearsCheckIn);
        }
        if (!row.TLate.empty()) {
            GiveBack(row, row.TLate.view(), ItemLate, t_.Latetime, TraceRule::LeaveClearsCheckIn);
            row.TLate.clear();
        }
    }

    void ClearCheckOut(MemTabRow& row)
    {
        if (row.IsNoOut) {
            row.IsNoOut = false;
            t_.Noout -= 1;
            Note(TraceFigure::Noout, -1, TraceRule::LeaveClearsCheckOut);
        }
        if (!row.TEarly.empty()) {
            GiveBack(row, row.TEarly.view(), ItemEarly, t_.Earlytime, TraceRule::LeaveClearsCheckOut);
            row.TEarly.clear();
        }
    }

    // Gives a lateness or early leave (a duration text) back to Worktime and its total.
    void GiveBack(const MemTabRow& row, std::string_view duration, StatItemIndex item, double& total,
                  TraceRule rule)
    {
        const auto seconds = ParseTimeOfDay(duration);
        if (!seconds) {
            problems_.push_back({row.Ucode.str(), "MemTab",
                                 row.UDate.str() + " " + row.TimeName.str() + " " + std::string(duration),
                                 "not given back: the duration cannot be read"});
            return;
        }
        t_.Worktime += static_cast<double>(*seconds) / 3600;
        const double figure = rules_.Count(item, *seconds, ValueKind::Seconds);
        total -= figure;
        const double s = static_cast<double>(*seconds);
        Note(item == ItemLate ? TraceFigure::Latetime : TraceFigure::Earlytime, -figure, rule,
             {{TraceNumber::Seconds, s}});
        Note(TraceFigure::Worktime, s / 3600, rule, {{TraceNumber::Seconds, s}});
    }

    std::vector<MemTabRow>& memTab_;
    std::vector<PeriodMemory> memory_;
    const LeaveContext& ctx_;
    const StatRules& rules_;
    StatTotals& t_;
    MemStatRow& stat_;
    NumberedTable<MemAbnorRow>& memAbnor_;
    std::vector<RunProblem>& problems_;
    CalcTrace* trace_;
    PeriodTrace* period_ = nullptr; // the trace of the period being laid over, null when not traced
};

} // namespace

void OverlayLeaves(std::vector<MemTabRow>& memTab, std::span<const LeaveRow* const> leaves,
                   const LeaveContext& ctx, StatTotals& totals, MemStatRow& statRow,
                   NumberedTable<MemAbnorRow>& memAbnor, std::vector<RunProblem>& problems, CalcTrace* trace)
{
    if (leaves.empty())
        return;
    LeaveOverlay overlay(memTab, ctx, totals, statRow, memAbnor, problems, trace);
    for (std::size_t i = 0; i < leaves.size(); ++i)
        overlay.Plan(*leaves[i], i);
    for (std::size_t i = 0; i < leaves.size(); ++i)
        overlay.Lay(*leaves[i], i);
    overlay.RemoveTouchedFloating();
}

void AddOutAndFreeOvertime(const std::vector<MemRecordRow>& memRecord, const StatRules& rules,
                           const CalcTexts& texts, StatTotals& totals, NumberedTable<MemAbnorRow>& memAbnor,
                           std::vector<RunProblem>& problems, CalcTrace* trace)
{
    for (std::size_t i = 0; i + 1 < memRecord.size(); ++i) {
        const MemRecordRow& first = memRecord[i];
        const MemRecordRow& second = memRecord[i + 1];
        if (first.Handling == PunchHandling::Delete)
            continue;
        const bool freeOvertime = first.Utype == "i" && second.Utype == "o";
        const bool goingOut = first.Utype == "0" && second.Utype == "1";
        if (!freeOvertime && !goingOut)
            continue;

        const auto from = ParseMoment(first.Checktime.view());
        const auto to = ParseMoment(second.Checktime.view());
        if (!from || !to) {
            problems.push_back({first.Ucode.str(), "MemRecord",
                                "Checktime=" + first.Checktime.str() + " Checktime=" + second.Checktime.str(),
                                "no going-out or free-overtime entry: a punch time cannot be read"});
            ++i;
            continue;
        }
        const Moment m = *to - *from;
        MemAbnorRow entry;
        entry.Ucode = first.Ucode.view();
        entry.Udept = first.Udept.view();
        entry.Uname = first.Uname.view();
        entry.Begintime = first.Checktime.view();
        entry.Endtime = second.Checktime.view();
        entry.Timelong = DurationText(m);
        entry.Workday = 0;
        const double seconds = static_cast<double>(m);
        const TraceRule rule = freeOvertime ? TraceRule::FreeOvertimePair : TraceRule::GoingOutPair;
        auto note = [&](TraceFigure figure, double value) {
            if (trace == nullptr)
                return;
            FigureTrace f {figure, value, rule, {{TraceNumber::Seconds, seconds}}};
            if (PeriodTrace* period = trace->PeriodOfListed(i))
                period->figures.push_back(std::move(f));
            else
                trace->otherFigures.push_back({first.Checktime.str().substr(0, 10), std::move(f)});
        };
        if (freeOvertime) {
            entry.Abnorshow = texts.RecordAbnor1;
            const double figure = rules.Count(ItemFreeOT, seconds, ValueKind::Seconds);
            totals.Freeovertime += figure;
            note(TraceFigure::Freeovertime, figure);
        } else {
            entry.Abnorshow = texts.RecordAbnor2;
            totals.Worktime -= seconds / 3600;
            const double figure = rules.Count(ItemOut, seconds, ValueKind::Seconds);
            totals.Awaytime += figure;
            note(TraceFigure::Awaytime, figure);
            note(TraceFigure::Worktime, -seconds / 3600);
        }
        memAbnor.Append(std::move(entry));
        ++i; // continue after the second punch
    }
}

} // namespace kelvork::engine
