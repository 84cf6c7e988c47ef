// Conversion, rounding and the finish of an employee's totals.

#include "statistics.h"

#include <gtest/gtest.h>

namespace kelvork::engine {
namespace {

// Parameters with a 480-minute workday in which only one item is configured; every other item
// keeps its defaults, so each test sees the effect of one item's unit, minimum, rounding rule and
// flags alone.
AttendanceParameters ParamsWith(StatItemIndex index, int units, double minUnit, int srControl,
                                bool isaddup = false, bool istimes = false)
{
    AttendanceParameters p;
    // 480 minutes make one workday, so 14400 seconds (240 minutes) is 0.5 workday in the unit
    // cases below.
    p.basePar.Workdaylong = 480;
    TStatItem& item = p.items[index];
    item.Units = units;
    item.MinUnit = minUnit;
    item.SRControl = srControl;
    item.Isaddup = isaddup;
    item.Istimes = istimes;
    return p;
}

struct FigureCase {
    const char* what;
    int units;
    double minUnit;
    int srControl;
    double seconds;
    double expected;
};

TEST(StatisticsFigure, RoundsEachFigureToTheMinimum)
{
    // 330 s is 5.5 minutes and 270 s is 4.5, so nearest ties go to the even neighbour. With
    // minimum 0.3, 50 s is 0.83 minutes, 2.78 minimums, rounded up to 3; exact equality with 0.9
    // requires the result to be 0.9 itself, not 3 * 0.3, which in binary lies slightly below it.
    const FigureCase cases[] = {
        {"5:30 down", UnitMinutes, 1, RoundDown, 330, 5},
        {"5:30 up", UnitMinutes, 1, RoundUp, 330, 6},
        {"5:30 nearest goes to even 6", UnitMinutes, 1, RoundNearest, 330, 6},
        {"4:30 nearest goes to even 4", UnitMinutes, 1, RoundNearest, 270, 4},
        {"exactly 5 minutes up stays 5", UnitMinutes, 1, RoundUp, 300, 5},
        {"20 minutes in half hours up", UnitHours, 0.5, RoundUp, 1200, 0.5},
        {"31 minutes in half hours up", UnitHours, 0.5, RoundUp, 1860, 1},
        {"90 minutes in tenths of hours up", UnitHours, 0.1, RoundUp, 5400, 1.5},
        {"54 minutes in tenths of hours down", UnitHours, 0.1, RoundDown, 3240, 0.9},
        {"4 hours in workdays of 480, quarter days", UnitWorkdays, 0.25, RoundDown, 14400, 0.5},
        {"minimum 0.3 gives clean multiples", UnitMinutes, 0.3, RoundUp, 50, 0.9},
    };
    for (const FigureCase& c : cases) {
        StatRules rules(ParamsWith(ItemLate, c.units, c.minUnit, c.srControl));
        EXPECT_EQ(rules.Figure(ItemLate, c.seconds, ValueKind::Seconds), c.expected) << c.what;
        // The same length given as a fraction of a day (seconds / 86400) must reach the same
        // figure, so the kind only selects the conversion.
        EXPECT_EQ(rules.Figure(ItemLate, c.seconds / 86400, ValueKind::DayFraction), c.expected)
            << c.what << " (as a day fraction)";
    }
}

TEST(StatisticsFigure, ConvertsEveryKindIntoEveryUnit)
{
    // A half day (0.5 day fraction) is 720 minutes, 12 hours and, with the 480-minute workday, 1.5
    // workdays; two workdays are 960 minutes or 16 hours.
    struct Case {
        int units;
        ValueKind kind;
        double v;
        double expected;
    } cases[] = {
        {UnitMinutes, ValueKind::Minutes, 90, 90},    {UnitHours, ValueKind::Minutes, 90, 1.5},
        {UnitWorkdays, ValueKind::Minutes, 240, 0.5}, {UnitMinutes, ValueKind::DayFraction, 0.5, 720},
        {UnitHours, ValueKind::DayFraction, 0.5, 12}, {UnitWorkdays, ValueKind::DayFraction, 0.5, 1.5},
        {UnitMinutes, ValueKind::Workdays, 2, 960},   {UnitHours, ValueKind::Workdays, 2, 16},
        {UnitWorkdays, ValueKind::Workdays, 2, 2},
    };
    for (const Case& c : cases) {
        // Every expected value is a multiple of 0.5, so rounding to that minimum must leave the
        // converted figure unchanged.
        StatRules rules(ParamsWith(ItemNormal, c.units, 0.5, RoundNearest));
        EXPECT_DOUBLE_EQ(rules.Convert(ItemNormal, c.v, c.kind), c.expected);
        EXPECT_EQ(rules.Figure(ItemNormal, c.v, c.kind), c.expected);
    }
}

TEST(StatisticsFigure, RoundingAfterAccumulatingKeepsFiguresAndRoundsTheTotal)
{
    // With Isaddup each count keeps its exact figure and only the finished total is rounded: 7 + 8
    // = 15, rounded down to the 10-minute minimum, gives 10.
    StatRules rules(ParamsWith(ItemLate, UnitMinutes, 10, RoundDown, /*isaddup=*/true));
    StatTotals t;
    t.Latetime += rules.Count(ItemLate, 7, ValueKind::Minutes);
    t.Latetime += rules.Count(ItemLate, 8, ValueKind::Minutes);
    EXPECT_EQ(t.Latetime, 15);
    rules.FinishTotals(t);
    EXPECT_EQ(t.Latetime, 10);

    StatRules perFigure(ParamsWith(ItemLate, UnitMinutes, 10, RoundDown, /*isaddup=*/false));
    // Rounding each figure instead loses both, as 7 and 8 each round down to 0.
    EXPECT_EQ(perFigure.Count(ItemLate, 7, ValueKind::Minutes) +
                  perFigure.Count(ItemLate, 8, ValueKind::Minutes),
              0);
}

TEST(StatisticsFigure, LeaveIsRoundedPerLeaveAndAgainAsATotal)
{
    // Leave is rounded per entry even with Isaddup and again when finished; a total already on the
    // grid, 3 whole hours, is left as it is.
    StatRules rules(ParamsWith(ItemLeave, UnitHours, 1, RoundUp, /*isaddup=*/true));
    StatTotals t;
    t.Leave += rules.Count(ItemLeave, 90, ValueKind::Minutes); // 1.5 h -> 2
    t.Leave += rules.Count(ItemLeave, 30, ValueKind::Minutes); // 0.5 h -> 1
    EXPECT_EQ(t.Leave, 3);
    rules.FinishTotals(t);
    EXPECT_EQ(t.Leave, 3);

    StatRules halves(ParamsWith(ItemLeave, UnitHours, 2, RoundUp, /*isaddup=*/true));
    StatTotals u;
    u.Leave += halves.Count(ItemLeave, 150, ValueKind::Minutes); // 2.5 h -> 4
    u.Leave += halves.Count(ItemLeave, 60, ValueKind::Minutes);  // 1 h -> 2
    EXPECT_EQ(u.Leave, 6);
    u.Leave += 1; // a total off the grid is rounded again
    // 6 + 1 = 7 hours, rounded up to the 2-hour minimum, gives 8.
    halves.FinishTotals(u);
    EXPECT_EQ(u.Leave, 8);
}

TEST(StatisticsFigure, OccurrencesCountOneAndAreNeverRounded)
{
    // With Istimes each count is 1 whatever its length, and the total of 3 is not rounded up to
    // the 10-minute minimum.
    StatRules rules(ParamsWith(ItemLate, UnitMinutes, 10, RoundUp, /*isaddup=*/true, /*istimes=*/true));
    StatTotals t;
    t.Latetime += rules.Count(ItemLate, 1, ValueKind::Minutes);
    t.Latetime += rules.Count(ItemLate, 90, ValueKind::Minutes);
    t.Latetime += rules.Count(ItemLate, 3, ValueKind::Minutes);
    rules.FinishTotals(t);
    EXPECT_EQ(t.Latetime, 3);
    EXPECT_EQ(rules.CountByPeriod(ItemLate, 480, 1), 1);
}

TEST(StatisticsFigure, PeriodCountsMinutesOrWorkdaysByUnit)
{
    // In workday units the period's workday argument is rounded to the item's minimum; in hours
    // its minutes are converted, 480 minutes giving 8.
    StatRules days(ParamsWith(ItemNormal, UnitWorkdays, 1, RoundNearest));
    EXPECT_EQ(days.CountByPeriod(ItemNormal, 480, 1), 1);
    EXPECT_EQ(days.CountByPeriod(ItemNormal, 240, 0.5), 0); // 0.5 workdays: tie to even 0
    StatRules hours(ParamsWith(ItemNormal, UnitHours, 0.5, RoundNearest));
    EXPECT_EQ(hours.CountByPeriod(ItemNormal, 480, 1), 8);
}

TEST(StatisticsFinish, FreeOvertimeTotalIsRoundedByTheOvertimeItem)
{
    // Free overtime is figured by its own item (tenths of an hour, nearest), but its total is
    // finished by the overtime item's rule: whole hours, rounded down.
    AttendanceParameters p = ParamsWith(ItemOvertime, UnitHours, 1, RoundDown, /*isaddup=*/true);
    p.items[ItemFreeOT] = {"FreeOT", UnitHours, 0.1, RoundNearest, false, false};
    StatRules rules(p);
    StatTotals t;
    t.Freeovertime += rules.Count(ItemFreeOT, 100, ValueKind::Minutes); // 1.7 h
    EXPECT_EQ(t.Freeovertime, 1.7);
    t.Overtime = 2.5;
    rules.FinishTotals(t);
    // 1.7 rounded down to whole hours gives 1, as the 2.5 overtime gives 2.
    EXPECT_EQ(t.Freeovertime, 1);
    EXPECT_EQ(t.Overtime, 2);
}

TEST(StatisticsFinish, SumsOfTenthsAreStoredClean)
{
    // Each 6-minute late is 0.1 hour; three of them, like 0.1 + 0.2, sum in binary to slightly
    // more than 0.3, and the finished totals must equal 0.3 exactly.
    StatRules rules(ParamsWith(ItemLate, UnitHours, 0.1, RoundUp));
    StatTotals t;
    for (int i = 0; i < 3; ++i)
        t.Latetime += rules.Count(ItemLate, 6, ValueKind::Minutes);
    t.Worktime = 0.1 + 0.2;
    rules.FinishTotals(t);
    EXPECT_EQ(t.Latetime, 0.3);
    EXPECT_EQ(t.Worktime, 0.3);
}

TEST(StatisticsFinish, WorktimeToOneDecimal)
{
    StatRules rules(AttendanceParameters {});
    // Worktime ends on one decimal, ties to even: 7.33 gives 7.3, -0.67 gives -0.7, and 8 - 40/60
    // = 7.333 gives 7.3.
    const double cases[][2] = {{7.33, 7.3}, {7.36, 7.4}, {-0.67, -0.7}, {8, 8}, {8 - 40.0 / 60, 7.3}};
    for (const auto& c : cases) {
        StatTotals t;
        t.Worktime = c[0];
        rules.FinishTotals(t);
        EXPECT_EQ(t.Worktime, c[1]) << c[0];
    }
}

TEST(StatisticsFinish, AttendanceRate)
{
    // Attended plus trip workdays over scheduled ones as a percent, rounded half to even: (17 + 1)
    // / 20 gives 90, 22 / 20 gives 100, and no scheduled days gives 0.
    struct Case {
        double scheduled, attended, trips, rate;
    } cases[] = {
        {20, 17, 1, 90}, {20, 20, 2, 100}, {0, 0, 0, 0},
        {3, 1, 0, 33},   {3, 2, 0, 67},    {8, 1, 0, 12}, // 12.5 goes to the even 12
        {8, 3, 0, 38},                                    // 37.5 goes to the even 38
    };
    StatRules rules(AttendanceParameters {});
    for (const Case& c : cases) {
        StatTotals t;
        t.scheduledWorkdays = c.scheduled;
        t.attendedWorkdays = c.attended;
        t.tripWorkdays = c.trips;
        rules.FinishTotals(t);
        EXPECT_EQ(t.Attrate, c.rate) << c.scheduled << " " << c.attended << " " << c.trips;
    }
}

TEST(StatisticsRounding, HalvesAndTenths)
{
    // Exact halves go to the even integer, also below zero; the tenth rounding does the same at
    // the first decimal, and 0.125 (1.25 tenths) is no tie, so it gives 0.1.
    EXPECT_EQ(RoundHalfEven(2.5), 2);
    EXPECT_EQ(RoundHalfEven(3.5), 4);
    EXPECT_EQ(RoundHalfEven(-2.5), -2);
    EXPECT_EQ(RoundTenthHalfEven(0.25), 0.2);
    EXPECT_EQ(RoundTenthHalfEven(0.35), 0.4); // 0.35 is a hair below in binary, still a tie
    EXPECT_EQ(RoundTenthHalfEven(0.125), 0.1);
    EXPECT_EQ(RoundTenthHalfEven(2), 2);
    EXPECT_EQ(RoundQuotient(5.5, 7), 5.5); // unknown rule: unchanged
    // RoundDown moves toward zero: -5.5 becomes -5, not -6.
    EXPECT_EQ(RoundQuotient(-5.5, RoundDown), -5);
}

TEST(StatisticsRules, UnusableParametersAreReportedAndNeverCrash)
{
    // Four settings are unusable, reported in the order workday length, then Late, Early and
    // Absent; the zero minimum of ItemOut is not among them.
    AttendanceParameters p;
    p.basePar.Workdaylong = 0;
    p.items[ItemLate].MinUnit = 0;
    p.items[ItemEarly].SRControl = 5;
    p.items[ItemAbsent].Units = 3;
    p.items[ItemOut].MinUnit = 0;
    p.items[ItemOut].Istimes = true; // counted by occurrences: its minimum is never used
    StatRules rules(p);
    ASSERT_EQ(rules.Problems().size(), 4u);
    EXPECT_EQ(rules.Problems()[0].value, "Workdaylong=0");
    EXPECT_EQ(rules.Problems()[1].value, "Late.MinUnit=0");
    EXPECT_EQ(rules.Problems()[2].value, "Early.SRControl=5");
    EXPECT_EQ(rules.Problems()[3].value, "Absent.Units=3");

    EXPECT_EQ(rules.Figure(ItemLate, 330, ValueKind::Seconds), 5.5); // unrounded
    // An out-of-range rounding rule also leaves 330 seconds as 5.5 minutes.
    EXPECT_EQ(rules.Figure(ItemEarly, 330, ValueKind::Seconds), 5.5);
    // An item with an unknown unit figures as 0.
    EXPECT_EQ(rules.Figure(ItemAbsent, 330, ValueKind::Seconds), 0);
    p.items[ItemNormal].Units = UnitWorkdays;
    StatRules noWorkday(p);
    EXPECT_EQ(noWorkday.CountByPeriod(ItemNormal, 480, 1), 1); // workdays need no length
    // With no workday length, 480 minutes converted into workdays figure as 0.
    EXPECT_EQ(noWorkday.Figure(ItemNormal, 480, ValueKind::Minutes), 0);

    StatTotals t;
    t.scheduledWorkdays = 1;
    t.Latetime = 5.5;
    noWorkday.FinishTotals(t);
    // Late's zero minimum leaves its total unrounded when finished.
    EXPECT_EQ(t.Latetime, 5.5);
}

TEST(StatisticsRules, UnitCaptions)
{
    TSyshint hint;
    TStatItem item;
    // The caption follows Units until Istimes is set; then the occurrence caption replaces it.
    item.Units = UnitHours;
    EXPECT_EQ(UnitCaption(item, hint), "小时");
    item.Istimes = true;
    EXPECT_EQ(UnitCaption(item, hint), "次");
}

} // namespace
} // namespace kelvork::engine
