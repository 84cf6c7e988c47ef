// The statements on TimeTable, Schedule and SchTime, on both engines: what a floating period leaves
// alone, the dependants that go with a deleted period or cycle, a cycle saved all or nothing.
#include "cycle_store.h"
#include "period_store.h"
#include "test_database.h"

#include <gtest/gtest.h>

using namespace kelvork;
using namespace kelvork::shifts;

namespace {

// Each test runs once for each engine, against the database that tdb_ opens for the parameter.
class ShiftStore : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        // An engine that cannot be reached here skips the test; one that can be reached but fails
        // to open stops it.
        if (!tdb_.available())
            GTEST_SKIP() << tdb_.skipReason().toStdString();
        ASSERT_TRUE(tdb_.ok()) << tdb_.error().toStdString();
    }
    Database& db() { return tdb_.db(); }

    // Inserts a period from 08:00 to 17:00 with grace minutes and must-punch flags set, so a test
    // can see which of them the store keeps. It returns the id that insertPeriod wrote, which
    // stays 0 if it wrote none.
    int addPeriod(const QString& name, bool floating = false)
    {
        TimePeriod p;
        p.Timename = name;
        p.Intime = QTime(8, 0);
        p.Outtime = QTime(17, 0);
        p.BIntime = QTime(7, 30);
        p.EIntime = QTime(8, 30);
        p.BOuttime = QTime(16, 30);
        p.EOuttime = QTime(17, 30);
        p.Latetime = 5;
        p.Leavetime = 6;
        p.MustIn = p.MustOut = true;
        p.Longtime = 540;
        p.IsFreetime = floating;
        int id = 0;
        EXPECT_TRUE(insertPeriod(db(), p, &id).ok());
        return id;
    }
    // Reads a single-value query as an int; the tests use it to count the rows left after a
    // delete.
    int count(const char* sql, const Params& params = {})
    {
        return db().scalar(QString::fromLatin1(sql), params).toInt();
    }

    // Built with the test's engine before SetUp runs, so SetUp only checks how that opening went.
    testdb::TestDatabase tdb_ {GetParam()};
};

} // namespace

TEST_P(ShiftStore, PeriodsKeepTheirTimesAndAFloatingOneLeavesGraceAndMustPunchAlone)
{
    const int fixed = addPeriod("白班");
    const int floating = addPeriod("弹性", true);
    // The checks below take rows[0] as the fixed period and rows[1] as the floating one; the first
    // check confirms that order.
    std::vector<TimePeriod> rows = periodList(db());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Timeid, fixed);
    EXPECT_EQ(rows[0].BIntime, QTime(7, 30));
    EXPECT_EQ(rows[0].EOuttime, QTime(17, 30));
    // The column is read raw to check that Intime is stored as a date and time on 1899-12-30, not
    // as a bare time.
    EXPECT_EQ(db().scalar("select Intime from TimeTable where Timeid=:I", {{"I", fixed}}).toString(),
              "1899-12-30 08:00:00");
    EXPECT_EQ(rows[0].Latetime, 5);
    EXPECT_TRUE(rows[0].MustIn);
    // A new floating period: the columns keep their defaults.
    EXPECT_EQ(rows[1].Latetime, 0);
    EXPECT_EQ(rows[1].Leavetime, 0);
    EXPECT_FALSE(rows[1].MustIn || rows[1].MustOut);

    // An existing period made floating keeps what it held.
    TimePeriod changed = rows[0];
    changed.IsFreetime = true;
    // Grace minutes and the must-punch flag are changed as well, to show that once the period is
    // floating the update leaves them as stored.
    changed.Latetime = 99;
    changed.MustIn = false;
    bool found = false;
    ASSERT_TRUE(updatePeriod(db(), changed, &found).ok());
    EXPECT_TRUE(found);
    rows = periodList(db());
    EXPECT_TRUE(rows[0].IsFreetime);
    EXPECT_EQ(rows[0].Latetime, 5);
    EXPECT_TRUE(rows[0].MustIn);

    changed.Timeid = 9999; // deleted by another PC meanwhile
    // A missing row is not an error: the call succeeds and reports it through found.
    ASSERT_TRUE(updatePeriod(db(), changed, &found).ok());
    EXPECT_FALSE(found);
    // The third argument is an id to leave out. The name counts as taken when the floating period
    // is left out, and as free when the period's own row is left out.
    EXPECT_TRUE(periodNameTaken(db(), "白班", floating));
    EXPECT_FALSE(periodNameTaken(db(), "白班", fixed));
}

