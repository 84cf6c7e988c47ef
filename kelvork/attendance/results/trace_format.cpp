/*
 * Writes a calculation trace as readable text. WriteTraceText collects every date touched by a
 * period, an unplaced punch, a figure of no period or a rest day into a sorted set. For each date
 * it writes the rest-day heading, then the periods, other punches and other figures, with a blank
 * line between blocks. WritePeriod, WritePunch and WriteFigure take all wording from TraceTexts;
 * figures go through Number and Signed. FigureName is shared with the JSON writer.
 */
#include "trace_format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <set>
#include <string>
#include <string_view>

#include "statistics.h"

namespace kelvork::results {

using namespace engine;

namespace {

// The figure is tidied first, then written in its shortest round-trip form by to_chars; 32
// characters hold any double's shortest form. A conversion error yields "0".
std::string Number(double value)
{
    value = TidyFigure(value);
    // -0 compares equal to 0, so assigning 0 drops the sign before it can print as "-0".
    if (value == 0)
        value = 0; // no "-0"
    std::array<char, 32> buffer {};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return ec == std::errc() ? std::string(buffer.data(), end) : std::string("0");
}

// Signed, so a figure given back reads "-20" and one added "+20".
std::string Signed(double value)
{
    // The plus is tested on the raw value but skipped when the tidied text is "0". So 20 gives
    // "+20", -20 gives "-20", and a tiny positive that tidies to zero gives "0".
    const std::string text = Number(value);
    return value > 0 && text != "0" ? "+" + text : text;
}

// The date part of a "yyyy-mm-dd HH:mm:ss" text.
std::string_view DateOf(std::string_view moment) { return moment.substr(0, 10); }

std::string_view TypeCodeText(PunchType type) { return PunchTypeCode(type); }

void WritePunch(const PunchTrace& p, const TraceTexts& t, std::ostream& out)
{
    // One line per punch: time, raw type text and fate. Then an optional confirmed note, and the
    // proposed deletion or retype with its target type code.
    out << "    " << p.time << "  " << p.type << "  " << t.Fate(p.fate);
    if (p.confirmed)
        out << " (" << t.Confirmed << ")";
    if (p.handling == PunchHandling::Delete)
        out << "; " << t.ProposeDelete;
    else if (p.handling == PunchHandling::Retype)
        out << "; " << t.ProposeRetype << " " << TypeCodeText(p.retypeTo);
    out << "\n";
}

void WriteFigure(const FigureTrace& f, const TraceTexts& t, std::ostream& out)
{
    // Field name, signed change and rule. Any numbers the rule used follow in brackets, e.g.
    // "[name 5, name 0.5]".
    out << "    " << FigureName(f.figure) << " " << Signed(f.value) << ": " << t.Rule(f.rule);
    if (!f.numbers.empty()) {
        out << " [";
        for (std::size_t i = 0; i < f.numbers.size(); ++i)
            out << (i == 0 ? "" : ", ") << t.Number(f.numbers[i].name) << " " << Number(f.numbers[i].value);
        out << "]";
    }
    out << "\n";
}

void WritePeriod(const PeriodTrace& p, const TraceTexts& t, std::ostream& out)
{
    out << "== " << p.date << "  " << t.Period << " " << p.name << " (" << p.timeid << ") ==\n";
    // A cycle plan shows its schedule, cycle day and assignment start; any other source reads as a
    // temporary shift.
    if (p.source == PlanSourceKind::Cycle) {
        out << "  " << t.PlanCycle << " " << p.schid << ", " << t.PlanCycleDay << " " << p.cycleDay << ", "
            << t.PlanAssignedFrom << " " << p.assignmentBegin;
    } else {
        out << "  " << t.PlanTempShift;
    }
    out << "; " << t.Day(p.dayType) << "\n";
    out << "  " << t.Selection(p.selection) << "\n";
    // The choosing punch appears only for automatically chosen periods that recorded one.
    if (p.automatic && !p.choosingPunch.empty())
        out << "    " << t.ChoosingPunch << " " << p.choosingPunch << "; " << t.Candidates << " "
            << p.candidates << "\n";
    out << "  " << t.WorkTimes << " " << p.onTime << " - " << p.offTime << "; " << t.CheckInWindow << " "
        << p.sOnTime << " - " << p.eOnTime << "; " << t.CheckOutWindow << " " << p.sOffTime << " - "
        << p.eOffTime << "\n";
    out << "  " << t.LateGrace << " " << p.lateGrace << "; " << t.EarlyGrace << " " << p.earlyGrace;
    if (p.mustIn)
        out << "; " << t.MustIn;
    if (p.mustOut)
        out << "; " << t.MustOut;
    if (p.floating)
        out << "; " << t.Floating;
    if (p.overtime)
        out << "; " << t.OvertimePeriod;
    out << "; " << t.Credited << " " << p.workLong << " / " << Number(p.workday) << "\n";
    // The result line, like the figures section below, appears only for evaluated periods. Punches
    // are always listed, with a "no punches" line when empty.
    if (p.evaluated) {
        out << "  " << t.Result << ": AOntime=" << p.actualIn << " AOfftime=" << p.actualOut
            << " TLate=" << p.tLate << " TEarly=" << p.tEarly << " TAdd=" << p.tAdd << " Memo=" << p.memo
            << " AbnorFlag=" << p.abnorFlag << "\n";
    }
    if (p.removedByLeave)
        out << "  " << t.RemovedByLeave << "\n";

    out << "  " << t.Punches << ":\n";
    if (p.punches.empty())
        out << "    " << t.NoPunches << "\n";
    for (const PunchTrace& punch : p.punches)
        WritePunch(punch, t, out);

    if (p.evaluated) {
        out << "  " << t.Figures << ":\n";
        if (p.figures.empty())
            out << "    " << t.NoFigures << "\n";
        for (const FigureTrace& f : p.figures)
            WriteFigure(f, t, out);
    }

    if (!p.leaves.empty()) {
        out << "  " << t.Leaves << ":\n";
        for (const LeaveTrace& l : p.leaves) {
            out << "    " << l.begin << " - " << l.end << "  ";
            // A classid of 0 marks a business trip rather than a leave class.
            if (l.classid == 0)
                out << t.BusinessTrip;
            else
                out << t.LeaveClass << " " << l.classid;
            out << "; " << t.LeaveCovers << " " << Number(l.minutes) << " / " << Number(l.workdays) << "\n";
        }
    }
}

} // namespace

// The figure's numeric value indexes the sixteen names directly, so the table's order must follow
// the codes' values.
std::string_view FigureName(TraceFigure figure)
{
    static constexpr std::array<std::string_view, 16> kNames = {
        "Normal",    "Actual",    "Absenttime", "Latetime", "Earlytime",    "Noin",     "Noout", "Overtime",
        "WOvertime", "HOvertime", "FOvertime",  "Worktime", "Freeovertime", "Awaytime", "Leave", "Busyleave",
    };
    return kNames[static_cast<std::size_t>(figure)];
}

void WriteTraceText(const CalcTrace& trace, const TraceTexts& t, std::ostream& out)
{
    // A std::set sorts and merges the dates. For "yyyy-mm-dd" texts, text order is date order.
    // Unplaced punches contribute the first ten characters of their time.
    std::set<std::string> dates;
    for (const PeriodTrace& p : trace.periods)
        dates.insert(p.date);
    for (const PunchTrace& p : trace.unplaced)
        dates.insert(std::string(DateOf(p.time)));
    for (const CalcTrace::DayFigure& f : trace.otherFigures)
        dates.insert(f.date);
    std::set<std::string> restDays;
    for (DayNumber d : trace.restDays)
        restDays.insert(DateText(d));
    dates.insert(restDays.begin(), restDays.end());
    // No date from any source means nothing was planned; one line is written instead of blocks.
    if (dates.empty()) {
        out << t.NothingPlanned << "\n";
        return;
    }
    bool first = true;
    for (const std::string& date : dates) {
        // first is shared across all dates, so a blank line precedes every block except the very
        // first of the output.
        auto separate = [&] {
            if (!first)
                out << "\n";
            first = false;
        };
        if (restDays.contains(date)) {
            separate();
            out << "== " << date << "  " << t.RestDay << " ==\n";
        }
        // Each date rescans all periods, unplaced punches and other figures, keeping their
        // original order within the date.
        for (const PeriodTrace& p : trace.periods) {
            if (p.date == date) {
                separate();
                WritePeriod(p, t, out);
            }
        }
        // Each section heading is written once, before the first matching item, and skipped when
        // the date has none. It is reset for the figures section.
        bool heading = false;
        for (const PunchTrace& p : trace.unplaced) {
            if (DateOf(p.time) != date)
                continue;
            if (!heading) {
                separate();
                out << "== " << date << "  " << t.OtherPunches << " ==\n";
                heading = true;
            }
            WritePunch(p, t, out);
        }
        heading = false;
        for (const CalcTrace::DayFigure& f : trace.otherFigures) {
            if (f.date != date)
                continue;
            if (!heading) {
                separate();
                out << "== " << date << "  " << t.OtherFigures << " ==\n";
                heading = true;
            }
            WriteFigure(f.figure, t, out);
        }
    }
}

} // namespace kelvork::results
