// The trace as JSON: codes by their names in camel case, numbers as numbers.
#include <array>
#include <charconv>
#include <string>

#include "statistics.h"
#include "trace_format.h"

namespace kelvork::results {

using namespace engine;

namespace {

// Each table is indexed by the code's numeric value through Name, so its order must follow the
// codes' values.
constexpr std::array<std::string_view, 12> kFates = {
    "checkIn", "checkOut",    "superseded",     "duplicate",        "betweenWindows", "goingOut",
    "back",    "backLeftOut", "outsideWindows", "freeOvertimeFrom", "freeOvertimeTo", "confirmedAlone",
};
// One camel-case name per trace rule, in the rules' code order; 32 entries.
constexpr std::array<std::string_view, 32> kRules = {
    "scheduled",
    "attended",
    "absentNoPunch",
    "absentNoCheckIn",
    "absentNoCheckOut",
    "lateBeyondGrace",
    "lateNoCheckIn",
    "onTimeWithinGrace",
    "earlyBeyondGrace",
    "earlyNoCheckOut",
    "leftWithinGrace",
    "noCheckInNotRequired",
    "noCheckOutNotRequired",
    "earlyArrival",
    "lateDeparture",
    "overtimePeriod",
    "workedCredited",
    "workedLessLate",
    "workedLessEarly",
    "floatingWorked",
    "floatingIncomplete",
    "floatingOvertime",
    "leaveGivesBackAbsence",
    "leaveGivesBackActual",
    "leaveClearsCheckIn",
    "leaveClearsCheckOut",
    "leaveOpensCheckIn",
    "leaveOpensCheckOut",
    "goingOutPair",
    "freeOvertimePair",
    "leaveFigure",
    "tripFigure",
};
// Names of the numbers a figure's rule used; they become keys inside each figure's "numbers"
// object.
constexpr std::array<std::string_view, 9> kNumbers = {
    "workLong", "workday", "seconds",    "graceMinutes", "setMinutes",
    "rate",     "minutes", "newMinutes", "counted",
};
constexpr std::array<std::string_view, 4> kSelections = {"notAutomatic", "chosenByPunches", "lastOfDate",
                                                         "notChosen"};
constexpr std::array<std::string_view, 5> kCategories = {"normal", "duplicate", "invalid", "wrongType",
                                                         "byHand"};
constexpr std::array<std::string_view, 3> kHandlings = {"none", "delete", "retype"};
constexpr std::array<std::string_view, 3> kDayTypes = {"workday", "rest", "holiday"};

// Codes at or past N give "unknown" instead of indexing the table. For example, fate code 12
// against the twelve fate names gives "unknown".
template <std::size_t N, typename Code>
std::string_view Name(const std::array<std::string_view, N>& names, Code code)
{
    const auto at = static_cast<std::size_t>(code);
    return at < N ? names[at] : std::string_view("unknown");
}

// Writes compact JSON straight to the stream, with commas decided by fresh_. Inside an object,
// callers must write Key (or Text, Num, Bool) before each value, and must pair every Open with a
// Close. The writer does not track nesting.
class JsonWriter {
public:
    explicit JsonWriter(std::ostream& out)
        : out_(out)
    {
    }

    void String(std::string_view s)
    {
        out_ << '"';
        for (const char c : s) {
            switch (c) {
            case '"':
                out_ << "\\\"";
                break;
            case '\\':
                out_ << "\\\\";
                break;
            case '\n':
                out_ << "\\n";
                break;
            case '\r':
                out_ << "\\r";
                break;
            case '\t':
                out_ << "\\t";
                break;
            default:
                // Only reached for bytes 0x00 to 0x1f, where c is non-negative, so the high nibble
                // is 0 or 1.
                if (static_cast<unsigned char>(c) < 0x20) {
                    static constexpr char kHex[] = "0123456789abcdef";
                    out_ << "\\u00" << kHex[(c >> 4) & 0xf] << kHex[c & 0xf];
                } else {
                    out_ << c;
                }
            }
        }
        out_ << '"';
    }

    // Same formatting as the text writer: tidied, -0 folded to 0, shortest form, "0" on a
    // conversion error.
    void Number(double value)
    {
        value = TidyFigure(value);
        if (value == 0)
            value = 0;
        std::array<char, 32> buffer {};
        const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
        out_ << (ec == std::errc() ? std::string_view(buffer.data(), end - buffer.data()) : "0");
    }

    // "name": before a value; a comma before every member but the first of its object.
    JsonWriter& Key(std::string_view name)
    {
        Comma();
        String(name);
        out_ << ':';
        // Leaves fresh_ true so the value that follows the colon gets no comma.
        fresh_ = true;
        return *this;
    }
    void Open(char bracket)
    {
        // After a Key no comma is written. As a later element of an array, one is. fresh_ is then
        // set so the first member gets none.
        Comma();
        out_ << bracket;
        fresh_ = true;
    }
    void Close(char bracket)
    {
        out_ << bracket;
        // A closed container counts as a written value, so the next sibling gets its comma, as in
        // "]," before "unplaced".
        fresh_ = false;
    }
    void Text(std::string_view name, std::string_view value)
    {
        Key(name);
        String(value);
        // Key left fresh_ true; clearing it after the value makes the next member write a comma.
        fresh_ = false;
    }
    void Num(std::string_view name, double value)
    {
        Key(name);
        Number(value);
        fresh_ = false;
    }
    // A text as an element of an array.
    void Element(std::string_view value)
    {
        // Comma already clears fresh_, so the next element is preceded by a comma.
        Comma();
        String(value);
    }
    void Bool(std::string_view name, bool value)
    {
        Key(name);
        out_ << (value ? "true" : "false");
        fresh_ = false;
    }

private:
    void Comma()
    {
        if (!fresh_)
            out_ << ',';
        fresh_ = false;
    }