TEST_P(ShiftStore, DeletingAPeriodOrACycleTakesItsDependantsAlong)
{
    const int day = addPeriod("白班");
    const int night = addPeriod("夜班");
    ShiftCycle cycle;
    cycle.Schname = "两班";
    // Placements are (day, Timeid) pairs. Day 1 holds both periods, so deleting night must remove
    // one of the two rows on day 1 and the only row on day 2.
    ASSERT_TRUE(saveCycle(db(), cycle, {{1, day}, {1, night}, {2, night}}).ok());
    ShiftCycle other;
    other.Schname = "夜";
    // This cycle holds only night, so after the delete it has no placements at all.
    ASSERT_TRUE(saveCycle(db(), other, {{0, night}}).ok());
    for (const char* user : {"1", "2"})
        ASSERT_TRUE(db().exec("insert into Usershift (Userid, Schid, BeginDate, EndDate) values (:U, :S, "
                              "'2024-01-01', '2024-12-31')",
                              {{"U", user}, {"S", cycle.Schid}})
                        .ok());
    ASSERT_TRUE(db().exec("insert into UserTempshift (Userid, Timeid, Workdate, Isovertime) values "
                          "('1', :T, '2024-02-01', False)",
                          {{"T", night}})
                    .ok());

    ASSERT_TRUE(deletePeriod(db(), night).ok());
    EXPECT_EQ(count("select count(*) from TimeTable"), 1);
    EXPECT_EQ(count("select count(*) from SchTime where Timeid=:T", {{"T", night}}), 0);
    EXPECT_EQ(count("select count(*) from UserTempshift"), 0);
    EXPECT_EQ(count("select count(*) from Usershift"), 2); // assignments stay
    EXPECT_EQ(cyclePlacements(db(), other.Schid).size(), 0u); // a day with no period left

    // Deleting the first cycle removes its remaining day-1 row and both of its assignments, and
    // leaves the other cycle in Schedule.
    ASSERT_TRUE(deleteCycle(db(), cycle.Schid).ok());
    EXPECT_EQ(count("select count(*) from Schedule"), 1);
    EXPECT_EQ(count("select count(*) from SchTime"), 0);
    EXPECT_EQ(count("select count(*) from Usershift"), 0);
}

TEST_P(ShiftStore, ACycleIsSavedWholeOrNotAtAll)
{
    const int a = addPeriod("A");
    const int b = addPeriod("B");
    ShiftCycle cycle;
    cycle.Schname = "轮班";
    cycle.Cycles = 2;
    cycle.Units = 0;
    // saveCycle writes the new id back into cycle, and the later steps use that id.
    ASSERT_TRUE(saveCycle(db(), cycle, {{0, a}, {1, b}}).ok());
    ASSERT_GT(cycle.Schid, 0);

    // An insert refused after the old rows were deleted: the cycle keeps its rows and its name.
    if (GetParam() == Engine::SQLite)
        ASSERT_TRUE(db().exec("create trigger refuse_day9 before insert on SchTime when new.BeginDay = 9 "
                              "begin select raise(abort, 'refused'); end")
                        .ok());
    else
        ASSERT_TRUE(db().exec("alter table SchTime add constraint refuse_day9 check (BeginDay <> 9)").ok());
    ShiftCycle renamed = cycle;
    renamed.Schname = "改名";
    // Day 9 is refused by the trigger or check created just above, so this save fails part way
    // through.
    EXPECT_FALSE(saveCycle(db(), renamed, {{0, b}, {9, a}}).ok());
    const std::vector<CyclePlacement> kept = cyclePlacements(db(), cycle.Schid);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].Timeid, a);
    EXPECT_EQ(kept[1].Timeid, b);
    EXPECT_EQ(cycleList(db()).at(0).Schname, "轮班");

    // found starts true, so the check below proves that saveCycle set it to false.
    bool found = true;
    ShiftCycle gone = cycle;
    gone.Schid = 9999;
    ASSERT_TRUE(saveCycle(db(), gone, {{0, a}}, &found).ok());
    EXPECT_FALSE(found);
    EXPECT_EQ(count("select count(*) from SchTime where Schid=9999"), 0);
}

// Each instance is named after its engine.
INSTANTIATE_TEST_SUITE_P(Engines, ShiftStore, ::testing::ValuesIn(testdb::allEngines()), testdb::engineName);
