// Leaves and business trips over evaluated periods, going-out and free-overtime entries.

#include "leave_overlay.h"

#include <gtest/gtest.h>

#include "period_evaluation.h"

namespace kelvork::engine {
namespace {

// Leave class ids. The fixture gives kSick the mark S and kAnnual the mark A.
constexpr int kSick = 3;
constexpr int kAnnual = 4;

// Builds a planned 08:00-17:00 period of 480 minutes that will be evaluated, with both punches
// required. An empty in or out text leaves AOntime or AOfftime unset, which is how a missing punch
// is written.
MemTabRow Period(const char* date, const char* in, const char* out, const char* on = "08:00",
                 const char* off = "17:00")
{
    MemTabRow row;
    row.Ucode = "7";
    row.UDate = date;
    row.Udept = "Sales";
    row.Uname = "Li";
    row.TimeName = "Day";
    row.OnTime = std::string(date) + " " + on;
    row.OffTime = std::string(date) + " " + off;
    row.OnFlag = true;
    row.OffFlag = true;
    row.Workday = 1;
    row.WorkLong = 480;
    row.MaxFlag = MaxEvaluated;
    if (*in)
        row.AOntime = std::string(date) + " " + in;
    if (*out)
        row.AOfftime = std::string(date) + " " + out;
    return row;
}

// The static counter is shared by every call in the process, so each leave gets a distinct Lsh,
// but its value depends on the tests run before.
LeaveRow Leave(const char* begin, const char* end, int classid, const char* why = "flu")
{
    static int lsh = 0;
    return LeaveRow {++lsh, "7", begin, end, classid, why};
}

// An employee's calculation up to the finish of the totals: evaluation, then the leaves.
struct Fixture {
    AttendanceParameters params;
    CalcTexts texts;
    MemStatTable memStat;
    NumberedTable<MemAbnorRow> memAbnor;
    std::vector<MemTabRow> memTab;
    StatTotals totals;
    std::vector<RunProblem> problems;
    // Points at the employee's MemStat row once Run has appended it, and is null before then.
    MemStatRow* stat = nullptr;

    // Items count whole minutes rounded down, and two leave classes give each test one column per
    // class to read.
    Fixture()
    {
        for (TStatItem& item : params.items) {
            item.Units = UnitMinutes;
            item.MinUnit = 1;
            item.SRControl = RoundDown;
        }
        params.leaveClasses = {{kSick, "Sick", 255, "S"}, {kAnnual, "Annual", 0, "A"}};
    }