    std::ostream& out_;
    bool fresh_ = true; // nothing written yet in the current object or array, or just after a key
};

// All fields are written every time, including retypeTo when the handling is none.
void WritePunch(JsonWriter& w, const PunchTrace& p)
{
    w.Open('{');
    w.Text("time", p.time);
    w.Text("type", p.type);
    w.Bool("confirmed", p.confirmed);
    w.Text("fate", Name(kFates, p.fate));
    w.Text("category", Name(kCategories, p.category));
    w.Text("handling", Name(kHandlings, p.handling));
    w.Text("retypeTo", PunchTypeCode(p.retypeTo));
    w.Close('}');
}

// date is passed only for figures of no period, and then comes first in the object. The numbers
// become an object keyed by their names.
void WriteFigure(JsonWriter& w, const FigureTrace& f, const std::string* date = nullptr)
{
    w.Open('{');
    if (date != nullptr)
        w.Text("date", *date);
    w.Text("figure", FigureName(f.figure));
    w.Num("value", f.value);
    w.Text("rule", Name(kRules, f.rule));
    w.Key("numbers").Open('{');
    for (const TraceNumberValue& n : f.numbers)
        w.Num(Name(kNumbers, n.name), n.value);
    w.Close('}');
    w.Close('}');
}

// Written whether or not the period was evaluated; the result fields then carry whatever the trace
// holds. The windows, rules and result keys use the table field names.
void WritePeriod(JsonWriter& w, const PeriodTrace& p)
{
    w.Open('{');
    w.Text("date", p.date);
    w.Text("name", p.name);
    w.Num("timeid", p.timeid);
    w.Key("plan").Open('{');
    w.Text("source", p.source == PlanSourceKind::Cycle ? "cycle" : "tempShift");
    w.Num("schid", p.schid);
    w.Num("cycleDay", p.cycleDay);
    w.Text("assignmentBegin", p.assignmentBegin);
    w.Bool("automatic", p.automatic);
    w.Text("dayType", Name(kDayTypes, p.dayType));
    w.Close('}');
    w.Key("selection").Open('{');
    w.Text("reason", Name(kSelections, p.selection));
    w.Bool("evaluated", p.evaluated);
    w.Text("choosingPunch", p.choosingPunch);
    w.Num("candidates", p.candidates);
    w.Bool("removedByLeave", p.removedByLeave);
    w.Close('}');
    w.Key("windows").Open('{');
    w.Text("OnTime", p.onTime);
    w.Text("OffTime", p.offTime);
    w.Text("SOntime", p.sOnTime);
    w.Text("EOntime", p.eOnTime);
    w.Text("SOfftime", p.sOffTime);
    w.Text("EOfftime", p.eOffTime);
    w.Close('}');
    w.Key("rules").Open('{');
    w.Num("LateTime", p.lateGrace);
    w.Num("EarlyTime", p.earlyGrace);
    w.Bool("OnFlag", p.mustIn);
    w.Bool("OffFlag", p.mustOut);
    w.Bool("IsFreeTime", p.floating);
    w.Bool("IsOverTime", p.overtime);
    w.Num("WorkLong", p.workLong);
    w.Num("Workday", p.workday);
    w.Close('}');
    w.Key("result").Open('{');
    w.Text("AOntime", p.actualIn);
    w.Text("AOfftime", p.actualOut);
    w.Text("TLate", p.tLate);
    w.Text("TEarly", p.tEarly);
    w.Text("TAdd", p.tAdd);
    w.Text("Memo", p.memo);
    w.Num("AbnorFlag", p.abnorFlag);
    w.Close('}');
    w.Key("punches").Open('[');
    for (const PunchTrace& punch : p.punches)
        WritePunch(w, punch);
    w.Close(']');
    w.Key("figures").Open('[');
    for (const FigureTrace& f : p.figures)
        WriteFigure(w, f);
    w.Close(']');
    w.Key("leaves").Open('[');
    for (const LeaveTrace& l : p.leaves) {
        w.Open('{');
        w.Text("begin", l.begin);
        w.Text("end", l.end);
        w.Num("classid", l.classid);
        w.Num("minutes", l.minutes);
        w.Num("workdays", l.workdays);
        w.Close('}');
    }
    w.Close(']');
    w.Close('}');
}

} // namespace

// The top object holds userid and four arrays; restDays holds date texts. A newline ends the
// output after the closing brace.
void WriteTraceJson(const CalcTrace& trace, std::ostream& out)
{
    JsonWriter w(out);
    w.Open('{');
    w.Text("userid", trace.userid);
    w.Key("periods").Open('[');
    for (const PeriodTrace& p : trace.periods)
        WritePeriod(w, p);
    w.Close(']');
    w.Key("unplaced").Open('[');
    for (const PunchTrace& p : trace.unplaced)
        WritePunch(w, p);
    w.Close(']');
    w.Key("otherFigures").Open('[');
    for (const CalcTrace::DayFigure& f : trace.otherFigures)
        WriteFigure(w, f.figure, &f.date);
    w.Close(']');
    w.Key("restDays").Open('[');
    for (DayNumber d : trace.restDays)
        w.Element(DateText(d));
    w.Close(']');
    w.Close('}');
    out << "\n";
}

} // namespace kelvork::results
