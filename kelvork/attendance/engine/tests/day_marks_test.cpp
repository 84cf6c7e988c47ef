// The day marks of an employee's MemDay row.

#include "day_marks.h"

#include <gtest/gtest.h>

namespace kelvork::engine {
namespace {

// The leaves laid over a period, as the overlay leaves their codes: how many, the first's class.
struct Laid {
    int leaves = 0;
    int classid = 0;
};

// Builds a period row for employee 7 with the flag, overtime, laid leaves and MaxFlag a case
// needs. MaxFlag defaults to MaxEvaluated, so the period counts toward its day unless a test
// passes another flag.
MemTabRow Period(DayNumber day, int abnor, bool overtime = false, Laid laid = {}, int maxFlag = MaxEvaluated)
{
    MemTabRow row;
    row.Ucode = "7";
    row.UDate = DateText(day);
    row.AbnorFlag = abnor;
    row.IsOverTime = overtime;
    row.MemoLeaves = laid.leaves;
    row.MemoClassid = laid.classid;
    row.MaxFlag = maxFlag;
    return row;
}

// Class 3 carries the mark S and class 4 an empty mark, so a single leave of class 4 leaves its
// day blank.
const std::vector<TLeaveClass> kClasses = {{3, "Sick", 0, "S"}, {4, "Annual", 0, ""}};

TEST(DayMarks, MarkOfOnePeriod)
{
    // Each abnormality flag has its own sign. Overtime shows + only on a normal period; a late one
    // still shows >. Leaves override the flag. One leave of class 0 gives BL. One leave of a
    // marked class gives that mark, even over a missing check-in. Two leaves, or a class not in
    // the list, give L.
    struct Case {
        int abnor;
        bool overtime;
        Laid laid;
        const char* mark;
    } cases[] = {
        {AbnorNormal, false, {}, "/"},        {AbnorLate, false, {}, ">"},
        {AbnorEarly, false, {}, "<"},         {AbnorAbsent, false, {}, "-"},
        {AbnorNoIn, false, {}, "["},          {AbnorNoOut, false, {}, "]"},
        {AbnorFreeIncomplete, false, {}, ""}, {AbnorNormal, true, {}, "+"},
        {AbnorLate, true, {}, ">"},           {AbnorNormal, false, {1, 0}, "BL"},
        {AbnorNoIn, false, {1, 3}, "S"},      {AbnorNormal, false, {2, 3}, "L"},
        {AbnorNormal, false, {2, 0}, "L"},    {AbnorNormal, false, {1, 9}, "L"},
        {AbnorNormal, false, {1, 4}, ""},
    };
    const DayNumber day = *ParseDateText("2024-01-08");
    for (const Case& c : cases)
        EXPECT_EQ(DayMark(Period(day, c.abnor, c.overtime, c.laid), kClasses), c.mark)
            << c.abnor << " " << c.overtime << " " << c.laid.leaves << " " << c.laid.classid;
}

// Among a day's periods an abnormal mark beats a normal one, wherever it stands, and among
// abnormal marks the later row wins. A free-incomplete period, or one not chosen, leaves no mark.
TEST(DayMarks, ADayKeepsItsLastAbnormalMark)
{
    const DayNumber s = *ParseDateText("2024-01-01");
    std::vector<MemTabRow> memTab = {
        Period(s, AbnorNormal),
        Period(s, AbnorLate), // day 1: ">"
        Period(s + 1, AbnorLate),
        Period(s + 1, AbnorNormal),       // day 2: ">" whatever the order
        Period(s + 2, AbnorNormal, true), // day 3: "+"
        Period(s + 3, AbnorLate),
        Period(s + 3, AbnorAbsent),                          // day 4: the last, "-"
        Period(s + 4, AbnorFreeIncomplete),                  // day 5: empty
        Period(s + 5, AbnorNormal, false, {}, MaxNotChosen), // day 6: passed over
        Period(s + 5, AbnorFreeIncomplete),
        Period(s + 30, AbnorAbsent), // day 31
        Period(s + 31, AbnorAbsent), // day 32: past the row
        Period(s + 39, AbnorAbsent),
    };
    // WriteDayMarks places day s in Day[0], so the 31st day lands in Day[30].
    MemDayRow day;
    WriteDayMarks(memTab, s, kClasses, day);
    EXPECT_EQ(day.Day[0], ">");
    EXPECT_EQ(day.Day[1], ">");
    EXPECT_EQ(day.Day[2], "+");
    EXPECT_EQ(day.Day[3], "-");
    EXPECT_EQ(day.Day[4], "");
    EXPECT_EQ(day.Day[5], "");
    EXPECT_EQ(day.Day[30], "-");
    // Days without periods stay empty, which also shows that periods past the row were not folded
    // back into earlier slots.
    for (int i = 6; i < 30; ++i)
        EXPECT_EQ(day.Day[static_cast<std::size_t>(i)], "") << i;
}

} // namespace
} // namespace kelvork::engine
