/*
 * A plain struct of strings, one for each piece of trace wording, with lookups that turn engine
 * codes into references to those fields. FromLookup fills every field through a caller-supplied
 * callback, and BuiltIn does the same through one that returns the defaults. The struct holds no
 * other state, so a copy is independent and can be changed field by field afterwards.
 */
#pragma once
// The words of a calculation trace (calc_trace.h) in the reader's language: language-file keys of
// section "CalcTrace", the built-in texts (Simplified Chinese) as defaults. Every code of the trace
// has its words here; the formatter (trace_format.h) only arranges them.

#include <functional>
#include <string>
#include <string_view>

#include "calc_trace.h"

namespace kelvork::results {

// Every member is a public std::string that starts empty. Only FromLookup, or a caller assigning
// fields, gives them text, so on a default-constructed TraceTexts every accessor returns an empty
// string.
struct TraceTexts {
    // FromLookup passes each field's name as a literal key. Renaming a field here also needs the
    // matching literal changed there, and language files keep the old key until they are edited.
    std::string Period;
    std::string PlanCycle;
    std::string PlanCycleDay;
    std::string PlanAssignedFrom;
    std::string PlanTempShift;
    std::string DayWorkday;
    std::string DayRest;
    std::string DayHoliday;
    std::string SelectNotAutomatic;
    std::string SelectByPunches;
    std::string SelectLastOfDate;
    std::string SelectNotChosen;
    std::string ChoosingPunch;
    std::string Candidates;
    std::string WorkTimes;
    std::string CheckInWindow;
    std::string CheckOutWindow;
    std::string LateGrace;
    std::string EarlyGrace;
    std::string MustIn;
    std::string MustOut;
    std::string Floating;
    std::string OvertimePeriod;
    std::string Credited;
    std::string Result;
    std::string RemovedByLeave;
    std::string Punches;
    std::string NoPunches;
    std::string FateCheckIn;
    std::string FateCheckOut;
    std::string FateSuperseded;
    std::string FateDuplicate;
    std::string FateBetweenWindows;
    std::string FateGoingOut;
    std::string FateBack;
    std::string FateBackLeftOut;
    std::string FateOutsideWindows;
    std::string FateFreeOvertimeFrom;
    std::string FateFreeOvertimeTo;
    std::string FateConfirmedAlone;
    std::string Confirmed;
    std::string ProposeDelete;
    std::string ProposeRetype;
    std::string Figures;
    std::string NoFigures;
    std::string RuleScheduled;
    std::string RuleAttended;
    std::string RuleAbsentNoPunch;
    std::string RuleAbsentNoCheckIn;
    std::string RuleAbsentNoCheckOut;
    std::string RuleLateBeyondGrace;
    std::string RuleLateNoCheckIn;
    std::string RuleOnTimeWithinGrace;
    std::string RuleEarlyBeyondGrace;
    std::string RuleEarlyNoCheckOut;
    std::string RuleLeftWithinGrace;
    std::string RuleNoCheckInNotRequired;
    std::string RuleNoCheckOutNotRequired;
    std::string RuleEarlyArrival;
    std::string RuleLateDeparture;
    std::string RuleOvertimePeriod;
    std::string RuleWorkedCredited;
    std::string RuleWorkedLessLate;
    std::string RuleWorkedLessEarly;
    std::string RuleFloatingWorked;
    std::string RuleFloatingIncomplete;
    std::string RuleFloatingOvertime;
    std::string RuleLeaveGivesBackAbsence;
    std::string RuleLeaveGivesBackActual;
    std::string RuleLeaveClearsCheckIn;
    std::string RuleLeaveClearsCheckOut;
    std::string RuleLeaveOpensCheckIn;
    std::string RuleLeaveOpensCheckOut;
    std::string NumberWorkLong;
    std::string NumberWorkday;
    std::string NumberSeconds;
    std::string NumberGraceMinutes;
    std::string NumberSetMinutes;
    std::string NumberRate;
    std::string NumberMinutes;
    std::string NumberNewMinutes;
    std::string NumberCounted;
    std::string Leaves;
    std::string BusinessTrip;
    std::string LeaveClass;
    std::string LeaveCovers;
    std::string OtherPunches;
    std::string RestDay;
    std::string NothingPlanned;
    std::string OtherFigures;
    std::string RuleGoingOutPair;
    std::string RuleFreeOvertimePair;
    std::string RuleLeaveFigure;
    std::string RuleTripFigure;

    // Each returns a reference into this object, or to a program-wide empty string for a code that
    // no case names.
    const std::string& Fate(engine::PunchFate fate) const;
    const std::string& Rule(engine::TraceRule rule) const;
    const std::string& Number(engine::TraceNumber number) const;
    const std::string& Selection(engine::SelectionReason reason) const;
    // Takes an int, not an enum, and tests only 1 and 2, so any other value, not only 0, gives the
    // workday text.
    const std::string& Day(int dayType) const; // 0 workday, 1 rest day, 2 holiday

    // The texts through `lookup(section, key, builtInText)`, as a language file gives them (the
    // caller decides what a missing or empty key gives).
    using Lookup = std::function<std::string(std::string_view section, std::string_view key,
                                             std::string_view builtInText)>;
    // Calls lookup once for each field, with section "CalcTrace" every time, and stores its result
    // unchanged.
    static TraceTexts FromLookup(const Lookup& lookup);
    // The built-in texts.
    static TraceTexts BuiltIn();
};

} // namespace kelvork::results
