// The writes of the group punch screens on both engines: what is added, what is logged, what is
// passed over; and on SQLite, that a refused log row takes every punch of the group back with it.
#include "cinout_store.h"
#include "group_store.h"

#include "personnel_fixture.h"
#include "qt_printers.h"

#include <gtest/gtest.h>

using namespace kelvork;
using namespace kelvork::group_punches;

namespace {

// Employees 1 to 4 in production (2), 5 in finance (3), 6 in the workshop (4).
class GroupStore : public personnel::test::PersonnelFixture, public ::testing::WithParamInterface<Engine> {
protected:
    Engine engine() const override { return GetParam(); }
    void SetUp() override
    {
        PersonnelFixture::SetUp();
        if (IsSkipped())
            return;
        for (int i = 1; i <= 4; ++i)
            addEmployee(QString::number(i), QString("员工%1").arg(i), 2);
        addEmployee("5", "财务", 3);
        addEmployee("6", "车间", 4);
    }
    void punch(const QString& userid, const QString& time, const QString& type,
               const QVariant& sensor = QVariant())
    {
        ASSERT_TRUE(
            db().exec(
                    "insert into Checkinout (Userid, Checktime, Checktype, Sensorid) values (:U, :T, :C, :S)",
                    {{"U", userid}, {"T", time}, {"C", type}, {"S", sensor}})
                .ok());
    }
    // Every punch as "Userid|Checktime|Checktype", in key order.
    QStringList punches()
    {
        QStringList out;
        Query q =
            db().query("select Userid, Checktime, Checktype from Checkinout order by Userid, Checktime");
        while (q.next())
            out << q.text("Userid") + '|' + q.text("Checktime") + '|' + q.text("Checktype");
        return out;
    }
    // Every log row as "Userid|Checktime|Checktype|Sensorid|OPFlag|Whys|OPname", in Logid order.
    QStringList logRows()
    {
        QStringList out;
        Query q = db().query("select * from CheckLog order by Logid");
        while (q.next())
            out << QStringList {q.text("Userid"),   q.text("Checktime"), q.text("Checktype"),
                                q.text("Sensorid"), q.text("OPFlag"),    q.text("Whys"),
                                q.text("OPname")}
                       .join('|');
        return out;
    }
};

TEST_P(GroupStore, GroupPunchPassesOverEmployeesWhoHaveThatPunchAndLogsTheOthers)
{
    punch("2", "2024-03-05 08:00:00", "O"); // already there, with another type: left as it is
    punch("4", "2024-03-05 08:00:00", "I");
    const GroupPunchResult r = addGroupPunches(db(), {"1", "2", "3", "4"},
                                               {"2024-03-05 08:00:00", "I", "集体签到/签退处理", "Admin"});
    ASSERT_TRUE(r.status.ok()) << r.status.message().toStdString();
    EXPECT_EQ(r.added, 2);
    EXPECT_EQ(r.skipped, 2);
    EXPECT_EQ(punches(),
              QStringList({"1|2024-03-05 08:00:00|I", "2|2024-03-05 08:00:00|O", "3|2024-03-05 08:00:00|I",
                           "4|2024-03-05 08:00:00|I"}));
    EXPECT_EQ(logRows(),
              QStringList({"1|2024-03-05 08:00:00|I||1|集体签到/签退处理|Admin",
                           "3|2024-03-05 08:00:00|I||1|集体签到/签退处理|Admin"}));
    EXPECT_EQ(count("select count(*) from CheckLog where DTime is null"), 0); // the moment of the change
}

TEST_P(GroupStore, CorrectionSetsAsideThePunchesOfTheSpanAndAddsTheCorrectedOne)
{
    // Employee 1 punched at 08:20 and 09:45 inside the span 08:00 to 10:00, and outside it at 07:30 and
    // 10:00:01; employee 3 already has a punch at the corrected moment (passed over, his 08:00 not
    // logged); employee 2 punched nothing.
    punch("1", "2024-03-05 07:30:00", "I");
    punch("1", "2024-03-05 08:20:00", "I", 7);
    punch("1", "2024-03-05 09:45:00", "0", 7);
    punch("1", "2024-03-05 10:00:01", "1");
    punch("3", "2024-03-05 08:00:00", "O");
    punch("3", "2024-03-05 07:50:00", "O");
    GroupCorrection c {GroupHandling::LateArrival, "2024-03-05 08:00:00", "2024-03-05 10:00:00",
                       "2024-03-05 07:50:00",      "集体迟到/早退处理",   "Admin"};
    const GroupCorrectionResult r = applyGroupCorrection(db(), {"1", "2", "3"}, c);
    ASSERT_TRUE(r.status.ok()) << r.status.message().toStdString();
    EXPECT_EQ(r.setAside, 2);
    EXPECT_EQ(r.added, 2);
    EXPECT_EQ(r.skipped, 1);
    EXPECT_EQ(logRows(),
              QStringList({"1|2024-03-05 08:20:00|I|7|3|集体迟到/早退处理|Admin",
                           "1|2024-03-05 09:45:00|0|7|3|集体迟到/早退处理|Admin",
                           "1|2024-03-05 07:50:00|I||1|集体迟到/早退处理|Admin",
                           "2|2024-03-05 07:50:00|I||1|集体迟到/早退处理|Admin"}));
    // The set-aside punches stay; the existing punch at 07:50 keeps its type.
    EXPECT_EQ(punches(),
              QStringList({"1|2024-03-05 07:30:00|I", "1|2024-03-05 07:50:00|I", "1|2024-03-05 08:20:00|I",
                           "1|2024-03-05 09:45:00|0", "1|2024-03-05 10:00:01|1", "2|2024-03-05 07:50:00|I",
                           "3|2024-03-05 07:50:00|O", "3|2024-03-05 08:00:00|O"}));

    // An early leave adds check-outs.
    c.handling = GroupHandling::EarlyLeave;
    c.correctedTime = "2024-03-05 17:10:00";
    ASSERT_TRUE(applyGroupCorrection(db(), {"2"}, c).status.ok());
    EXPECT_EQ(text("select Checktype from Checkinout where Userid='2' and Checktime='2024-03-05 17:10:00'"),
              "O");
}

TEST_P(GroupStore, CycleListsKeepTheCycleIdAndStayWithinThePermittedDepartments)
{
    // Two cycles of the same name; employees 1 and 5 on the first on the day, 2 on the second, 6 (a
    // department not permitted below) on the first, 3 on the first but not on the day.
    ASSERT_TRUE(db().exec("insert into Schedule (Schname, Cycles, Units) values ('早班', 1, 1)").ok());
    ASSERT_TRUE(db().exec("insert into Schedule (Schname, Cycles, Units) values ('早班', 1, 1)").ok());
    std::vector<CycleChoice> cycles;
    ASSERT_TRUE(readCycles(db(), cycles).ok());
    ASSERT_EQ(cycles.size(), 2u);
    EXPECT_EQ(cycles[0].Schname, cycles[1].Schname);
    EXPECT_LT(cycles[0].Schid, cycles[1].Schid);
    const auto assign = [&](const QString& userid, int schid, const QString& from, const QString& to) {
        ASSERT_TRUE(
            db().exec("insert into Usershift (Userid, Schid, BeginDate, EndDate) values (:U, :S, :B, :E)",
                      {{"U", userid}, {"S", schid}, {"B", from}, {"E", to}})
                .ok());
    };
    assign("1", cycles[0].Schid, "2024-03-01", "2024-03-05"); // its last day
    assign("5", cycles[0].Schid, "2024-03-05", "2024-03-31"); // its first day
    assign("6", cycles[0].Schid, "2024-01-01", "2024-12-31");
    assign("2", cycles[1].Schid, "2024-01-01", "2024-12-31");
    assign("3", cycles[0].Schid, "2024-03-06", "2024-12-31");
    const auto listed = [&](int schid, const QList<int>& permitted) {
        std::vector<PickEmployee> rows;
        EXPECT_TRUE(readCycleEmployees(db(), schid, "2024-03-05", permitted, rows).ok());
        QStringList ids;
        for (const PickEmployee& e : rows)
            ids << e.Userid;
        return ids;
    };
    EXPECT_EQ(listed(cycles[0].Schid, {1, 2, 3, 4}), QStringList({"1", "5", "6"}));
    EXPECT_EQ(listed(cycles[1].Schid, {1, 2, 3, 4}), QStringList({"2"}));
    EXPECT_EQ(listed(cycles[0].Schid, {2, 3}), QStringList({"1", "5"}));
    EXPECT_EQ(listed(cycles[0].Schid, {}), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Engines, GroupStore, ::testing::ValuesIn(testdb::allEngines()), testdb::engineName);

// A log row the database refuses (here for employee 3) takes back every punch and log row of the
// group, whichever screen wrote them.
class GroupStoreOnSqlite : public personnel::test::PersonnelFixture { };

TEST_F(GroupStoreOnSqlite, ARefusedLogRowLeavesNeitherPunchesNorLogRows)
{
    for (const char* id : {"1", "2", "3"})
        addEmployee(id, "员工", 2);
    ASSERT_TRUE(
        db().exec(
                "insert into Checkinout (Userid, Checktime, Checktype) values ('1', '2024-03-05 08:30:00', 'I')")
            .ok());
    ASSERT_TRUE(db().exec("create trigger refuse3 before insert on CheckLog when new.Userid='3' "
                          "begin select raise(abort, 'refused'); end")
                    .ok());
    const GroupPunchResult punched =
        addGroupPunches(db(), {"1", "2", "3"}, {"2024-03-05 08:00:00", "I", "w", "Admin"});
    EXPECT_FALSE(punched.status.ok());
    EXPECT_EQ(punched.added, 0);
    const GroupCorrectionResult corrected =
        applyGroupCorrection(db(), {"1", "2", "3"},
                             {GroupHandling::LateArrival, "2024-03-05 08:00:00", "2024-03-05 10:00:00",
                              "2024-03-05 07:50:00", "w", "Admin"});
    EXPECT_FALSE(corrected.status.ok());
    EXPECT_TRUE(corrected.status.message().contains("refused")) << corrected.status.message().toStdString();
    EXPECT_EQ(count("select count(*) from Checkinout"), 1);
    EXPECT_EQ(count("select count(*) from CheckLog"), 0);
}

TEST(PunchTypeChoice, EntriesMapByPositionToTheStoredCodes)
{
    const QStringList codes {"I", "O", "i", "o", "0", "1"};
    for (int i = 0; i < codes.size(); ++i)
        EXPECT_EQ(punchTypeCodeAt(i), codes[i]) << i;
    EXPECT_EQ(punchTypeCodeAt(-1), "I");
    EXPECT_EQ(punchTypeCodeAt(6), "I");
}

} // namespace

namespace {

TEST(EmployeeOrder, NumbersComeNumericallyThenTheOtherNumbersAsText)
{
    std::vector<PickEmployee> rows {{"10", ""},  {"A2", ""},  {"9", ""},
                                    {"A10", ""}, {"100", ""}, {"009", "x"}};
    sortByUserid(rows);
    QStringList ids;
    for (const PickEmployee& e : rows)
        ids << e.Userid;
    EXPECT_EQ(ids, QStringList({"9", "009", "10", "100", "A10", "A2"}));
}

} // namespace
