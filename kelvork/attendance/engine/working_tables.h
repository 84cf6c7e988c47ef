#pragma once
// The eight working tables of the calculation: plain rows in vectors, each with the order it is
// read and shown in, and lookup helpers for its indexes. Nothing here is stored in the database; a
// run fills them and they live until the next run. The result grids' category filters are the
// result screen's (attendance/results).
//
// Field names are the names the grids, reports and kelvork-calc show. A text field holds at most
// its width in characters: `Text<N>` cuts every value it is given to N characters (UTF-8 aware),
// so a 50-character department name shows as its first 20 characters in `Udept`, everywhere.

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "coded_values.h"
#include "parameters.h"
#include "text_field.h"

namespace kelvork::engine {

// ---------------------------------------------------------------------------------------------
// `MemClass`: planned periods for the scheduling screen's plan grid. Order `OnTime`.
struct MemClassRow {
    Text<20> Ucode;
    Text<10> UDate;
    Text<20> TimeName;
    Text<16> OnTime;  // the period's start of work, time of day "HH:mm"
    Text<16> OffTime; // the period's end of work, time of day "HH:mm"
    int Timeid = 0;   // the period itself: names may repeat, the plan grid keeps periods by key

    bool operator==(const MemClassRow&) const = default;
};

// The fields `MemTab` and `MemUClass` share, `Ucode` ... `AbnorFlag`, in field order.
struct PeriodFields {
    Text<20> Ucode;
    Text<10> UDate;       // the date the period is planned on
    Text<20> Udept;       // department name
    Text<30> Uname;       // employee name
    Text<20> TimeName;    // period name
    int TimeID = 0;       // TimeTable.Timeid
    Text<16> OnTime;      // start of work, clock text
    Text<16> OffTime;     // end of work, clock text
    Text<16> SOntime;     // check-in window start
    Text<16> SOfftime;    // check-out window start
    Text<16> EOntime;     // check-in window end
    Text<16> EOfftime;    // check-out window end
    int LateTime = 0;     // lateness grace, minutes
    int EarlyTime = 0;    // early-leave grace, minutes
    bool OnFlag = false;  // a check-in is required
    bool OffFlag = false; // a check-out is required
    double Workday = 0;   // workdays credited
    int WorkLong = 0;     // minutes credited
    Text<19> AOntime;     // the actual check-in punch time, empty if none
    Text<19> AOfftime;    // the actual check-out punch time, empty if none
    Text<8> TLate;        // lateness "HH:mm:ss", empty if not late
    Text<8> TEarly;       // early leave, empty if not early
    Text<8> TAdd;         // overtime of the period
    bool IsNoIn = false;
    bool IsNoOut = false;
    bool IsNowork = false;
    bool IsFreeTime = false; // floating period
    bool IsOverTime = false; // overtime period
    Text<20> Memo;           // leave types covering the period, joined by ";"
    int AbnorFlag = AbnorNormal;

    bool operator==(const PeriodFields&) const = default;
};

// `MemTab`: planned periods of the employee being calculated. Order "UDate;OnTime"; index
// `PrimaryKey` on "UDate;TimeName".
struct MemTabRow : PeriodFields {
    int MaxFlag = MaxNotChosen;
    bool AutoClass = false; // from a cycle with automatic selection
    // The leaves named in Memo, by code: how many, and the LeaveClassid of the first (0 a business
    // trip). The day mark is decided by these, never by the Memo text.
    int MemoLeaves = 0;
    int MemoClassid = 0;
    int TraceIndex = -1; // the period's place in the run's trace (calc_trace.h), -1 when not traced

    bool operator==(const MemTabRow&) const = default;
};

// `MemUClass`: evaluated periods of all employees of the run. Order after a run
// "Udept;Ucode;Ontime"; index `PrimaryKey` on "UDate;TimeName".
struct MemUClassRow : PeriodFields {
    MemUClassRow() = default;
    explicit MemUClassRow(const PeriodFields& fields)
        : PeriodFields(fields)
    {
    }
    explicit MemUClassRow(PeriodFields&& fields)
        : PeriodFields(std::move(fields))
    {
    }

