// Several leaves laid over one planned period, through kelvork-calc: the period gives back its
// absence or attendance once over all of them, and its check-in and check-out sides do not depend
// on the order of the leaves.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <utility>
#include <vector>

#include "calc_process.h"
#include "database.h"

namespace {

using kelvork::Database;
using namespace kelvork::calc::testing;

// One leave on Monday 2004-01-05, given as clock times.
struct Leave {
    const char* from; // "HH:mm" on Monday 2004-01-05
    const char* to;
    int classid; // 1 a leave of class Personal, 0 a business trip
};

// One scenario. absentByOccurrences sets Istimes of the Absent item. totals and period list only
// the fields to check, so an empty list checks nothing in that table.
struct Case {
    const char* name;
    std::vector<std::pair<const char*, const char*>> punches; // "HH:mm", type
    std::vector<Leave> leaves;                                // also tried in the other order
    bool absentByOccurrences;
    std::vector<std::pair<QString, QString>> totals; // MemStat field, value
    std::vector<std::pair<QString, QString>> period; // MemUClass field, value
};

class SeveralLeaves : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        path_ = dir_.filePath("Rud2003.db");
        const Result init = runCalc({"--db", path_, "--init"});
        ASSERT_EQ(init.exitCode, 0) << init.err.toStdString();
        ASSERT_TRUE(db_.open("Provider=SQLite;Data Source=" + path_).ok());
        // Monday 2004-01-05 08:00-17:00, 480 minutes, one workday, check-in and check-out required;
        // every item in minutes, whole minutes kept as they are.
        exec("insert into Userinfo (Userid, Name, Deptid, IsAtt, Isrest) values ('1', 'Ann', 1, True, True)");
        exec(
            "insert into TimeTable (Timeid, Timename, Intime, Outtime, BIntime, EIntime, BOuttime, EOuttime, "
            "Latetime, Leavetime, WorkDays, Longtime, MustIn, MustOut, IsFreetime, IsOvertime) values "
            "(1, 'Day', '1899-12-30 08:00:00', '1899-12-30 17:00:00', '1899-12-30 07:00:00', "
            "'1899-12-30 09:00:00', '1899-12-30 16:00:00', '1899-12-30 18:00:00', 0, 0, 1, 480, True, True, "
            "False, False)");
        exec("insert into Schedule (Schid, Schname, Cycles, Units, AutoClass) values (1, 'Week', 1, 1, "
             "False)");
        exec("insert into SchTime (Schid, BeginDay, Timeid) values (1, 1, 1)");
        exec("insert into Usershift (Userid, Schid, BeginDate, EndDate) values ('1', 1, '2004-01-01', "
             "'2004-12-31')");
        exec("insert into LeaveClass (Classname, ViewColor, Showas) values ('Personal', 255, 'P')");
        // Every item is in whole minutes with no rounding, so expected values are plain minute
        // counts.
        exec("update Statitems set Units=0, MinUnit=1, SRControl=0, Isaddup=False, Istimes=False");
    }

    void exec(const QString& sql, const kelvork::Params& params = {})
    {
        const auto st = db_.exec(sql, params);
        ASSERT_TRUE(st.ok()) << sql.toStdString() << ": " << st.message().toStdString();
    }

    // The employee's row of `table` for Monday, with `c`'s punches and its leaves in `order`.
    std::map<QString, QString> monday(const Case& c, const std::vector<Leave>& order, const char* table)
    {
        // Each call clears the punches and leaves first, so neither a case nor its reversed run
        // carries rows over from the one before.
        exec("delete from Checkinout");
        exec("delete from UserLeave");
        exec("update Statitems set Istimes=:T where Itemname='Absent'", {{"T", c.absentByOccurrences}});
        for (const auto& [time, type] : c.punches)
            exec("insert into Checkinout (Userid, Checktime, Checktype, Sensorid, Checked, WorkType) values "
                 "('1', :T, :C, '1', False, 0)",
                 {{"T", QString("2004-01-05 %1:00").arg(time)}, {"C", QString::fromLatin1(type)}});
        for (const Leave& l : order)
            exec("insert into UserLeave (Userid, BeginTime, EndTime, LeaveClassid, Whys) values "
                 "('1', :B, :E, :K, '')",
                 {{"B", QString("2004-01-05 %1:00").arg(l.from)},
                  {"E", QString("2004-01-05 %1:00").arg(l.to)},
                  {"K", l.classid}});
        // A one-day span. Each case runs twice per order, once for MemStat and once for MemUClass.
        const Result r =
            runCalc({"--db", path_, "--from", "2004-01-05", "--to", "2004-01-05", "--table", table});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        const auto rows = csvRows(r.out);
        EXPECT_EQ(rows.size(), 1u);
        return rows.empty() ? std::map<QString, QString> {} : rows.front();
    }

    QTemporaryDir dir_;
    QString path_;
    Database db_;
};

