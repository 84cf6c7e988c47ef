/*
 * Checks the engine's date and time helpers. It parses database texts into Moments, times of day
 * in seconds and day numbers. It formats dates, clocks and durations, numbers weekdays, and
 * converts between day numbers and civil dates in both directions. A Moment here is a day's
 * MomentOf plus a count of seconds, so each expected value is built that way.
 */
#include "date_time.h"

#include <gtest/gtest.h>

namespace kelvork::engine {
namespace {

TEST(DateTime, ReadsTheTextsTheDatabaseHolds)
{
    // Midnight of 2004-01-05. Every expected moment adds seconds to it, so 08:30:15 is base + 8 *
    // 3600 + 1815 = base + 30615.
    const Moment base = MomentOf(DayFromCivil(2004, 1, 5), 0);
    struct Case {
        const char* text;
        std::optional<Moment> moment;
    } cases[] = {
        {"2004-01-05 08:30:00", base + 8 * 3600 + 1800},
        {"2004-01-05 08:30", base + 8 * 3600 + 1800},
        {"2004-01-05T08:30:15", base + 8 * 3600 + 1815},
        {"2004-01-05 08:30:15.999", base + 8 * 3600 + 1815},
        {"2004-1-5 8:30:00", base + 8 * 3600 + 1800},
        {"2004-01-05", base},
        {"2004-02-30 08:00:00", std::nullopt},
        {"2004-01-05 24:00:00", std::nullopt},
        {"2004-01-05 08:60", std::nullopt},
        {"2004-01-05 08:3a:00", std::nullopt},
        {"2004-13-05 08:30", std::nullopt},
        {"2004-01-05 08:30:60", std::nullopt},
        {"2004-01-05 08:30:00x", std::nullopt},
        {"05.01.2004 08:30", std::nullopt},
        {"", std::nullopt},
    };
    // ParseMoment accepts these forms: seconds left out, a T separator, unpadded fields, and a
    // bare date meaning midnight. Fractional seconds are dropped rather than rounded, so .999
    // stays at 15 seconds. An impossible calendar date, hour 24, minute or second 60, a stray
    // character, day-first order or an empty text gives nullopt.
    for (const Case& c : cases)
        EXPECT_EQ(ParseMoment(c.text), c.moment) << c.text;

    // Only the clock part counts, so a date in front is ignored: 22:15 is 22 * 3600 + 900 = 80100.
    EXPECT_EQ(ParseTimeOfDay("1899-12-30 22:15:00"), 22 * 3600 + 900);
    EXPECT_EQ(ParseTimeOfDay("07:05"), 7 * 3600 + 300);
    EXPECT_EQ(ParseTimeOfDay("  :  "), std::nullopt);
    EXPECT_EQ(ParseDateText("2004-02-29"), DayFromCivil(2004, 2, 29));
    // Unlike ParseMoment, ParseDateText needs a zero-padded month and day. It also checks leap
    // years, so 2004 has 29 February and 2003 does not.
    EXPECT_EQ(ParseDateText("2004-2-29"), std::nullopt);
    EXPECT_EQ(ParseDateText("2003-02-29"), std::nullopt);
}

TEST(DateTime, WritesDatesClocksAndDurations)
{
    const DayNumber d = DayFromCivil(2004, 1, 5);
    EXPECT_EQ(DateText(d), "2004-01-05");
    // d - 5 is 2003-12-31. ClockText drops the seconds without rounding, so 23:30:59 shows as
    // 23:30.
    EXPECT_EQ(ClockText(d - 5, 23 * 3600 + 30 * 60 + 59), "2003-12-31 23:30");
    EXPECT_EQ(MomentText(MomentOf(d, 8 * 3600 + 5)), "2004-01-05 08:00:05");
    EXPECT_EQ(MomentText(MomentOf(DayFromCivil(1899, 12, 30), 3600)), "1899-12-30 01:00:00");
    EXPECT_EQ(WeekdayOf(d), 1); // Monday
    // Weekdays run from Sunday 0 to Saturday 6, and 1899-12-30 falls on a Saturday.
    EXPECT_EQ(WeekdayOf(DayFromCivil(2004, 1, 4)), 0);
    EXPECT_EQ(WeekdayOf(DayFromCivil(1899, 12, 30)), 6);
    // DurationText shows only the time within one day, without sign: a day plus 60 seconds gives
    // 00:01:00 and -90 gives 00:01:30. LongDurationText lets the hours pass 24.
    EXPECT_EQ(DurationText(330), "00:05:30");
    EXPECT_EQ(DurationText(kSecondsPerDay + 60), "00:01:00");
    EXPECT_EQ(DurationText(-90), "00:01:30");
    EXPECT_EQ(LongDurationText(36 * 3600), "36:00:00");
    EXPECT_EQ(LongDurationText(16 * 3600), "16:00:00");
    // A value just short of a whole second, 1.9996, comes out as 2 seconds, while 1.9 is cut to 1.
    EXPECT_EQ(FractionalDurationText(1.9996), "00:00:02");
    EXPECT_EQ(FractionalDurationText(1.9), "00:00:01");
    EXPECT_EQ(FractionalLongDurationText(1.5 * 86400), "36:00:00");
}

TEST(DateTime, CivilRoundTrip)
{
    // Walks from 1899-12-01 to the end of 2100 in 13-day steps, taking in 1900 and 2100. Each day
    // number must give a valid civil date that converts back to the same number.
    for (DayNumber d = DayFromCivil(1899, 12, 1); d < DayFromCivil(2101, 1, 1); d += 13) {
        const CivilDate c = CivilFromDay(d);
        ASSERT_TRUE(IsValidDate(c.year, c.month, c.day));
        ASSERT_EQ(DayFromCivil(c.year, c.month, c.day), d);
    }
    // Negative moments count down from the previous day: one second before moment 0 is day -1 at
    // second 86399.
    EXPECT_EQ(DayOfMoment(-1), -1);
    EXPECT_EQ(SecondOfDay(-1), 86399);
}

} // namespace
} // namespace kelvork::engine