    bool operator==(const MemUClassRow&) const = default;
};

// `MemRecord` (punches of the employee being calculated) and `MemRecord2` (punches of all
// employees of the run). Order `Lsh`; indexes `PKey` on `Lsh`, `PrimaryKey` on "Ucode;Checktime".
struct MemRecordRow {
    int Lsh = 0; // row number in insertion order, from 1
    // The codes behind Utypename, Errorshow and Disposeplan, which are their texts: whatever
    // decides about a listed punch reads these. (Kept beside Lsh, where the row has room.)
    PunchType StoredType = PunchType::Other; // the punch's stored type
    RecordCategory Category = RecordCategory::Normal;
    PunchHandling Handling = PunchHandling::None;
    PunchType RetypeTo = PunchType::Other; // the type a Retype handling stores
    Text<20> Ucode;
    Text<19> Checktime; // punch time
    Text<20> Udept;
    Text<30> Uname;
    Text<1> Utype;      // the punch's role as the matching decided it
    Text<20> Utypename; // the text of the punch's stored type
    Text<10> Sensorid;
    Text<20> Timename;    // the period the punch was given to, empty if none
    Text<20> Disposeplan; // proposed handling, empty if none
    Text<20> Errorshow;   // category
    bool Checked = false; // already confirmed in the database
    int WorkCode = 0;     // Checkinout.WorkType

    bool operator==(const MemRecordRow&) const = default;
};

// `MemAbnor`: leave, business-trip, free-overtime and going-out entries. Order after a run
// "Udept;Ucode;Begintime"; indexes `PKey` on `Lsh`, `PrimaryKey` on "Ucode;Begintime".
struct MemAbnorRow {
    int Lsh = 0;
    Text<20> Ucode;
    Text<20> Udept;
    Text<30> Uname;
    Text<19> Begintime;
    Text<19> Endtime;
    Text<20> Abnorshow; // kind: a leave type, RecordAbnor1 or RecordAbnor2
    Text<20> Timelong;  // duration "HH:mm:ss"; leave entries may exceed 24 hours
    double Workday = 0; // workdays of a leave or trip (one decimal); 0 for other kinds
    Text<20> Remark;    // reason of a leave or trip

    bool operator==(const MemAbnorRow&) const = default;
};

// `MemStat`: one row of totals per employee. Order after a run "Udept;Ucode"; indexes `PKey` on
// `Lsh`, `PrimaryKey` on `Ucode`. `LeaveClasses` holds one figure per leave-class column of the
// table's definition (MemStatTable::leaveClassNames), in that order.
struct MemStatRow {
    int Lsh = 0;
    Text<20> Udept;
    Text<20> Ucode;
    Text<30> Uname;
    double Normal = 0;
    double Actual = 0;
    double Latetime = 0;
    double Earlytime = 0;
    double Absenttime = 0;
    double Overtime = 0;
    double WOvertime = 0;
    double HOvertime = 0;
    double FOvertime = 0;
    double Freeovertime = 0;
    int Noin = 0;
    int Noout = 0;
    double Awaytime = 0;
    double Busyleave = 0;
    double Leave = 0;
    std::vector<double> LeaveClasses;
    double Worktime = 0; // hours, one decimal
    double Attrate = 0;  // whole percent 0 ... 100

    bool operator==(const MemStatRow&) const = default;
};

// `MemDay`: one row per employee with one mark per day of the range (Day1 = the range's first
// date). Order after a run "Udept;Ucode"; index `PrimaryKey` on `Ucode`.
struct MemDayRow {
    Text<20> Ucode;
    Text<30> Uname;
    Text<20> Udept;
    std::array<Text<10>, 31> Day; // Day[0] is Day1

