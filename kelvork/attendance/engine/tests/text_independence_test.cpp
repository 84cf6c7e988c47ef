// The texts a language file gives the coded values are output only: a file that makes two punch
// types alike, gives the delete proposal the text of a punch type and names a leave class like a
// business trip changes what the rows show, and nothing the run decides.
#include <gtest/gtest.h>

#include <tuple>

#include "calc_input_fixtures.h"
#include "calculation_run.h"
#include "finishing_steps.h"

namespace kelvork::engine {
namespace {

using testing::Assign;
using testing::Day;
using testing::DayPeriod;
using testing::EveryDay;
using testing::Punch;

// One employee on the day period, Monday to Wednesday. Monday: going out and back inside the period,
// and free overtime in the evening begun with a punch stored as check-in. Tuesday: two hours of the
// leave class "Away", and free overtime begun with a punch stored as check-out. Wednesday: a business
// trip over the whole period.
CalcInput Week()
{
    CalcInput in;
    in.departments = {{1, "Company", 0}};
    in.employees = {{"7", "Ann", 1, "Company", true, false}};
    in.periods = {DayPeriod(1, "Day")};
    in.cycles = {EveryDay(1, 1)};
    in.assignments = {Assign("7", 1, "2004-01-01", "2004-12-31")};
    in.parameters.leaveClasses = {{1, "Away", 0, "W"}};
    in.punches = {Punch("7", "2004-01-05 07:58:00", "I"), Punch("7", "2004-01-05 10:00:00", "0"),
                  Punch("7", "2004-01-05 10:40:00", "1"), Punch("7", "2004-01-05 17:02:00", "O"),
                  Punch("7", "2004-01-05 19:00:00", "I"), Punch("7", "2004-01-05 21:30:00", "o"),
                  Punch("7", "2004-01-06 07:58:00", "I"), Punch("7", "2004-01-06 17:02:00", "O"),
                  Punch("7", "2004-01-06 19:00:00", "O"), Punch("7", "2004-01-06 21:30:00", "o")};
    in.leaves = {{1, "7", "2004-01-06 10:00:00", "2004-01-06 12:00:00", 1, "doctor"},
                 {2, "7", "2004-01-07 08:00:00", "2004-01-07 17:00:00", 0, "fair"}};
    return in;
}

WorkingTables RunWeek(const CalcTexts& texts)
{
    CalcInput in = Week();
    in.texts = texts;
    RunRequest request;
    request.firstDate = Day("2004-01-05");
    request.lastDate = Day("2004-01-07");
    WorkingTables tables;
    std::vector<RunProblem> problems;
    RunCalculation(in, request, tables, problems, WithStandardFinishing());
    EXPECT_TRUE(problems.empty());
    return tables;
}

// What a listed punch became, by code.
auto Decision(const MemRecordRow& r)
{
    return std::tuple(r.Checktime.str(), r.Utype.str(), r.Timename.str(), r.Checked, r.StoredType, r.Category,
                      r.Handling, r.RetypeTo);
}

// A period's judgement without its Memo text.
PeriodFields Judgement(PeriodFields p)
{
    p.Memo.clear();
    return p;
}

// A leave or out entry without its kind's text.
MemAbnorRow Entry(MemAbnorRow r)
{
    r.Abnorshow.clear();
    return r;
}

TEST(TextIndependence, ALanguageFileThatMakesTextsAlikeChangesNoDecision)
{
    const WorkingTables built = RunWeek(CalcTexts {});
    // The fixture reaches every decision in question.
    ASSERT_EQ(built.MemAbnor.rows.size(), 5u); // going out, two free overtimes, the leave, the trip
    EXPECT_EQ(built.MemDay[0].Day[1], "W");
    EXPECT_EQ(built.MemDay[0].Day[2], "BL");

    CalcTexts alike;
    alike.CheckType1 = "Clock"; // check-in and overtime-in alike
    alike.CheckType3 = "Clock";
    alike.DisposeRecord = "Clock"; // the delete proposal reads like a retype to overtime-in
    alike.Beaway = "Away";         // a business trip reads like the leave class Away
    const WorkingTables translated = RunWeek(alike);

    EXPECT_TRUE(translated.MemStat.table.rows == built.MemStat.table.rows);
    EXPECT_TRUE(translated.MemDay == built.MemDay);
    ASSERT_EQ(translated.MemUClass.size(), built.MemUClass.size());
    for (std::size_t i = 0; i < built.MemUClass.size(); ++i)
        EXPECT_TRUE(Judgement(translated.MemUClass[i]) == Judgement(built.MemUClass[i])) << i;
    ASSERT_EQ(translated.MemRecord2.rows.size(), built.MemRecord2.rows.size());
    for (std::size_t i = 0; i < built.MemRecord2.rows.size(); ++i)
        EXPECT_EQ(Decision(translated.MemRecord2.rows[i]), Decision(built.MemRecord2.rows[i])) << i;
    ASSERT_EQ(translated.MemAbnor.rows.size(), built.MemAbnor.rows.size());
    for (std::size_t i = 0; i < built.MemAbnor.rows.size(); ++i)
        EXPECT_TRUE(Entry(translated.MemAbnor.rows[i]) == Entry(built.MemAbnor.rows[i])) << i;
}

} // namespace
} // namespace kelvork::engine
