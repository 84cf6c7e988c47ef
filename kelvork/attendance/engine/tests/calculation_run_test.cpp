/*
 * Tests RunCalculation end to end on small built inputs. It checks the order and numbering of the
 * output tables, the progress and cancel callbacks, the problems reported for unusable rows, and
 * how the span bounds the punches. It also checks that several threads, or punches streamed from a
 * source in any order, give the same tables as one thread reading everything first. SmallCompany
 * and BusyCompany build the inputs, and ListedPunches hands rows over in a given order and can
 * fail partway. The last test walks DepartmentSubtree and the employees ChooseEmployees picks with
 * it.
 */
#include "calculation_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "calc_input_fixtures.h"
#include "finishing_steps.h"

namespace kelvork::engine {
namespace {

using testing::Assign;
using testing::Day;
using testing::DayPeriod;
using testing::EveryDay;
using testing::MakePeriod;
using testing::Punch;

// The isatt flag set to false marks an employee who is found but passed over, as Cid is below.
EmployeeRow Employee(std::string userid, std::string name, int deptid, std::string deptname,
                     bool isatt = true)
{
    return EmployeeRow {std::move(userid), std::move(name), deptid, std::move(deptname), isatt, false};
}

// Three employees; 7 and 8 work the day period every day.
CalcInput SmallCompany()
{
    CalcInput in;
    // Each department is {id, name, parent}: Workshop (4) is under Works (2), and Works and Office
    // (3) are under Company (1).
    in.departments = {{1, "Company", 0}, {2, "Works", 1}, {3, "Office", 1}, {4, "Workshop", 2}};
    in.employees = {Employee("7", "Ann", 4, "Workshop"), Employee("8", "Bob", 3, "Office"),
                    Employee("9", "Cid", 2, "Works", false)};
    in.periods = {DayPeriod(1, "Day")};
    in.cycles = {EveryDay(1, 1)};
    // Cid ("9") has no assignment.
    in.assignments = {Assign("7", 1, "2004-01-01", "2004-12-31"), Assign("8", 1, "2004-01-01", "2004-12-31")};
    return in;
}

RunRequest Span(const char* s, const char* e)
{
    RunRequest r;
    r.firstDate = Day(s);
    r.lastDate = Day(e);
    return r;
}

TEST(CalculationRun, EveryEmployeeCalculatedInTurnWithProgress)
{
    CalcInput in = SmallCompany();
    // Cid's punch is given, but he takes no part in the calculation.
    in.punches = {Punch("7", "2004-01-05 07:58:00", "I"), Punch("7", "2004-01-05 17:02:00", "O"),
                  Punch("8", "2004-01-05 08:10:00", "I"), Punch("8", "2004-01-05 17:01:00", "O"),
                  Punch("9", "2004-01-05 08:00:00", "I")};
    WorkingTables tables;
    std::vector<RunProblem> problems;
    std::vector<std::string> progress;
    RunCallbacks callbacks;
    callbacks.progress = [&](const EmployeeRow& e, int position, int total) {
        progress.push_back(e.Name + "(" + e.Userid + ") " + std::to_string(position) + "/" +
                           std::to_string(total));
    };
    RunSummary summary = RunCalculation(in, Span("2004-01-05", "2004-01-05"), tables, problems, callbacks);
    EXPECT_EQ(summary.outcome, RunOutcome::Done);
    EXPECT_EQ(summary.employeesFound, 3);
    EXPECT_EQ(summary.employeesCalculated, 2);
    EXPECT_EQ(summary.employeesPassedOver, 1);
    // Progress comes for every employee found, including the one passed over, with a 1-based
    // position and the total found.
    EXPECT_EQ(progress, (std::vector<std::string> {"Ann(7) 1/3", "Bob(8) 2/3", "Cid(9) 3/3"}));
    EXPECT_TRUE(problems.empty());

    // Punches of the run in Lsh order, employee after employee; Cid (not taking part) has none.
    ASSERT_EQ(tables.MemRecord2.rows.size(), 4u);
    EXPECT_EQ(tables.MemRecord2.rows[2].Lsh, 3);
    EXPECT_EQ(tables.MemRecord2.rows[2].Ucode, "8");
    EXPECT_EQ(tables.MemRecord2.rows[2].Uname, "Bob");
    EXPECT_EQ(tables.MemRecord2.rows[2].Udept, "Office");
    EXPECT_EQ(tables.MemRecord2.rows[2].Timename, "Day");
    // Results ordered by department name, then employee number.
    ASSERT_EQ(tables.MemStat.table.rows.size(), 2u);
    EXPECT_EQ(tables.MemStat.table.rows[0].Ucode, "8"); // "Office" before "Workshop"
    EXPECT_EQ(tables.MemStat.table.rows[0].Lsh, 2);
    ASSERT_EQ(tables.MemUClass.size(), 2u);
    EXPECT_EQ(tables.MemUClass[0].Ucode, "8");
    // Bob checked in at 08:10, after the 08:00 start, so he is late; Ann's 07:58 is normal.
    EXPECT_EQ(tables.MemUClass[0].AbnorFlag, AbnorLate);
    EXPECT_EQ(tables.MemUClass[1].AOntime, "2004-01-05 07:58:00");
    EXPECT_EQ(tables.MemUClass[1].AbnorFlag, AbnorNormal);
    ASSERT_EQ(tables.MemDay.size(), 2u);
    EXPECT_EQ(tables.MemDay[1].Ucode, "7");
    // Day[0] holds the span's first date; the on-time and the late employee get different marks.
    EXPECT_EQ(tables.MemDay[1].Day[0], "/");
    EXPECT_EQ(tables.MemDay[0].Day[0], ">");
}

TEST(CalculationRun, EmployeeWithoutPeriodsOrPunchesHasTotalsAndDayRowsOnly)
{
    CalcInput in = SmallCompany();
    // " 5 " has neither an assignment nor punches, over a whole month.
    in.employees = {Employee(" 5 ", "Eve", 3, "Office")};
    WorkingTables tables;
    std::vector<RunProblem> problems;
    RunCalculation(in, Span("2004-01-01", "2004-01-31"), tables, problems);
    ASSERT_EQ(tables.MemStat.table.rows.size(), 1u);
    EXPECT_EQ(tables.MemStat.table.rows[0].Attrate, 0);
    ASSERT_EQ(tables.MemDay.size(), 1u);
    EXPECT_EQ(tables.MemDay[0].Ucode, "5"); // without surrounding blanks
    for (const auto& mark : tables.MemDay[0].Day)
        EXPECT_TRUE(mark.empty());
    EXPECT_TRUE(tables.MemRecord2.rows.empty());
    EXPECT_TRUE(tables.MemUClass.empty());
    EXPECT_TRUE(tables.MemAbnor.rows.empty());
}

TEST(CalculationRun, SpanTimesBoundThePunchesRead)
{
    CalcInput in = SmallCompany();
    in.periods = {};
    // Two punches sit at each edge of the two-day span, on exact midnights and one second from
    // them.
    in.punches = {Punch("7", "2004-01-05 00:00:00", "I"), Punch("7", "2004-01-05 00:00:01", "I"),
                  Punch("7", "2004-01-06 23:59:59", "O"), Punch("7", "2004-01-07 00:00:00", "O")};
    WorkingTables tables;
    std::vector<RunProblem> problems;
    RunRequest request = Span("2004-01-05", "2004-01-06");
    request.userid = "7";
    RunCalculation(in, request, tables, problems);
    std::vector<std::string> times;
    for (const auto& r : tables.MemRecord2.rows)
        times.push_back(r.Checktime.str());
    // With the default request, both exact-midnight punches are left out. Setting firstTime to 0
    // lets one of them in, giving three rows.
    EXPECT_EQ(times, (std::vector<std::string> {"2004-01-05 00:00:01", "2004-01-06 23:59:59"}));
    // The tables are reused, and the second run starts them afresh.
    request.firstTime = 0;
    RunCalculation(in, request, tables, problems);
    EXPECT_EQ(tables.MemRecord2.rows.size(), 3u);
}

TEST(CalculationRun, StoredPunchesBeyondTheSpanChooseBetweenOverlappingPeriods)
{
    // On the last date of the span a day period and a night period overlap from 12:00 to 17:30; the
    // night period's window ends the next morning, after the span.
    CalcInput in = SmallCompany();
    in.employees = {Employee("7", "Ann", 4, "Workshop")};
    // Night's check-in window 12:00-22:30 overlaps Day's window running to 17:30. Night's
    // check-out window, 05:30-06:30, falls on the next morning.
    in.periods = {DayPeriod(1, "Day"),
                  MakePeriod(2, "Night", "22:00", "06:00", "12:00", "22:30", "05:30", "06:30")};
    // Both slots belong to cycle 1, so each day the cycle offers both periods.
    in.cycles = {EveryDay(1, 1), EveryDay(1, 2)};
    in.punches = {Punch("7", "2004-01-05 12:30:00", "I")};
    WorkingTables tables;
    std::vector<RunProblem> problems;
    RunCalculation(in, Span("2004-01-05", "2004-01-05"), tables, problems);
    // The 12:30 punch alone gives a tie, so Day is chosen. 12:30 is outside Day's check-in window
    // 07:30-08:30, so the punch gets no period name.
    EXPECT_EQ(tables.MemRecord2.rows[0].Timename, ""); // Day chosen (equal spans): not a check-in there
    // 06:10 on the 6th falls in Night's check-out window. It is not output (one row remains), yet
    // it tips the choice to Night.
    in.punches.push_back(Punch("7", "2004-01-06 06:10:00", "O")); // outside the span, still stored
    RunCalculation(in, Span("2004-01-05", "2004-01-05"), tables, problems);
    ASSERT_EQ(tables.MemRecord2.rows.size(), 1u);
    EXPECT_EQ(tables.MemRecord2.rows[0].Timename, "Night");
    EXPECT_EQ(tables.MemRecord2.rows[0].Utype, "I");
}

TEST(CalculationRun, NoEmployeeFoundAndEmptySpan)
{
    CalcInput in = SmallCompany();
    WorkingTables tables;
    // Three rows set beforehand show whether the run touched the tables at all.
    tables.MemDay.resize(3);
    std::vector<RunProblem> problems;
    RunRequest request = Span("2004-01-06", "2004-01-05");
    // The last date comes before the first.
    EXPECT_EQ(RunCalculation(in, request, tables, problems).outcome, RunOutcome::EmptySpan);
    EXPECT_EQ(tables.MemDay.size(), 3u); // nothing done at all

    request = Span("2004-01-05", "2004-01-05");
    // No department has id 99.
    request.deptids = std::vector<int> {99};
    RunSummary summary = RunCalculation(in, request, tables, problems);
    EXPECT_EQ(summary.outcome, RunOutcome::NoUser);
    EXPECT_TRUE(tables.MemDay.empty()); // the tables were emptied before the employees were looked up
    request.deptids.reset();
    request.userid = "77"; // the number is compared exactly
    EXPECT_EQ(RunCalculation(in, request, tables, problems).outcome, RunOutcome::NoUser);
}

TEST(CalculationRun, CancelStopsBetweenEmployees)
{
    CalcInput in = SmallCompany();
    WorkingTables tables;
    std::vector<RunProblem> problems;
    int asked = 0;
    RunCallbacks callbacks;
    // The first question returns false and the second true, so exactly one employee is calculated
    // before the cancel.
    callbacks.cancelRequested = [&] { return ++asked > 1; };
    RunSummary summary = RunCalculation(in, Span("2004-01-05", "2004-01-05"), tables, problems, callbacks);
    EXPECT_EQ(summary.outcome, RunOutcome::Cancelled);
    EXPECT_EQ(summary.employeesCalculated, 1);
    ASSERT_EQ(tables.MemStat.table.rows.size(), 1u);
    EXPECT_EQ(tables.MemStat.table.rows[0].Ucode, "7");
}

TEST(CalculationRun, ReportsRowsItCannotUseAndGoesOn)
{
    CalcInput in = SmallCompany();
    in.punches = {Punch("7", "2004-01-05 07:58:00", "I"), Punch("7", "2004-01-05 25:00:00", "O"),
                  Punch("8", "yesterday", "I")};
    in.holidays = {{1, "Bad", "someday", 1}, {2, "Negative", "2004-01-01 00:00:00", -3}};
    in.parameters.leaveClasses = {{1, "Leave", 0, "L"}};
    in.parameters.items[ItemLate].MinUnit = 0;
    WorkingTables tables;
    std::vector<RunProblem> problems;
    RunCalculation(in, Span("2004-01-05", "2004-01-05"), tables, problems);
    std::vector<std::string> seen;
    for (const auto& p : problems)
        seen.push_back(p.Userid + "/" + p.table + "/" + p.value);
    // Settings problems come first, then holidays, then punches employee by employee. Problems not
    // tied to an employee carry an empty Userid.
    EXPECT_EQ(seen,
              (std::vector<std::string> {"/LeaveClass/Classid=1 Classname=Leave", "/Statitems/Late.MinUnit=0",
                                         "/Holiday/Holidayid=1 BDate=someday", "/Holiday/Holidayid=2 Days=-3",
                                         "7/Checkinout/Checktime=2004-01-05 25:00:00",
                                         "8/Checkinout/Checktime=yesterday"}));
    // Only Ann's readable punch remains, yet both employees still get totals.
    EXPECT_EQ(tables.MemRecord2.rows.size(), 1u);
    EXPECT_EQ(tables.MemStat.table.rows.size(), 2u);
}

// Forty employees in three departments over two weeks: day, night and floating periods, a cycle
// choosing among its periods, leaves and trips, and punches early, late, missing, repeated, going
// out and outside every period, one of them unreadable; one employee outside attendance.
CalcInput BusyCompany()
{
    CalcInput in;
    in.departments = {{1, "Company", 0}, {2, "Works", 1}, {3, "Office", 1}};
    in.periods = {DayPeriod(1, "Day"),
                  MakePeriod(2, "Night", "22:00", "06:00", "21:00", "23:00", "05:00", "07:00"),
                  MakePeriod(3, "Early", "06:00", "14:00", "05:30", "07:00", "13:30", "15:00"),
                  MakePeriod(4, "Late", "14:00", "22:00", "13:30", "15:00", "21:30", "23:00")};
    in.periods.push_back(MakePeriod(5, "Float", "09:00", "12:00", "09:00", "09:00", "12:00", "12:00"));
    in.periods.back().IsFreetime = true;
    in.cycles = {EveryDay(1, 1), EveryDay(2, 2), testing::MakeSlot(3, 1, 0, 0, 3, true),
                 testing::MakeSlot(3, 1, 0, 0, 4, true), EveryDay(4, 5)};
    in.parameters.leaveClasses = {{1, "Sick", 0, "S"}, {2, "Annual", 0, "A"}};
    // A fixed-seed generator makes every call build the same input; next(n) gives 0 to n-1.
    unsigned seed = 12345;
    auto next = [&](unsigned n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    char text[32];
    for (int e = 0; e < 40; ++e) {
        // Because 7 and 40 share no factor, each id from 100 to 139 occurs once: e=1 gives 107 and
        // e=6 gives 102.
        const std::string id = std::to_string(100 + (e * 7) % 40); // not in department order
        const int dept = 2 + e % 2;
        // Only e=13, id 111, is outside attendance.
        in.employees.push_back(Employee(id, "Name" + id, dept, dept == 2 ? "Works" : "Office", e != 13));
        // Cycles 1 to 4 by e % 4 are Day, Night, Early/Late chosen automatically, and Float.
        in.assignments.push_back(Assign(id, 1 + e % 4, "2004-01-01", "2004-12-31"));
        for (int d = 5; d <= 18; ++d) {
            // The base minute is 22:00 for Night. For cycle 3 it is 06:00 on odd days and 14:00 on
            // even days. Otherwise it is 08:00.
            const int base = e % 4 == 1 ? 22 * 60 : e % 4 == 2 ? (d % 2 ? 6 * 60 : 14 * 60) : 8 * 60;
            for (int k = 0; k < 4; ++k) {
                // About one punch in six is skipped.
                if (next(6) == 0)
                    continue; // forgotten
                // Punches 0 and 1 fall 20 minutes before to 19 minutes after the base, and punch 1
                // is 3 minutes later again. Punches 2 and 3 fall 8 to 9 hours after the base. For
                // example, Night 1320 + 480 + 30 = 1830 minutes gives 06:30 on the next day.
                const int minute = base +
                    (k < 2 ? -20 + static_cast<int>(next(40)) : 8 * 60 + static_cast<int>(next(60))) +
                    (k == 1 ? 3 : 0);
                // Minutes past 24 hours carry into the next date.
                const int day = d + minute / (24 * 60);
                std::snprintf(text, sizeof text, "2004-01-%02d %02d:%02d:%02d", day, minute / 60 % 24,
                              minute % 60, static_cast<int>(next(60)));
                const char* types[] = {"I", "O", "0", "1", "i", "o"};
                // The first two punches are always "I" and "O"; the rest take any of the six
                // types, lower case included.
                in.punches.push_back(Punch(id, text, types[k < 2 ? k : next(6)]));
            }
        }
        if (e % 5 == 0) {
            // Employees 0, 5, …, 35 get a leave from the 8th at 10:00 to the 9th at 12:00.
            in.leaves.push_back({e, id, "2004-01-08 10:00:00", "2004-01-09 12:00:00", e % 3, "why"});
        }
    }
    // One unreadable punch for 107 is appended after every other row.
    in.punches.push_back(Punch("107", "2004-01-06 25:00:00", "I"));
    return in;
}

// The five tables of two runs are the same, row for row.
void ExpectSameTables(const WorkingTables& got, const WorkingTables& expected)
{
    // Only these five tables are compared, whole and in row order.
    EXPECT_TRUE(got.MemRecord2.rows == expected.MemRecord2.rows);
    EXPECT_TRUE(got.MemUClass == expected.MemUClass);
    EXPECT_TRUE(got.MemAbnor.rows == expected.MemAbnor.rows);
    EXPECT_TRUE(got.MemStat.table.rows == expected.MemStat.table.rows);
    EXPECT_TRUE(got.MemDay == expected.MemDay);
}

TEST(CalculationRun, OnSeveralThreadsTheTablesAreThoseOfOne)
{
    const CalcInput in = BusyCompany();
    struct Outcome {
        WorkingTables tables;
        std::vector<RunProblem> problems;
        RunSummary summary;
        std::vector<std::string> progress;
    };
    // asked is incremented before the comparison, so a cancelAt of 0 is never matched and the run
    // is never cancelled.
    auto run = [&](int threads, int cancelAt) {
        Outcome o;
        RunCallbacks callbacks = WithStandardFinishing();
        callbacks.threads = threads;
        int asked = 0;
        callbacks.cancelRequested = [&] { return ++asked == cancelAt; };
        callbacks.progress = [&](const EmployeeRow& e, int position, int total) {
            o.progress.push_back(e.Name + "(" + e.Userid + ") " + std::to_string(position) + "/" +
                                 std::to_string(total));
        };
        o.summary = RunCalculation(in, Span("2004-01-05", "2004-01-18"), o.tables, o.problems, callbacks);
        return o;
    };
    for (int cancelAt : {0, 1, 17, 40}) {
        SCOPED_TRACE("cancelled before employee " + std::to_string(cancelAt));
        const Outcome one = run(1, cancelAt);
        if (cancelAt == 0) {
            // 39 of 40, since employee 111 is outside attendance.
            EXPECT_EQ(one.summary.employeesCalculated, 39);
            EXPECT_GT(one.tables.MemRecord2.rows.size(), 1500u);
            EXPECT_FALSE(one.tables.MemAbnor.rows.empty());
            EXPECT_FALSE(one.problems.empty());
        }
        for (int threads : {2, 3, 8}) {
            SCOPED_TRACE(std::to_string(threads) + " threads");
            const Outcome several = run(threads, cancelAt);
            EXPECT_EQ(several.summary.outcome, one.summary.outcome);
            EXPECT_EQ(several.summary.employeesCalculated, one.summary.employeesCalculated);
            EXPECT_EQ(several.summary.employeesPassedOver, one.summary.employeesPassedOver);
            // Progress must come in the same order on several threads as on one.
            EXPECT_EQ(several.progress, one.progress);
            EXPECT_TRUE(several.problems == one.problems);
            ExpectSameTables(several.tables, one.tables);
        }
    }
}

// Hands rows over in a chosen order; fails after `failAfter` rows when that is set.
class ListedPunches : public PunchSource {
public:
    // The default failAfter is the largest size_t, which no index reaches, so the source never
    // fails.
    ListedPunches(std::vector<PunchRow> rows, std::size_t failAfter = static_cast<std::size_t>(-1))
        : rows_(std::move(rows))
        , failAfter_(failAfter)
    {
    }
    bool Read(const std::function<void(PunchRow&&)>& take, std::vector<RunProblem>&) override
    {
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            // Rows already handed over stay handed over when the read fails.
            if (i == failAfter_)
                return false;
            // Hands over a copy, so the same list can be read by several runs.
            take(PunchRow(rows_[i]));
        }
        return true;
    }

private:
    std::vector<PunchRow> rows_;
    std::size_t failAfter_;
};

TEST(CalculationRun, PunchesReadWhileCalculatingGiveTheTablesOfReadingFirstInAnyOrder)
{
    const CalcInput in = BusyCompany();
    const RunRequest span = Span("2004-01-05", "2004-01-18");
    RunCallbacks callbacks = WithStandardFinishing();
    callbacks.threads = 1;
    WorkingTables expected;
    std::vector<RunProblem> expectedProblems;
    RunCalculation(in, span, expected, expectedProblems, callbacks);

    CalcInput withoutPunches = in;
    withoutPunches.punches.clear();
    // As stored (each employee's rows together); in time order (every employee's rows come again
    // after others', so every employee is calculated again); backwards; and stored with a few
    // rows held back to the end.
    std::vector<PunchRow> byTime = in.punches;
    // The texts of the form "yyyy-mm-dd hh:mm:ss" sort in time order; the unreadable one simply
    // sorts as text.
    std::stable_sort(byTime.begin(), byTime.end(), [](const PunchRow& a, const PunchRow& b) {
        return a.Checktime.view() < b.Checktime.view();
    });
    std::vector<PunchRow> heldBack;
    std::vector<PunchRow> late;
    // Rows at indexes 3, 100, 197, and so on move to the end.
    for (std::size_t i = 0; i < in.punches.size(); ++i)
        (i % 97 == 3 ? late : heldBack).push_back(in.punches[i]);
    heldBack.insert(heldBack.end(), late.begin(), late.end());
    const std::vector<std::pair<const char*, std::vector<PunchRow>>> orders = {
        {"as stored", in.punches},
        {"in time order", byTime},
        {"backwards", std::vector<PunchRow>(in.punches.rbegin(), in.punches.rend())},
        {"some held back", heldBack},
    };
    for (const auto& [name, rows] : orders) {
        for (int threads : {1, 2, 3}) {
            SCOPED_TRACE(std::string(name) + ", " + std::to_string(threads) + " threads");
            ListedPunches source(rows);
            callbacks.threads = threads;
            WorkingTables tables;
            std::vector<RunProblem> problems;
            // The input has no punches, so every punch comes from the source.
            const RunSummary summary =
                RunCalculation(withoutPunches, span, tables, problems, callbacks, source);
            EXPECT_FALSE(summary.readFailed);
            EXPECT_EQ(summary.employeesCalculated, 39);
            EXPECT_TRUE(problems == expectedProblems);
            ExpectSameTables(tables, expected);
        }
    }

    // Cancelled after the reading, between employees: the employees before stay, as on one thread
    // with every row read first, whatever order the rows came in.
    for (const int cancelAt : {1, 17}) {
        RunCallbacks cancelling = callbacks;
        int asked = 0;
        cancelling.cancelRequested = [&] { return ++asked == cancelAt; };
        cancelling.threads = 1;
        WorkingTables first;
        std::vector<RunProblem> firstProblems;
        // The reference run takes its punches from the input on one thread.
        const RunSummary one = RunCalculation(in, span, first, firstProblems, cancelling);
        for (const auto& [name, rows] : orders) {
            SCOPED_TRACE(std::string(name) + ", cancelled before employee " + std::to_string(cancelAt));
            // The lambda captures asked by reference, so it is reset after the reference run
            // advanced it.
            asked = 0;
            cancelling.threads = 3;
            ListedPunches source(rows);
            WorkingTables tables;
            std::vector<RunProblem> problems;
            const RunSummary summary =
                RunCalculation(withoutPunches, span, tables, problems, cancelling, source);
            EXPECT_EQ(summary.outcome, RunOutcome::Cancelled);
            EXPECT_EQ(summary.employeesCalculated, one.employeesCalculated);
            EXPECT_TRUE(problems == firstProblems);
            ExpectSameTables(tables, first);
        }
    }

    // A source that fails leaves nothing behind, whatever was calculated meanwhile.
    for (int threads : {1, 2}) {
        // The source fails after handing over half the rows.
        ListedPunches failing(in.punches, in.punches.size() / 2);
        callbacks.threads = threads;
        WorkingTables tables;
        std::vector<RunProblem> problems;
        const RunSummary summary = RunCalculation(withoutPunches, span, tables, problems, callbacks, failing);
        EXPECT_TRUE(summary.readFailed);
        // After a failed read the tables are empty, even if some employees were calculated while
        // reading.
        EXPECT_TRUE(tables.MemRecord2.rows.empty() && tables.MemUClass.empty() &&
                    tables.MemStat.table.rows.empty());
    }
}

TEST(DepartmentSubtree, WalksTheTreeAsThePickerBuildsIt)
{
    // Each case lists the departments, the chosen id, and the ids expected in the order of the
    // walk.
    struct Case {
        std::vector<DepartmentRow> departments;
        int chosen;
        std::vector<int> expected;
    } cases[] = {
        // 6 under 1 and 4 under 6: ordered by parent, 6 comes first, so both are found.
        {{{1, "Root", 0}, {6, "Six", 1}, {4, "Four", 6}}, 1, {1, 6, 4}},
        // 6 under 4 and 4 under 1: 4 comes first.
        {{{1, "Root", 0}, {6, "Six", 4}, {4, "Four", 1}}, 1, {1, 4, 6}},
        // 4 under 6, 6 under 7, 7 under the root: the parent links place 4 under 6 whatever the numbers.
        {{{1, "Root", 0}, {4, "Four", 6}, {6, "Six", 7}, {7, "Seven", 1}}, 7, {7, 6, 4}},
        // Children in Deptid order; a cycle of parents reaches no root and is left out.
        {{{1, "Root", 0}, {9, "Nine", 1}, {3, "Three", 1}, {5, "Five", 5}, {7, "Seven", 8}, {8, "Eight", 7}},
         1,
         {1, 3, 9}},
        // Pre-order: a child's subtree before its next sibling.
        {{{1, "Root", 0}, {2, "A", 1}, {3, "B", 1}, {5, "A1", 2}, {8, "B1", 3}}, 1, {1, 2, 5, 3, 8}},
        {{{1, "Root", 0}, {2, "A", 1}, {3, "B", 1}, {5, "A1", 2}}, 3, {3}},
        {{{1, "Root", 0}}, 42, {42}},
    };
    // A chosen id absent from the list, such as 42, gives just that id.
    for (const Case& c : cases)
        EXPECT_EQ(DepartmentSubtree(c.departments, c.chosen), c.expected);

    CalcInput in = SmallCompany();
    RunRequest request = Span("2004-01-05", "2004-01-05");
    // Works (2) and its Workshop (4) are chosen. Ann (Workshop) and Cid (Works) are picked, Cid
    // despite being outside attendance, while Bob (Office) is not.
    request.deptids = DepartmentSubtree(in.departments, 2);
    std::vector<std::string> chosen;
    for (const EmployeeRow* e : ChooseEmployees(in, request))
        chosen.push_back(e->Userid);
    EXPECT_EQ(chosen, (std::vector<std::string> {"7", "9"}));
}

} // namespace
} // namespace kelvork::engine
