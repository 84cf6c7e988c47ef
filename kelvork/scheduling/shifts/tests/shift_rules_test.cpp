// The rules the shift-setting screen applies while the operator types: reading "hh:mm", the window
// defaults, the credited time, the length of a cycle and placing a period on cycle days.
#include "shift_rules.h"

#include <gtest/gtest.h>

using namespace kelvork::shifts;

TEST(ShiftRules, ReadsTimesOfDayAndRefusesBlankOrImpossibleOnes)
{
    const struct {
        const char* text;
        std::optional<int> minutes;
    } cases[] = {
        {"08:30", 8 * 60 + 30}, {" 8:30", 8 * 60 + 30}, {"8:05", 8 * 60 + 5}, {"00:00", 0},
        {"23:59", 1439},        {":", std::nullopt},    {"  :  ", std::nullopt}, {"24:00", std::nullopt},
        {"12:60", std::nullopt}, {"12:5", std::nullopt}, {"1a:00", std::nullopt}, {"0800", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(minutesOfDay(c.text), c.minutes) << c.text;
}

TEST(ShiftRules, WindowDefaultsWrapAroundMidnight)
{
    EXPECT_EQ(shiftedTimeOfDay(8 * 60, -kWindowMargin), 7 * 60 + 30);
    EXPECT_EQ(shiftedTimeOfDay(10, -kWindowMargin), 23 * 60 + 40);
    EXPECT_EQ(shiftedTimeOfDay(10, kWindowMargin), 40);
    EXPECT_EQ(shiftedTimeOfDay(23 * 60 + 50, kWindowMargin), 20);
}

TEST(ShiftRules, CreditedTimePassesMidnightAndEqualTimesGiveAWholeDay)
{
    EXPECT_EQ(creditedMinutes(9 * 60, 17 * 60), 480);
    EXPECT_EQ(creditedMinutes(22 * 60, 6 * 60), 480);
    EXPECT_EQ(creditedMinutes(8 * 60, 8 * 60), 1440);
}

TEST(ShiftRules, CycleLengthAndDayNames)
{
    EXPECT_EQ(cycleDayCount(3, CycleUnit::Day), 3);
    EXPECT_EQ(cycleDayCount(2, CycleUnit::Week), 14);
    EXPECT_EQ(cycleDayCount(1, CycleUnit::Month), 31);
    EXPECT_EQ(weekdayOf(1), 1); // the first Monday
    EXPECT_EQ(weekdayOf(7), 0); // the second Sunday
    EXPECT_EQ(monthDayOf(30), 31);
    EXPECT_EQ(monthDayOf(31), 1);
}

TEST(ShiftRules, PlacingRefusesADayThatHoldsThePeriodAndSkipsAFullDay)
{
    std::vector<CycleDay> cycle(3);
    cycle[1] = {7, 0, 0, 0};
    cycle[2] = {1, 2, 3, 4};
    EXPECT_EQ(placePeriod(cycle, 7, {0, 1, 2, 5}), std::vector<int>{1});
    EXPECT_EQ(cycle[0], (CycleDay {7, 0, 0, 0}));
    EXPECT_EQ(cycle[1], (CycleDay {7, 0, 0, 0}));
    EXPECT_EQ(cycle[2], (CycleDay {1, 2, 3, 4}));

    cycle[0] = {5, 0, 7, 0}; // a gap left by a removed period does not let it on twice
    EXPECT_EQ(placePeriod(cycle, 7, {0}), std::vector<int>{0});
    EXPECT_EQ(cycle[0], (CycleDay {5, 0, 7, 0}));
}
