/*
 * Maps each engine trace code to its text field and fills every field from a lookup callback.
 * FromLookup calls the callback once per field with section "CalcTrace", the field's own name as
 * key and the built-in text as default, and stores whatever comes back. BuiltIn passes a callback
 * that returns that default unchanged. Fate, Rule, Number and Selection are plain switches over
 * engine enums that return a reference into the object, and Day chooses among three day texts by
 * an integer. A code that no switch names gets the shared empty text kNoText.
 */
#include "trace_texts.h"

namespace kelvork::results {

namespace {
// Lives for the whole program, so the accessors can return a reference to it. Any enum value
// outside the listed cases gets it, for example a number cast to PunchFate that matches no
// enumerator.
const std::string kNoText;
}

// Returns a reference into this object, so it stays valid only while this TraceTexts lives and the
// field is not reassigned; to keep the text beyond that, copy it.
const std::string& TraceTexts::Fate(engine::PunchFate fate) const
{
    // Each case returns its field directly. There is no default label, so a PunchFate value with
    // no case here falls through to the empty text below instead of reaching any field.
    switch (fate) {
    case engine::PunchFate::CheckIn:
        return FateCheckIn;
    case engine::PunchFate::CheckOut:
        return FateCheckOut;
    case engine::PunchFate::Superseded:
        return FateSuperseded;
    case engine::PunchFate::Duplicate:
        return FateDuplicate;
    case engine::PunchFate::BetweenWindows:
        return FateBetweenWindows;
    case engine::PunchFate::GoingOut:
        return FateGoingOut;
    case engine::PunchFate::Back:
        return FateBack;
    case engine::PunchFate::BackLeftOut:
        return FateBackLeftOut;
    case engine::PunchFate::OutsideWindows:
        return FateOutsideWindows;
    case engine::PunchFate::FreeOvertimeFrom:
        return FateFreeOvertimeFrom;
    case engine::PunchFate::FreeOvertimeTo:
        return FateFreeOvertimeTo;
    case engine::PunchFate::ConfirmedAlone:
        return FateConfirmedAlone;
    }
    // Reached only for a value that matches no case above.
    return kNoText;
}

// Same pattern as Fate, over the trace rules: each case returns the field whose name is the rule's
// name with the prefix Rule, e.g. TraceRule::LateBeyondGrace gives RuleLateBeyondGrace.
const std::string& TraceTexts::Rule(engine::TraceRule rule) const
{
    switch (rule) {
    case engine::TraceRule::Scheduled:
        return RuleScheduled;
    case engine::TraceRule::Attended:
        return RuleAttended;
    case engine::TraceRule::AbsentNoPunch:
        return RuleAbsentNoPunch;
    case engine::TraceRule::AbsentNoCheckIn:
        return RuleAbsentNoCheckIn;
    case engine::TraceRule::AbsentNoCheckOut:
        return RuleAbsentNoCheckOut;
    case engine::TraceRule::LateBeyondGrace:
        return RuleLateBeyondGrace;
    case engine::TraceRule::LateNoCheckIn:
        return RuleLateNoCheckIn;
    case engine::TraceRule::OnTimeWithinGrace:
        return RuleOnTimeWithinGrace;
    case engine::TraceRule::EarlyBeyondGrace:
        return RuleEarlyBeyondGrace;
    case engine::TraceRule::EarlyNoCheckOut:
        return RuleEarlyNoCheckOut;
    case engine::TraceRule::LeftWithinGrace:
        return RuleLeftWithinGrace;
    case engine::TraceRule::NoCheckInNotRequired:
        return RuleNoCheckInNotRequired;
    case engine::TraceRule::NoCheckOutNotRequired:
        return RuleNoCheckOutNotRequired;
    case engine::TraceRule::EarlyArrival:
        return RuleEarlyArrival;
    case engine::TraceRule::LateDeparture:
        return RuleLateDeparture;
    case engine::TraceRule::OvertimePeriod:
        return RuleOvertimePeriod;
    case engine::TraceRule::WorkedCredited:
        return RuleWorkedCredited;
    case engine::TraceRule::WorkedLessLate:
        return RuleWorkedLessLate;
    case engine::TraceRule::WorkedLessEarly:
        return RuleWorkedLessEarly;
    case engine::TraceRule::FloatingWorked:
        return RuleFloatingWorked;
    case engine::TraceRule::FloatingIncomplete:
        return RuleFloatingIncomplete;
    case engine::TraceRule::FloatingOvertime:
        return RuleFloatingOvertime;
    case engine::TraceRule::LeaveGivesBackAbsence:
        return RuleLeaveGivesBackAbsence;
    case engine::TraceRule::LeaveGivesBackActual:
        return RuleLeaveGivesBackActual;
    case engine::TraceRule::LeaveClearsCheckIn:
        return RuleLeaveClearsCheckIn;
    case engine::TraceRule::LeaveClearsCheckOut:
        return RuleLeaveClearsCheckOut;
    case engine::TraceRule::LeaveOpensCheckIn:
        return RuleLeaveOpensCheckIn;
    case engine::TraceRule::LeaveOpensCheckOut:
        return RuleLeaveOpensCheckOut;
    // The going-out, free-overtime, leave and trip rules map like the others, even though
    // FromLookup sets their fields last; the order of assignment there has no effect on this
    // lookup.
    case engine::TraceRule::GoingOutPair:
        return RuleGoingOutPair;
    case engine::TraceRule::FreeOvertimePair:
        return RuleFreeOvertimePair;
    case engine::TraceRule::LeaveFigure:
        return RuleLeaveFigure;
    case engine::TraceRule::TripFigure:
        return RuleTripFigure;
    }
    // Empty text for a rule value that no case names.
    return kNoText;
}

// Number codes map to fields with the prefix Number, e.g. TraceNumber::Rate gives NumberRate.
const std::string& TraceTexts::Number(engine::TraceNumber number) const
{
    switch (number) {
    case engine::TraceNumber::WorkLong:
        return NumberWorkLong;
    case engine::TraceNumber::Workday:
        return NumberWorkday;
    case engine::TraceNumber::Seconds:
        return NumberSeconds;
    case engine::TraceNumber::GraceMinutes:
        return NumberGraceMinutes;
    case engine::TraceNumber::SetMinutes:
        return NumberSetMinutes;
    case engine::TraceNumber::Rate:
        return NumberRate;
    case engine::TraceNumber::Minutes:
        return NumberMinutes;
    case engine::TraceNumber::NewMinutes:
        return NumberNewMinutes;
    case engine::TraceNumber::Counted:
        return NumberCounted;
    }
    return kNoText;
}

// Here the fields use the prefix Select rather than Selection, and ChosenByPunches maps to
// SelectByPunches, so field names do not follow the enum names one to one.
const std::string& TraceTexts::Selection(engine::SelectionReason reason) const
{
    switch (reason) {
    case engine::SelectionReason::NotAutomatic:
        return SelectNotAutomatic;
    case engine::SelectionReason::ChosenByPunches:
        return SelectByPunches;
    case engine::SelectionReason::LastOfDate:
        return SelectLastOfDate;
    case engine::SelectionReason::NotChosen:
        return SelectNotChosen;
    }
    return kNoText;
}

// Only 1 and 2 pick a special text; every other value, including 0, negatives or 3, gives the
// workday text. Day(2) gives DayHoliday and Day(7) gives DayWorkday.
const std::string& TraceTexts::Day(int dayType) const
{
    return dayType == 2 ? DayHoliday : dayType == 1 ? DayRest : DayWorkday;
}

// Each key is looked up by its literal name, so the check of the language files finds it.
TraceTexts TraceTexts::FromLookup(const Lookup& lookup)
{
    // Starts with every field empty. Each following line sets exactly one field and none reads
    // another, so the order of the assignments does not matter.
    TraceTexts t;
    // The key passed is the field's own name each time, so a language file overrides a field by
    // using that name under the section. What a missing or empty key yields is up to the callback.
    t.Period = lookup("CalcTrace", "Period", "时段");
    t.PlanCycle = lookup("CalcTrace", "PlanCycle", "排班来源：周期");
    t.PlanCycleDay = lookup("CalcTrace", "PlanCycleDay", "周期中的第几天");
    t.PlanAssignedFrom = lookup("CalcTrace", "PlanAssignedFrom", "排班开始日期");
    t.PlanTempShift = lookup("CalcTrace", "PlanTempShift", "排班来源：临时排班（替代当天的周期时段）");
    // The three texts Day picks from.
    t.DayWorkday = lookup("CalcTrace", "DayWorkday", "工作日");
    t.DayRest = lookup("CalcTrace", "DayRest", "休息日");
    t.DayHoliday = lookup("CalcTrace", "DayHoliday", "节假日");
    // The four texts Selection returns.
    t.SelectNotAutomatic =
        lookup("CalcTrace", "SelectNotAutomatic", "参与计算：周期不自动选择时段，每个时段都计算");
    t.SelectByPunches = lookup("CalcTrace", "SelectByPunches", "参与计算：自动选择，由窗口内的打卡选中");
    t.SelectLastOfDate = lookup("CalcTrace", "SelectLastOfDate",
                                "参与计算：自动选择，当天没有打卡选中时段，取当天最后一个时段");
    t.SelectNotChosen = lookup("CalcTrace", "SelectNotChosen", "不参与计算：自动选择，当天另一个时段被选中");
    t.ChoosingPunch = lookup("CalcTrace", "ChoosingPunch", "选中时段的打卡");
    t.Candidates =
        lookup("CalcTrace", "Candidates", "窗口包含该打卡的时段数（多个时取窗口内打卡跨度最长者）");
    t.WorkTimes = lookup("CalcTrace", "WorkTimes", "上下班时间");
    t.CheckInWindow = lookup("CalcTrace", "CheckInWindow", "签到窗口");
    t.CheckOutWindow = lookup("CalcTrace", "CheckOutWindow", "签退窗口");
    t.LateGrace = lookup("CalcTrace", "LateGrace", "迟到宽限（分钟）");
    t.EarlyGrace = lookup("CalcTrace", "EarlyGrace", "早退宽限（分钟）");
    t.MustIn = lookup("CalcTrace", "MustIn", "必须签到");
    t.MustOut = lookup("CalcTrace", "MustOut", "必须签退");
    t.Floating = lookup("CalcTrace", "Floating", "弹性时段");
    t.OvertimePeriod = lookup("CalcTrace", "OvertimePeriod", "加班时段");
    t.Credited = lookup("CalcTrace", "Credited", "计工作时间（分钟）/工作日");
    t.Result = lookup("CalcTrace", "Result", "结果");
    t.RemovedByLeave = lookup("CalcTrace", "RemovedByLeave", "弹性时段被请假覆盖，从结果中去掉");
    t.Punches = lookup("CalcTrace", "Punches", "打卡");
    t.NoPunches = lookup("CalcTrace", "NoPunches", "（无）");
    // From here through FateConfirmedAlone are the twelve texts Fate returns, one for each of its
    // cases.
    t.FateCheckIn = lookup("CalcTrace", "FateCheckIn", "签到");
    t.FateCheckOut = lookup("CalcTrace", "FateCheckOut", "签退");
    t.FateSuperseded = lookup("CalcTrace", "FateSuperseded", "不采用：另一次打卡取代了它");
    t.FateDuplicate = lookup("CalcTrace", "FateDuplicate", "重复：已有签到，签退窗口未开始");
    t.FateBetweenWindows = lookup("CalcTrace", "FateBetweenWindows", "无效：在签到窗口之后、签退窗口之前");
    t.FateGoingOut = lookup("CalcTrace", "FateGoingOut", "外出");
    t.FateBack = lookup("CalcTrace", "FateBack", "外出回");
    t.FateBackLeftOut = lookup("CalcTrace", "FateBackLeftOut", "外出回打卡既不成对也不是签退：不列出");
    t.FateOutsideWindows = lookup("CalcTrace", "FateOutsideWindows", "无效：不在任何时段的窗口内");
    t.FateFreeOvertimeFrom = lookup("CalcTrace", "FateFreeOvertimeFrom", "自由加班开始");
    t.FateFreeOvertimeTo = lookup("CalcTrace", "FateFreeOvertimeTo", "自由加班结束");
    t.FateConfirmedAlone = lookup("CalcTrace", "FateConfirmedAlone", "已确认的打卡，不属于任何时段");
    // No accessor in this file maps a code to Confirmed, ProposeDelete or ProposeRetype, so they
    // are reached only by field name.
    t.Confirmed = lookup("CalcTrace", "Confirmed", "已确认");
    t.ProposeDelete = lookup("CalcTrace", "ProposeDelete", "建议删除");
    t.ProposeRetype = lookup("CalcTrace", "ProposeRetype", "建议改为类型");
    t.Figures = lookup("CalcTrace", "Figures", "统计数值");
    t.NoFigures = lookup("CalcTrace", "NoFigures", "（不计算）");
    // First of the texts Rule returns. The group runs through RuleLeaveOpensCheckOut, and its last
    // four members are set further down, after the other texts.
    t.RuleScheduled = lookup("CalcTrace", "RuleScheduled", "应到：每个参与计算的时段计其工作时间");
    t.RuleAttended = lookup("CalcTrace", "RuleAttended", "实到：时段出勤");
    t.RuleAbsentNoPunch = lookup("CalcTrace", "RuleAbsentNoPunch", "旷工：没有签到也没有签退");
    t.RuleAbsentNoCheckIn = lookup("CalcTrace", "RuleAbsentNoCheckIn", "旷工：必须签到而没有签到");
    t.RuleAbsentNoCheckOut = lookup("CalcTrace", "RuleAbsentNoCheckOut", "旷工：必须签退而没有签退");
    t.RuleLateBeyondGrace = lookup("CalcTrace", "RuleLateBeyondGrace", "迟到：签到晚于上班时间加宽限");
    t.RuleLateNoCheckIn = lookup("CalcTrace", "RuleLateNoCheckIn", "迟到：未签到按设定的分钟数计迟到");
    t.RuleOnTimeWithinGrace = lookup("CalcTrace", "RuleOnTimeWithinGrace", "未迟到：签到在宽限之内");
    t.RuleEarlyBeyondGrace = lookup("CalcTrace", "RuleEarlyBeyondGrace", "早退：签退早于下班时间减宽限");
    t.RuleEarlyNoCheckOut = lookup("CalcTrace", "RuleEarlyNoCheckOut", "早退：未签退按设定的分钟数计早退");
    t.RuleLeftWithinGrace = lookup("CalcTrace", "RuleLeftWithinGrace", "未早退：签退在宽限之内");
    t.RuleNoCheckInNotRequired = lookup("CalcTrace", "RuleNoCheckInNotRequired", "未签到：时段不要求签到");
    t.RuleNoCheckOutNotRequired = lookup("CalcTrace", "RuleNoCheckOutNotRequired", "未签退：时段不要求签退");
    t.RuleEarlyArrival = lookup("CalcTrace", "RuleEarlyArrival", "加班：早到超过设定的分钟数");
    t.RuleLateDeparture = lookup("CalcTrace", "RuleLateDeparture", "加班：晚走超过设定的分钟数");
    t.RuleOvertimePeriod = lookup("CalcTrace", "RuleOvertimePeriod", "加班时段：工作时间乘当天的加班倍率");
    t.RuleWorkedCredited = lookup("CalcTrace", "RuleWorkedCredited", "工作小时：出勤时段计其工作时间");
    t.RuleWorkedLessLate = lookup("CalcTrace", "RuleWorkedLessLate", "工作小时：减去迟到时间");
    t.RuleWorkedLessEarly = lookup("CalcTrace", "RuleWorkedLessEarly", "工作小时：减去早退时间");
    t.RuleFloatingWorked = lookup("CalcTrace", "RuleFloatingWorked", "弹性时段：从签到到签退的时间");
    t.RuleFloatingIncomplete = lookup("CalcTrace", "RuleFloatingIncomplete", "弹性时段：签到签退不全，不计");
    t.RuleFloatingOvertime =
        lookup("CalcTrace", "RuleFloatingOvertime", "弹性加班时段：打卡时间乘当天的加班倍率");
    t.RuleLeaveGivesBackAbsence =
        lookup("CalcTrace", "RuleLeaveGivesBackAbsence", "请假覆盖旷工时段，退回旷工");
    t.RuleLeaveGivesBackActual =
        lookup("CalcTrace", "RuleLeaveGivesBackActual", "请假覆盖出勤时段，从实到中扣除");
    t.RuleLeaveClearsCheckIn = lookup("CalcTrace", "RuleLeaveClearsCheckIn", "请假说明了未签到或迟到");
    t.RuleLeaveClearsCheckOut = lookup("CalcTrace", "RuleLeaveClearsCheckOut", "请假说明了未签退或早退");
    t.RuleLeaveOpensCheckIn = lookup("CalcTrace", "RuleLeaveOpensCheckIn", "请假之前仍须签到");
    t.RuleLeaveOpensCheckOut = lookup("CalcTrace", "RuleLeaveOpensCheckOut", "请假之后仍须签退");
    // The nine texts Number returns.
    t.NumberWorkLong = lookup("CalcTrace", "NumberWorkLong", "工作时间（分钟）");
    t.NumberWorkday = lookup("CalcTrace", "NumberWorkday", "工作日");
    t.NumberSeconds = lookup("CalcTrace", "NumberSeconds", "相差秒数");
    t.NumberGraceMinutes = lookup("CalcTrace", "NumberGraceMinutes", "宽限分钟");
    t.NumberSetMinutes = lookup("CalcTrace", "NumberSetMinutes", "设定分钟");
    t.NumberRate = lookup("CalcTrace", "NumberRate", "倍率");
    t.NumberMinutes = lookup("CalcTrace", "NumberMinutes", "请假覆盖的分钟");
    t.NumberNewMinutes = lookup("CalcTrace", "NumberNewMinutes", "其中此前未覆盖的分钟");
    t.NumberCounted = lookup("CalcTrace", "NumberCounted", "时段所计");
    // Texts for the leave and leftover-punch parts of the trace; they are reached by field name
    // only.
    t.Leaves = lookup("CalcTrace", "Leaves", "请假与公出");
    t.BusinessTrip = lookup("CalcTrace", "BusinessTrip", "公出");
    t.LeaveClass = lookup("CalcTrace", "LeaveClass", "请假类别");
    t.LeaveCovers = lookup("CalcTrace", "LeaveCovers", "在时段内的分钟/工作日");
    t.OtherPunches = lookup("CalcTrace", "OtherPunches", "未归入任何时段的打卡");
    t.RestDay = lookup("CalcTrace", "RestDay", "节假日休息，不排班");
    t.NothingPlanned = lookup("CalcTrace", "NothingPlanned", "所选期间没有排班");
    t.OtherFigures = lookup("CalcTrace", "OtherFigures", "不属于单个时段的统计数值");
    // The remaining four Rule texts; Rule maps them like the others.
    t.RuleGoingOutPair =
        lookup("CalcTrace", "RuleGoingOutPair", "外出：外出到外出回的时间计外出，并从工作小时中扣除");
    t.RuleFreeOvertimePair =
        lookup("CalcTrace", "RuleFreeOvertimePair", "自由加班：时段之外成对打卡之间的时间");
    t.RuleLeaveFigure =
        lookup("CalcTrace", "RuleLeaveFigure", "请假：请假在所覆盖时段内的时间，计入请假及其类别");
    t.RuleTripFigure = lookup("CalcTrace", "RuleTripFigure", "公出：公出在所覆盖时段内的时间");
    // Returned by value, so the caller owns the strings, and the accessors' references point into
    // the caller's object.
    return t;
}

// Fills every field with its built-in text through a lookup that ignores section and key, so the
// result does not depend on any language file.
TraceTexts TraceTexts::BuiltIn()
{
    // Returning std::string(builtIn) copies the default, so a field is empty only when its
    // built-in text is.
    return FromLookup(
        [](std::string_view, std::string_view, std::string_view builtIn) { return std::string(builtIn); });
}

} // namespace kelvork::results
