#pragma once
// The "why" of one employee's figures: what the calculation decided for each planned period and on
// what grounds, recorded while it calculates. Everything is a code or a number, never a word: the
// words come from a formatter (attendance/results) in the reader's language. A result screen shows
// the trace of a selected row; kelvork-calc --explain prints it.
//
// Recording is asked for one employee of a run (RunCallbacks::trace). Every step takes the trace
// as a pointer that is null when nobody asks, and then records nothing.

#include <cstdint>
#include <string>
#include <vector>

#include "coded_values.h"
#include "date_time.h"

namespace kelvork::engine {

// Where a planned period came from.
enum class PlanSourceKind : std::uint8_t {
    Cycle,     // the cycle assigned to the employee on that date
    TempShift, // a temporary shift, which replaces the cycle's periods of its date
};

// Why a period was evaluated, or not.
enum class SelectionReason : std::uint8_t {
    NotAutomatic,    // a cycle without automatic selection: every period counts
    ChosenByPunches, // automatic selection: a punch inside its windows chose it
    LastOfDate,      // automatic selection, no punch chose a period of the date: its last one counts
    NotChosen,       // automatic selection: another period of the date counts
};

// What became of a punch.
enum class PunchFate : std::uint8_t {
    CheckIn,          // the period's check-in
    CheckOut,         // the period's check-out
    Superseded,       // was a check-in or check-out; a later punch of the same kind took its place
    Duplicate,        // the period's check-in is taken and its check-out window has not begun
    BetweenWindows,   // after the check-in window, before the check-out window, no check-in yet
    GoingOut,         // going out, paired with the back punch after it
    Back,             // back from going out
    BackLeftOut,      // a back punch that is neither back nor a check-out: not listed
    OutsideWindows,   // inside no period's windows, not paired
    FreeOvertimeFrom, // the first of a free-overtime pair outside every period
    FreeOvertimeTo,   // its second
    ConfirmedAlone,   // a confirmed punch of a type that belongs to no period
};

// The figures a period or a leave changes, by their MemStat names (Worktime in hours).
enum class TraceFigure : std::uint8_t {
    Normal,
    Actual,
    Absenttime,
    Latetime,
    Earlytime,
    Noin,
    Noout,
    Overtime,
    WOvertime,
    HOvertime,
    FOvertime,
    Worktime,
    Freeovertime,
    Awaytime,
    Leave,
    Busyleave,
};

// The rule that produced a figure.
enum class TraceRule : std::uint8_t {
    Scheduled,            // Normal: each evaluated period counts its credited time
    Attended,             // Actual: the period was attended
    AbsentNoPunch,        // neither check-in nor check-out
    AbsentNoCheckIn,      // a required check-in is missing and missing check-ins are not forgiven
    AbsentNoCheckOut,     // the same for the check-out
    LateBeyondGrace,      // the check-in came later than the start plus the lateness grace
    LateNoCheckIn,        // a required check-in is missing but forgiven: counted late by the set minutes
    OnTimeWithinGrace,    // the check-in came within the lateness grace: nothing counted
    EarlyBeyondGrace,     // the check-out came earlier than the end less the early-leave grace
    EarlyNoCheckOut,      // a required check-out is missing but forgiven: counted early by the set minutes
    LeftWithinGrace,      // the check-out came within the early-leave grace: nothing counted
    NoCheckInNotRequired, // Noin: no check-in, none required
    NoCheckOutNotRequired,
    EarlyArrival,          // overtime before the start, beyond the set minutes (less them when deducted)
    LateDeparture,         // overtime after the end, likewise
    OvertimePeriod,        // an overtime period: its credited time times the day's rate
    WorkedCredited,        // Worktime: the credited minutes of an attended period
    WorkedLessLate,        // Worktime: less the lateness
    WorkedLessEarly,       // Worktime: less the early leave
    FloatingWorked,        // a floating period: from its check-in to its check-out
    FloatingIncomplete,    // a floating period without both punches: nothing counted
    FloatingOvertime,      // a floating overtime period: its punched time times the day's rate
    LeaveGivesBackAbsence, // a leave covers time of an absent period
    LeaveGivesBackActual,  // a leave covers time of an attended period
    LeaveClearsCheckIn,    // a leave explains the missing check-in or the lateness
    LeaveClearsCheckOut,
    LeaveOpensCheckIn, // the employee still had to check in before the leave
    LeaveOpensCheckOut,
    GoingOutPair,     // a going out and the back punch after it: away, and off the hours worked
    FreeOvertimePair, // two punches outside every period: free overtime
    LeaveFigure,      // a leave's time inside the periods it touches, for Leave and its class
    TripFigure,       // a business trip's time inside the periods it touches
};

// The numbers behind a figure.
enum class TraceNumber : std::uint8_t {
    WorkLong,     // minutes credited by the period
    Workday,      // workdays credited by the period
    Seconds,      // the measured difference, seconds
    GraceMinutes, // the period's lateness or early-leave grace
    SetMinutes,   // the parameter's minutes (missing punch, overtime threshold)
    Rate,         // the overtime rate of the day
    Minutes,      // minutes a leave covers inside the period
    NewMinutes,   // of those, not covered by earlier leaves
    Counted,      // what the period counted, which it never gives back more than
};

struct TraceNumberValue {
    TraceNumber name;
    double value = 0;
};

struct FigureTrace {
    TraceFigure figure;
    double value = 0; // added to the total (negative when given back)
    TraceRule rule;
    std::vector<TraceNumberValue> numbers;
};

struct PunchTrace {
    std::string time;       // "yyyy-mm-dd HH:mm:ss"
    std::string type;       // the stored type code
    bool confirmed = false; // already confirmed in the database
    PunchFate fate = PunchFate::OutsideWindows;
    RecordCategory category = RecordCategory::Normal;
    PunchHandling handling = PunchHandling::None;
    PunchType retypeTo = PunchType::Other;
};

struct LeaveTrace {
    std::string begin, end; // "yyyy-mm-dd HH:mm:ss"
    int classid = 0;        // 0 a business trip
    double minutes = 0;     // of the period the leave covers (at most its WorkLong)
    double workdays = 0;    // the same in workdays
};

struct PeriodTrace {
    std::string date; // UDate
    std::string name; // TimeName
    int timeid = 0;