TEST_F(SeveralLeaves, ThePeriodGivesBackOnceAndTheOrderOfTheLeavesDoesNotMatter)
{
    // In the cases without punches, the expected Attrate equals the trip minutes over the 480
    // planned: 120/480 = 25, 300/480 = 62.5 shown as 62, 240/480 = 50. In "overlapping leave and
    // trip" the union from 08:00 to 14:00 covers 360 minutes, leaving 120 absent.
    const Case cases[] = {
        {"a trip inside a whole-day leave",
         {},
         {{"08:00", "17:00", 1}, {"10:00", "12:00", 0}},
         false,
         {{"Absenttime", "0"}, {"Actual", "0"}, {"Attrate", "25"}, {"Noin", "0"}, {"Noout", "0"}},
         {{"IsNoIn", "0"}, {"IsNoOut", "0"}, {"AbnorFlag", "0"}}},
        {"a morning leave and an afternoon trip meeting at noon",
         {},
         {{"08:00", "12:00", 1}, {"12:00", "17:00", 0}},
         false,
         {{"Absenttime", "0"}, {"Actual", "0"}, {"Attrate", "62"}},
         {}},
        {"overlapping leave and trip",
         {},
         {{"08:00", "12:00", 1}, {"10:00", "14:00", 0}},
         false,
         {{"Absenttime", "120"}},
         {}},
        {"absence counted by occurrences",
         {},
         {{"08:00", "12:00", 1}, {"13:00", "17:00", 0}},
         true,
         {{"Absenttime", "0"}},
         {}},
        {"a morning leave and an afternoon trip apart",
         {},
         {{"08:00", "12:00", 1}, {"13:00", "17:00", 0}},
         false,
         {{"Absenttime", "0"}, {"Actual", "0"}, {"Attrate", "50"}},
         {}},
        {"a morning leave and a trip in the afternoon",
         {},
         {{"08:00", "12:00", 1}, {"14:00", "15:00", 0}},
         false,
         {{"Noin", "0"}, {"Noout", "1"}},
         {{"IsNoIn", "0"}, {"IsNoOut", "1"}, {"AbnorFlag", "5"}}},
        {"a late check-in under a morning leave with a trip inside it",
         {{"08:20", "I"}, {"17:05", "O"}},
         {{"08:00", "12:00", 1}, {"10:00", "11:00", 0}},
         false,
         {{"Latetime", "0"}, {"Actual", "240"}, {"Worktime", "8"}},
         {{"TLate", ""}, {"AbnorFlag", "0"}}},
        {"an attended period under overlapping leave and trip",
         {{"07:55", "I"}, {"17:05", "O"}},
         {{"08:00", "12:00", 1}, {"10:00", "14:00", 0}},
         false,
         {{"Actual", "120"}},
         {}},
    };
    for (const Case& c : cases) {
        // Each case runs with its leaves in the given order and then reversed, and both runs must
        // give the same values.
        for (const bool reversed : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (reversed ? ", trip first" : ""));
            const std::vector<Leave> order =
                reversed ? std::vector<Leave>(c.leaves.rbegin(), c.leaves.rend()) : c.leaves;
            const auto totals = monday(c, order, "MemStat");
            for (const auto& [field, value] : c.totals)
                EXPECT_EQ(totals.at(field), value) << field.toStdString();
            const auto period = monday(c, order, "MemUClass");
            for (const auto& [field, value] : c.period)
                EXPECT_EQ(period.at(field), value) << field.toStdString();
        }
    }
}

} // namespace