    // The steps must run in this order. MemStat gets its class columns before the employee row is
    // appended, and the periods are evaluated into totals before the leaves adjust them. The
    // default span starts one second after midnight on 1 January, so a leave ending at 00:00:01
    // ends on the span's start.
    void Run(const std::vector<LeaveRow>& leaves, const char* from = "2024-01-01 00:00:01",
             const char* to = "2024-01-31 23:59:59")
    {
        DefineMemStat(memStat, params.leaveClasses);
        stat = &memStat.AppendEmployee("7", "Sales", "Li");
        StatRules rules(params);
        std::vector<HolidaySpan> holidays;
        EvaluatePeriods(memTab, EvaluationContext {rules, params.basePar, holidays}, totals, problems);
        // The span bounds are dereferenced without a check, so from and to must be readable moment
        // texts.
        LeaveContext ctx {rules, params, texts, memStat, *ParseMoment(from), *ParseMoment(to)};
        // OverlayLeaves takes the leaves as pointers into the argument vector.
        std::vector<const LeaveRow*> pointers;
        for (const LeaveRow& l : leaves)
            pointers.push_back(&l);
        OverlayLeaves(memTab, pointers, ctx, totals, *stat, memAbnor, problems);
    }
    // Both the class's column and the stat row are dereferenced unchecked, so the class must be in
    // params.leaveClasses and Run must already have been called.
    double Column(int classid) const { return stat->LeaveClasses[*memStat.ColumnOfClass(classid)]; }
};

// A two-hour leave inside a fully attended day moves 120 minutes from Actual into Leave and into
// the sick column, and writes one entry. The entry's Workday is 120 / 480 = 0.25.
TEST(LeaveOverlay, LeaveInsideAnAttendedPeriod)
{
    Fixture f;
    f.memTab = {Period("2024-01-08", "07:58:00", "17:02:00")};
    f.Run({Leave("2024-01-08 10:00:00", "2024-01-08 12:00:00", kSick)});
    const MemTabRow& p = f.memTab[0];
    EXPECT_EQ(p.Memo, "Sick");
    EXPECT_EQ(p.AbnorFlag, AbnorNormal);
    EXPECT_FALSE(p.IsNoIn);
    EXPECT_FALSE(p.IsNoOut);
    EXPECT_EQ(f.totals.Actual, 480 - 120);
    // The period's attended workday is taken back, although the leave covers only a quarter of it.
    EXPECT_EQ(f.totals.attendedWorkdays, 0);
    EXPECT_EQ(f.totals.Leave, 120);
    EXPECT_EQ(f.Column(kSick), 120);
    EXPECT_EQ(f.Column(kAnnual), 0);
    ASSERT_EQ(f.memAbnor.rows.size(), 1u);
    const MemAbnorRow& a = f.memAbnor.rows[0];
    EXPECT_EQ(a.Begintime, "2024-01-08 10:00:00");
    EXPECT_EQ(a.Endtime, "2024-01-08 12:00:00");
    EXPECT_EQ(a.Timelong, "02:00:00");
    EXPECT_EQ(a.Workday, 0.2); // 0.25 to the even tenth
    EXPECT_EQ(a.Abnorshow, "Sick");
    EXPECT_EQ(a.Remark, "flu");
    EXPECT_EQ(a.Ucode, "7");
    EXPECT_EQ(a.Udept, "Sales");
}

// With no punches, a leave in the middle splits the period, and its two sides become missing
// punches rather than absence. One Noin and one Noout are counted, the other 480 - 120 = 360
// minutes stay absent, and AbnorFlag shows the check-out side.
TEST(LeaveOverlay, LeaveInsideAnAbsentPeriodOpensBothSides)
{
    Fixture f;
    f.memTab = {Period("2024-01-08", "", "")};
    f.Run({Leave("2024-01-08 10:00:00", "2024-01-08 12:00:00", kSick)});
    const MemTabRow& p = f.memTab[0];
    EXPECT_FALSE(p.IsNowork);
    EXPECT_TRUE(p.IsNoIn);
    EXPECT_TRUE(p.IsNoOut);
    EXPECT_EQ(p.AbnorFlag, AbnorNoOut);
    EXPECT_EQ(f.totals.Absenttime, 480 - 120);
    EXPECT_EQ(f.totals.Noin, 1);
    EXPECT_EQ(f.totals.Noout, 1);
    EXPECT_EQ(f.totals.Actual, 0);
    EXPECT_EQ(f.totals.attendedWorkdays, 0);
}

// The leave starts at the planned start and covers the 30-minute lateness, so TLate and Latetime
// are cleared. Its 240 of 480 minutes make half a workday on the entry.
TEST(LeaveOverlay, LeaveFromTheStartClearsTheCheckInSide)
{
    Fixture f;
    f.memTab = {Period("2024-01-08", "08:30:00", "17:00:00")};
    f.Run({Leave("2024-01-08 08:00:00", "2024-01-08 12:00:00", kAnnual)});
    const MemTabRow& p = f.memTab[0];
    EXPECT_EQ(p.TLate, "");
    EXPECT_EQ(p.AbnorFlag, AbnorNormal);
    EXPECT_EQ(f.totals.Latetime, 0);
    EXPECT_DOUBLE_EQ(f.totals.Worktime, 8); // the half hour of lateness is given back
    EXPECT_EQ(f.totals.Actual, 480 - 240);
    EXPECT_EQ(f.Column(kAnnual), 240);
    EXPECT_EQ(f.memAbnor.rows[0].Workday, 0.5);
}

// Neither punch is required here. Each case sets a leave against the missing side and checks
// whether that side stays a missing punch. Only the part inside the period counts as leave:
// 15:00-19:00 is cut at 17:00 to 120 minutes, 07:00-09:00 is cut at 08:00 to 60, and a leave
// covering the day gives the whole 480.
TEST(LeaveOverlay, SidesOfEachCase)
{
    struct Case {
        const char* what;
        const char* in;
        const char* out;
        const char* begin;
        const char* end;
        bool noIn, noOut;
        int abnor;
        double leave;
    } cases[] = {
        // Check-out missing (not required): from inside to after the end clears it.
        {"inside to after the end", "08:00:00", "", "2024-01-08 15:00:00", "2024-01-08 19:00:00", false,
         false, AbnorNormal, 120},
        {"before the start to inside, no check-in", "", "17:00:00", "2024-01-08 07:00:00",
         "2024-01-08 09:00:00", false, false, AbnorNormal, 60},
        {"covering the period", "", "", "2024-01-08 07:00:00", "2024-01-08 18:00:00", false, false,
         AbnorNormal, 480},
        // An open side keeps a missing punch the evaluation counted, without counting it again.
        {"inside to the end, no check-in stays missing", "", "17:00:00", "2024-01-08 15:00:00",
         "2024-01-08 17:00:00", true, false, AbnorNormal, 120},
        {"start to inside, no check-out stays missing", "08:00:00", "", "2024-01-08 08:00:00",
         "2024-01-08 10:00:00", false, true, AbnorNormal, 120},
    };
    for (const Case& c : cases) {
        Fixture f;
        MemTabRow row = Period("2024-01-08", c.in, c.out);
        row.OnFlag = false; // missing punches are counted as missing, not as absence
        row.OffFlag = false;
        f.memTab = {row};
        f.Run({Leave(c.begin, c.end, kSick)});
        const MemTabRow& p = f.memTab[0];
        EXPECT_EQ(p.IsNoIn, c.noIn) << c.what;
        EXPECT_EQ(p.IsNoOut, c.noOut) << c.what;
        EXPECT_EQ(p.AbnorFlag, c.abnor) << c.what;
        EXPECT_EQ(f.totals.Noin, c.noIn ? 1 : 0) << c.what;
        EXPECT_EQ(f.totals.Noout, c.noOut ? 1 : 0) << c.what;
        EXPECT_EQ(f.totals.Leave, c.leave) << c.what;
    }
}

// Checking out at 15:00 is two hours early. The leave from 15:00 covers that, so the early leave
// is undone and its time returns to Worktime. Only the 120 minutes inside the period count as
// leave.
TEST(LeaveOverlay, EarlyLeaveGivenBackWhenTheLeaveRunsPastTheEnd)
{
    Fixture f;
    f.memTab = {Period("2024-01-08", "08:00:00", "15:00:00")};
    f.Run({Leave("2024-01-08 15:00:00", "2024-01-08 18:00:00", kSick)});
    EXPECT_EQ(f.memTab[0].TEarly, "");
    EXPECT_EQ(f.totals.Earlytime, 0);
    EXPECT_DOUBLE_EQ(f.totals.Worktime, 8);
    EXPECT_EQ(f.totals.Leave, 120);
}

// One leave across two absent days makes a single entry. It counts only planned time, 2 x 480 =
// 960 minutes (16:00:00) and two workdays, not the 33 clock hours from begin to end, and it
// explains all of both days' absence.
TEST(LeaveOverlay, TwoDayLeave)
{
    Fixture f;
    f.memTab = {Period("2024-01-08", "", ""), Period("2024-01-09", "", "")};
    f.Run({Leave("2024-01-08 08:00:00", "2024-01-09 17:00:00", kSick)});
    ASSERT_EQ(f.memAbnor.rows.size(), 1u);
    EXPECT_EQ(f.memAbnor.rows[0].Timelong, "16:00:00");
    EXPECT_EQ(f.memAbnor.rows[0].Workday, 2);
    EXPECT_EQ(f.totals.Leave, 960);
    EXPECT_EQ(f.totals.Absenttime, 0);
    EXPECT_EQ(f.totals.Noin + f.totals.Noout, 0);
    EXPECT_EQ(f.memTab[0].Memo, "Sick");
    EXPECT_EQ(f.memTab[1].Memo, "Sick");
}

// Class 0 is a business trip. Its time goes to Busyleave and its day to tripWorkdays instead of
// Leave, and the reason is kept as the Remark. FinishTotals then counts the trip day toward
// Attrate as an attended day, giving 100.
TEST(LeaveOverlay, BusinessTripCountsTripDaysNotLeave)
{
    Fixture f;
    f.memTab = {Period("2024-01-08", "", "")};
    f.Run({Leave("2024-01-08 08:00:00", "2024-01-08 17:00:00", 0, "Shanghai")});
    EXPECT_EQ(f.totals.Leave, 0);
    EXPECT_EQ(f.totals.Busyleave, 480);
    EXPECT_EQ(f.totals.tripWorkdays, 1);
    EXPECT_EQ(f.memTab[0].Memo, "公出");
    EXPECT_EQ(f.memAbnor.rows[0].Abnorshow, "公出");
    EXPECT_EQ(f.memAbnor.rows[0].Remark, "Shanghai");
    StatRules rules(f.params);
    rules.FinishTotals(f.totals);
    EXPECT_EQ(f.totals.Attrate, 100);
}

// A floating period touched by a leave is removed from memTab. The hours its evaluation counted
// stay in Worktime: 4 from it plus 8 from the next day. No leave time is counted, and the entry is
// still written with zero length.
TEST(LeaveOverlay, FloatingPeriodTouchedIsRemoved)
{
    Fixture f;
    MemTabRow floating = Period("2024-01-08", "09:00:00", "13:00:00");
    floating.IsFreeTime = true;
    f.memTab = {floating, Period("2024-01-09", "08:00:00", "17:00:00")};
    f.Run({Leave("2024-01-08 10:00:00", "2024-01-08 12:00:00", kSick)});
    ASSERT_EQ(f.memTab.size(), 1u);
    EXPECT_EQ(f.memTab[0].UDate, "2024-01-09");
    EXPECT_DOUBLE_EQ(f.totals.Worktime, 4 + 8); // what the evaluation counted stays counted
    EXPECT_EQ(f.totals.Leave, 0);
    EXPECT_EQ(f.memAbnor.rows[0].Timelong, "00:00:00");
}

// Two leaves on one attended period take its workday back only once. The period's Memo joins the
// class names with ';' in the leaves' order. With no attended day left, Attrate is 0.
TEST(LeaveOverlay, SeveralLeavesOnOnePeriodGiveItsWorkdayBackOnce)
{
    Fixture f;
    f.memTab = {Period("2024-01-08", "08:00:00", "17:00:00")};
    f.Run({Leave("2024-01-08 09:00:00", "2024-01-08 10:00:00", kSick),
           Leave("2024-01-08 14:00:00", "2024-01-08 15:00:00", kAnnual)});
    EXPECT_EQ(f.totals.attendedWorkdays, 0);
    EXPECT_EQ(f.totals.Actual, 480 - 120);
    EXPECT_EQ(f.memTab[0].Memo, "Sick;Annual");
    StatRules rules(f.params);
    rules.FinishTotals(f.totals);
    EXPECT_EQ(f.totals.Attrate, 0);

    Fixture absent;
    absent.memTab = {Period("2024-01-08", "", "")};
    absent.Run({Leave("2024-01-08 09:00:00", "2024-01-08 10:00:00", kSick),
                Leave("2024-01-08 14:00:00", "2024-01-08 15:00:00", kAnnual)});
    EXPECT_EQ(absent.totals.Absenttime, 480 - 120); // both leaves explain absence
    EXPECT_EQ(absent.totals.Actual, 0);
    EXPECT_EQ(absent.totals.attendedWorkdays, 0);
}

// Leave in whole hours rounded up. Each leave is rounded before the sum, so 1.5 h becomes 2 and 20
// minutes becomes 1, for 3. Rounding the 110 minutes once would have given 2.
TEST(LeaveOverlay, LeaveFiguresRoundPerLeaveAndTheTotalAgain)
{
    Fixture f;
    f.params.items[ItemLeave] = {"Leave", UnitHours, 1, RoundUp, /*Isaddup=*/true, false};
    f.memTab = {Period("2024-01-08", "", ""), Period("2024-01-09", "", "")};
    f.Run({Leave("2024-01-08 10:00:00", "2024-01-08 11:30:00", kSick),
           Leave("2024-01-09 10:00:00", "2024-01-09 10:20:00", kSick)});
    EXPECT_EQ(f.totals.Leave, 3); // 1.5 h -> 2, 20 min -> 1
    EXPECT_EQ(f.Column(kSick), 3);

    Fixture counted;
    // With Istimes each leave counts as one occurrence, so two leaves of any length give 2.
    counted.params.items[ItemLeave].Istimes = true;
    counted.memTab = {Period("2024-01-08", "", "")};
    counted.Run({Leave("2024-01-08 10:00:00", "2024-01-08 11:30:00", kSick),
                 Leave("2024-01-08 14:00:00", "2024-01-08 15:00:00", kSick)});
    EXPECT_EQ(counted.totals.Leave, 2);
    EXPECT_EQ(counted.Column(kSick), 2);
}

// A leave ending exactly at the span's start is left out without a report. The reversed leave and
// the one with an unreadable begin time are reported against UserLeave. The leave whose class was
// removed still makes an entry with an empty Abnorshow and counts 60 minutes in Leave but in no
// class column, leaving 480 - 60 = 420 absent.
TEST(LeaveOverlay, LeavesOutsideTheSpanOrUnusableAreLeftOut)
{
    Fixture f;
    f.params.leaveClasses.pop_back(); // kAnnual deleted after its leave was entered
    f.memTab = {Period("2024-01-08", "", "")};
    f.Run({Leave("2023-12-30 08:00:00", "2024-01-01 00:00:01", kSick), // ends at the span's start
           Leave("2024-01-08 12:00:00", "2024-01-08 10:00:00", kSick), // ends before it begins
           Leave("2024-01-08 1o:00:00", "2024-01-08 11:00:00", kSick),
           Leave("2024-01-08 13:00:00", "2024-01-08 14:00:00", kAnnual)});
    ASSERT_EQ(f.problems.size(), 2u);
    EXPECT_EQ(f.problems[0].table, "UserLeave");
    EXPECT_EQ(f.problems[0].Userid, "7");
    ASSERT_EQ(f.memAbnor.rows.size(), 1u); // only the leave of the deleted class
    EXPECT_EQ(f.memAbnor.rows[0].Abnorshow, "");
    EXPECT_EQ(f.totals.Leave, 60); // counts in Leave only
    EXPECT_EQ(f.totals.Absenttime, 420);
}

// Punches pair by Utype: 0 then 1 makes an outing, i then o a free-overtime span. The i on the 9th
// carries a plan and Delete handling and is left out, so its o forms no pair and nothing is
// reported.
TEST(OutAndFreeOvertime, EntriesFromPairedPunches)
{
    CalcTexts texts;
    auto punch = [&](const char* time, const char* utype, const char* plan = "") {
        MemRecordRow r;
        r.Ucode = "7";
        r.Udept = "Sales";
        r.Uname = "Li";
        r.Checktime = time;
        r.Utype = utype;
        r.Disposeplan = plan;
        // In this fixture any plan text marks the punch for deletion.
        if (*plan != '\0')
            r.Handling = PunchHandling::Delete;
        return r;
    };
    std::vector<MemRecordRow> punches = {
        punch("2024-01-08 08:00:00", "I"),         punch("2024-01-08 10:00:00", "0"),
        punch("2024-01-08 10:40:00", "1"),         punch("2024-01-08 17:00:00", "O"),
        punch("2024-01-08 19:00:00", "i"),         punch("2024-01-08 21:30:00", "o"),
        punch("2024-01-09 19:00:00", "i", "删除"), punch("2024-01-09 21:30:00", "o"),
    };
    AttendanceParameters p;
    p.items[ItemOut] = {"Out", UnitMinutes, 1, RoundDown, false, false};
    // Free overtime counts in half hours rounded down: 19:00 to 21:30 is exactly 2.5 h.
    p.items[ItemFreeOT] = {"FreeOT", UnitHours, 0.5, RoundDown, false, false};
    StatRules rules(p);
    StatTotals t;
    t.Worktime = 8;
    NumberedTable<MemAbnorRow> memAbnor;
    std::vector<RunProblem> problems;
    AddOutAndFreeOvertime(punches, rules, texts, t, memAbnor, problems);
    ASSERT_EQ(memAbnor.rows.size(), 2u);
    EXPECT_EQ(memAbnor.rows[0].Abnorshow, "外出");
    EXPECT_EQ(memAbnor.rows[0].Timelong, "00:40:00");
    EXPECT_EQ(memAbnor.rows[0].Begintime, "2024-01-08 10:00:00");
    EXPECT_EQ(memAbnor.rows[0].Endtime, "2024-01-08 10:40:00");
    EXPECT_EQ(memAbnor.rows[1].Abnorshow, "自由加班");
    EXPECT_EQ(memAbnor.rows[1].Timelong, "02:30:00");
    // Entries are numbered from 1 in the order they are added.
    EXPECT_EQ(memAbnor.rows[1].Lsh, 2);
    EXPECT_EQ(t.Awaytime, 40);
    EXPECT_EQ(t.Freeovertime, 2.5);
    // Outing time comes off Worktime in hours: 8 - 40/60 = 7.333.... FinishTotals then rounds that
    // to 7.3.
    EXPECT_NEAR(t.Worktime, 8 - 0.67, 0.01);
    rules.FinishTotals(t);
    EXPECT_EQ(t.Worktime, 7.3);
    EXPECT_TRUE(problems.empty());
}

} // namespace
} // namespace kelvork::engine