    PlanSourceKind source = PlanSourceKind::Cycle;
    int schid = 0;               // the cycle
    int cycleDay = 0;            // the cycle's BeginDay the date falls on
    std::string assignmentBegin; // the assignment's BeginDate
    bool automatic = false;      // the cycle selects periods automatically
    int dayType = 0;             // 0 workday, 1 rest day, 2 holiday (overtime rates)
    SelectionReason selection = SelectionReason::NotAutomatic;
    std::string choosingPunch; // the punch that chose the period (automatic selection)
    int candidates = 0;        // periods whose windows held that punch
    bool evaluated = false;
    bool removedByLeave = false; // a floating period a leave touched

    // The period's row as the run left it.
    std::string onTime, offTime, sOnTime, eOnTime, sOffTime, eOffTime; // clock texts
    int lateGrace = 0, earlyGrace = 0;                                 // minutes
    bool mustIn = false, mustOut = false, floating = false, overtime = false;
    int workLong = 0;
    double workday = 0;
    std::string actualIn, actualOut, tLate, tEarly, tAdd, memo;
    int abnorFlag = 0;

    std::vector<PunchTrace> punches;
    std::vector<FigureTrace> figures;
    std::vector<LeaveTrace> leaves;
};

// The trace of one employee over a run's span.
struct CalcTrace {
    std::string userid;
    std::vector<PeriodTrace> periods; // in the order "UDate;OnTime"
    std::vector<PunchTrace> unplaced; // punches given to no period, in time order
    std::vector<DayNumber> restDays;  // dates a holiday emptied (the employee rests on holidays)
    // Figures of no single period: free overtime outside every period, and each leave's own figure
    // over all the periods it touches (dated by its first punch or its beginning).
    struct DayFigure {
        std::string date;
        FigureTrace figure;
    };
    std::vector<DayFigure> otherFigures;

    // The period the listed punch `row` of the punch list was placed in; null when none or not
    // traced. Valid until the punch fates are noted.
    PeriodTrace* PeriodOfListed(std::size_t row);

    // The period a step is working on, by the index planning gave the row; null when not traced.
    PeriodTrace* Period(int index)
    {
        return index >= 0 && static_cast<std::size_t>(index) < periods.size() ? &periods[index] : nullptr;
    }

    // What the matching noted per punch, read when the employee is finished.
    struct MatchNote {
        std::size_t listedRow; // the punch's row in the punch list; kNotListed when it is not listed
        int period;            // trace index of its period, -1 for none
        PunchFate step;        // what the matching made of it then
        std::string time;
        std::string type;
        bool confirmed;
    };
    static constexpr std::size_t kNotListed = static_cast<std::size_t>(-1);
    std::vector<MatchNote> matchNotes;
};

struct MemTabRow;
struct MemRecordRow;

// The selection of the periods to evaluate, noted around SelectPeriodsToEvaluate: before it, which
// periods the punches chose; after it, which are evaluated and why.
void NoteChoiceByPunches(const std::vector<MemTabRow>& memTab, CalcTrace& trace);
void NoteSelection(const std::vector<MemTabRow>& memTab, CalcTrace& trace);

// Copies the punch times and the judgement of every traced row into its period (again after each
// step that changes them: a floating period a leave touches leaves the rows).
void NoteResults(const std::vector<MemTabRow>& memTab, CalcTrace& trace);

// Gives every punch the matching noted its final fate (a check-out a later one replaced, a going out
// its back punch confirmed) from the employee's punch list, and places it with its period.
void NotePunchFates(const std::vector<MemRecordRow>& memRecord, CalcTrace& trace);

} // namespace kelvork::engine