    bool operator==(const MemDayRow&) const = default;
};

// ---------------------------------------------------------------------------------------------
// Tables with an autoinc `Lsh`: Append numbers rows 1, 2, 3 ... in insertion order; Clear empties
// the table and starts the numbering again (the table is closed and reopened).
template <typename Row>
struct NumberedTable {
    std::vector<Row> rows;
    int nextLsh = 1;

    Row& Append(Row&& row)
    {
        Row& added = rows.emplace_back(std::move(row));
        added.Lsh = nextLsh++;
        return added;
    }
    Row& Append(const Row& row) { return Append(Row(row)); }
    void Clear()
    {
        rows.clear();
        nextLsh = 1;
    }
};

// `MemStat` with its definition: the fixed fields and one float field per leave class.
struct MemStatTable {
    std::vector<std::string> leaveClassNames; // the leave-class columns, in LeaveClass order
    std::vector<int> leaveClassIds;           // the Classid of each of those columns
    NumberedTable<MemStatRow> table;

    // All field names in order: Lsh, Udept, Ucode, Uname, Normal ... Leave, the leave classes,
    // Worktime, Attrate.
    std::vector<std::string> FieldNames() const;
    // The column index into MemStatRow::LeaveClasses of the class `classid`, or nullopt.
    std::optional<std::size_t> ColumnOfClass(int classid) const;
    // Appends a row for an employee with every figure 0 (the leave-class figures included).
    MemStatRow& AppendEmployee(std::string_view ucode, std::string_view udept, std::string_view uname);
};

// A leave class whose name cannot be a column of MemStat.
struct MemStatDefinitionProblem {
    int Classid = 0;
    std::string Classname;
    std::string text;
};

// Defines `MemStat` anew: empties it, replaces the leave-class columns by the current classes in
// their order. A class whose name is empty or equals (case-insensitively, as field names do) a
// fixed field or an earlier class gets no column and is reported; its leave then counts in
// `Leave` only.
std::vector<MemStatDefinitionProblem> DefineMemStat(MemStatTable& memStat,
                                                    const std::vector<TLeaveClass>& leaveClasses);

// The five result tables of a run, emptied at the start of every run.
struct WorkingTables {
    NumberedTable<MemRecordRow> MemRecord2;
    std::vector<MemUClassRow> MemUClass;
    NumberedTable<MemAbnorRow> MemAbnor;
    MemStatTable MemStat;
    std::vector<MemDayRow> MemDay;

    // Empties the five tables (the MemStat definition stays).
    void Clear();
};

// ---------------------------------------------------------------------------------------------
// Orders (all stable: rows equal in the order's fields keep their insertion order).
void SortMemClass(std::vector<MemClassRow>& rows);           // OnTime
void SortMemTab(std::vector<MemTabRow>& rows);               // UDate;OnTime
void SortMemUClassAfterRun(std::vector<MemUClassRow>& rows); // Udept;Ucode;OnTime
void SortMemAbnorAfterRun(std::vector<MemAbnorRow>& rows);   // Udept;Ucode;Begintime
void SortMemStatAfterRun(std::vector<MemStatRow>& rows);     // Udept;Ucode
void SortMemDayAfterRun(std::vector<MemDayRow>& rows);       // Udept;Ucode
// Puts the five result tables in the orders they are shown in after a run (MemRecord2 stays in
// `Lsh` order).
void SortAfterRun(WorkingTables& tables);

// Index lookups; each returns the first row in table order that matches, or nullptr.
MemTabRow* FindMemTab(std::vector<MemTabRow>& rows, std::string_view udate, std::string_view timeName);
MemRecordRow* FindMemRecordByLsh(std::vector<MemRecordRow>& rows, int lsh);
MemRecordRow* FindMemRecord(std::vector<MemRecordRow>& rows, std::string_view ucode,
                            std::string_view checktime);
MemStatRow* FindMemStat(std::vector<MemStatRow>& rows, std::string_view ucode);
MemDayRow* FindMemDay(std::vector<MemDayRow>& rows, std::string_view ucode);

} // namespace kelvork::engine
