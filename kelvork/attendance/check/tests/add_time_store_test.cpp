// Overtime set by hand for one period: one AddTimeSet row per employee, date and period on both
// engines, also when two programs store the same period at once; employee numbers that have no
// number of their own are refused before anything is written.
#include "add_time_store.h"

#include "test_database.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace kelvork::check {
namespace {

TEST(AddTimeUseridNumber, OnlyPlainNumbersThatFitTheColumn)
{
    for (const char* bad :
         {"A12", "", "-5", " 12", "12 ", "+12", "1.5", "2147483648", "99999999999999999999"})
        EXPECT_FALSE(addTimeUseridNumber(bad)) << bad;
    EXPECT_EQ(addTimeUseridNumber("0000"), 0);
    EXPECT_EQ(addTimeUseridNumber("00123"), 123);
    EXPECT_EQ(addTimeUseridNumber("2147483647"), 2147483647);
}

class AddTimeStore : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        tdb_ = std::make_unique<testdb::TestDatabase>(GetParam());
        if (!tdb_->available())
            GTEST_SKIP() << tdb_->skipReason().toStdString();
        ASSERT_TRUE(tdb_->ok()) << tdb_->error().toStdString();
        for (const char* userid : {"123", "0456", "7", "2147483647", "A12"})
            ASSERT_TRUE(db().exec("insert into Userinfo (Userid, Name, Deptid) values (:U, :N, 1)",
                                  {{"U", userid}, {"N", QStringLiteral("E") + userid}})
                            .ok());
    }
    Database& db() { return tdb_->db(); }
    // Every AddTimeSet row as "Userid|date|TimeID|AddTime", in that order.
    QStringList rows()
    {
        QStringList out;
        Query q = db().query(
            "select Userid, [date], TimeID, AddTime from AddTimeSet order by Userid, [date], TimeID");
        while (q.next())
            out << QStringList {q.text("Userid"), q.text("date"), q.text("TimeID"), q.text("AddTime")}.join(
                '|');
        EXPECT_TRUE(q.ok()) << q.error().toStdString();
        return out;
    }

    std::unique_ptr<testdb::TestDatabase> tdb_;
};

TEST_P(AddTimeStore, ASecondEntryForThePeriodReplacesTheTimeOfItsRow)
{
    AddTimeResult r = saveAddTime(db(), {"123", "2026-10-05", 3, "02:30:00"});
    ASSERT_EQ(r.outcome, AddTimeOutcome::Saved) << r.status.message().toStdString();
    EXPECT_EQ(rows(), QStringList {"123|2026-10-05|3|02:30:00"});

    r = saveAddTime(db(), {"123", "2026-10-05", 3, "03:00:00"});
    ASSERT_EQ(r.outcome, AddTimeOutcome::Saved) << r.status.message().toStdString();
    // Another period of the day and the same period of another employee get rows of their own.
    ASSERT_EQ(saveAddTime(db(), {"123", "2026-10-05", 4, "01:00:00"}).outcome, AddTimeOutcome::Saved);
    ASSERT_EQ(saveAddTime(db(), {"0456", "2026-10-05", 3, "00:10:00"}).outcome, AddTimeOutcome::Saved);
    EXPECT_EQ(rows(),
              (QStringList {"123|2026-10-05|3|03:00:00", "123|2026-10-05|4|01:00:00",
                            "456|2026-10-05|3|00:10:00"}));
    // The number is also found by a text parameter holding its digits, as the lookups bind it.
    EXPECT_EQ(
        db().scalar("select AddTime from AddTimeSet where Userid=:U and TimeID=3", {{"U", "456"}}).toString(),
        "00:10:00");
}

TEST_P(AddTimeStore, EmployeeNumbersWithoutANumberOfTheirOwnAreRefusedBeforeAnyWrite)
{
    struct Case {
        const char* userid;
        AddTimeOutcome outcome;
        const char* other;
    };
    const Case cases[] = {
        {"A12", AddTimeOutcome::NotANumber, ""},      {"2147483648", AddTimeOutcome::NotANumber, ""},
        {"00123", AddTimeOutcome::SameNumber, "123"}, // not on the employee list: 123 has the number
        {"456", AddTimeOutcome::SameNumber, "0456"},  {"2147483647", AddTimeOutcome::Saved, ""},
        {"007", AddTimeOutcome::SameNumber, "7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.userid);
        const AddTimeResult r = saveAddTime(db(), {c.userid, "2026-10-05", 3, "02:00:00"});
        EXPECT_EQ(r.outcome, c.outcome) << r.status.message().toStdString();
        EXPECT_EQ(r.otherUserid, c.other);
    }
    EXPECT_EQ(rows(), QStringList {"2147483647|2026-10-05|3|02:00:00"});
}

// Two programs setting the same period at the same moment: the second one updates the first one's
// row, never a second row beside it.
TEST_P(AddTimeStore, TwoProgramsStoringOnePeriodAtOnceLeaveOneRow)
{
    constexpr int kRounds = 25;
    for (int round = 0; round < kRounds; ++round) {
        const QString date = QStringLiteral("2026-10-%1").arg(round + 1, 2, 10, QLatin1Char('0'));
        std::atomic<int> ready {0};
        std::atomic<int> failures {0};
        auto writer = [&](const QString& time) {
            Database own;
            const bool opened = own.open(tdb_->connectionString()).ok();
            ++ready;
            if (!opened) {
                ++failures;
                return;
            }
            while (ready.load() < 2) { }
            if (saveAddTime(own, {"7", date, 1, time}).outcome != AddTimeOutcome::Saved)
                ++failures;
        };
        std::thread a(writer, QStringLiteral("01:00:00"));
        std::thread b(writer, QStringLiteral("02:00:00"));
        a.join();
        b.join();
        EXPECT_EQ(failures.load(), 0);
    }
    EXPECT_EQ(db().scalar("select count(*) from AddTimeSet").toInt(), kRounds);
    EXPECT_EQ(db().scalar("select count(distinct [date]) from AddTimeSet").toInt(), kRounds);
}

INSTANTIATE_TEST_SUITE_P(Engines, AddTimeStore, ::testing::ValuesIn(testdb::allEngines()),
                         testdb::engineName);

} // namespace
} // namespace kelvork::check
