// Records into punches, and punches into Checkinout on SQLite and PostgreSQL.
#include "punch_store.h"
#include "record_conversion.h"
#include "test_database.h"

#include <gtest/gtest.h>

#include <cstring>

namespace termdesk {
namespace {

// The record always carries terminal number 123456; the tests expect the punch's sensor id from
// the terminal entry instead.
ClockingRecord record(int person, const char* time, int value)
{
    ClockingRecord r {};
    r.Sno = 123456;
    r.PersonID = person;
    r.Value = value;
    // strncpy zero-fills the rest of Time when the text is shorter; text filling the whole field
    // would leave no terminating zero.
    std::strncpy(r.Time, time, sizeof r.Time);
    return r;
}

TEST(RecordConversion, MapsOrRefusesEachRecord)
{
    TerminalEntry t;
    t.sensorid = QStringLiteral("23456");
    // Under these default types, the cases expect value 0 to give "I" and 5 to give "o"; 7 is kept
    // as "7" and flagged unmapped.
    t.checktypes = defaultChecktypes();
    struct Case {
        ClockingRecord r;
        const char* type; // nullptr: malformed
        bool unmapped;
    };
    ClockingRecord unterminated = record(5, "", 0);
    // Time is filled with '1' and has no terminating zero, and conversion is expected to refuse
    // it.
    std::memset(unterminated.Time, '1', sizeof unterminated.Time);
    // The refused cases are value 12 or -1, person 0, the impossible date 2009-02-30, and a date
    // without a time.
    const Case cases[] = {
        {record(5, "2009-06-03 08:00:00", 0), "I", false},
        {record(5, "2009-06-03 08:00:00", 5), "o", false},
        {record(5, "2009-06-03 08:00:00", 7), "7", true},
        {record(5, "2009-06-03 08:00:00", 12), nullptr, false},
        {record(5, "2009-06-03 08:00:00", -1), nullptr, false},
        {record(0, "2009-06-03 08:00:00", 0), nullptr, false},
        {record(5, "2009-02-30 08:00:00", 0), nullptr, false},
        {record(5, "2009-06-03", 0), nullptr, false},
        {unterminated, nullptr, false},
    };
    for (const Case& c : cases) {
        const ConvertedRecord out = convertRecord(c.r, t);
        // The trace is set after conversion, so each failure below is labelled with the record's
        // description.
        SCOPED_TRACE(describeRecord(c.r).toStdString());
        if (!c.type) {
            EXPECT_FALSE(out.punch);
            EXPECT_FALSE(out.problem.isEmpty());
            continue;
        }
        ASSERT_TRUE(out.punch);
        EXPECT_EQ(out.punch->userid, QStringLiteral("5"));
        EXPECT_EQ(out.punch->checktime, QStringLiteral("2009-06-03 08:00:00"));
        EXPECT_EQ(out.punch->checktype, QLatin1String(c.type));
        EXPECT_EQ(out.punch->sensorid, QStringLiteral("23456"));
        EXPECT_EQ(out.unmappedValue, c.unmapped);
    }
}

class PunchStore : public ::testing::TestWithParam<kelvork::Engine> { };

TEST_P(PunchStore, StoresOnceCountsDuplicatesAndReportsUnknownPersons)
{
    kelvork::testdb::TestDatabase tdb(GetParam());
    if (!tdb.available())
        GTEST_SKIP() << tdb.skipReason().toStdString();
    ASSERT_TRUE(tdb.ok()) << tdb.error().toStdString();
    kelvork::Database& db = tdb.db();
    ASSERT_TRUE(db.exec(QStringLiteral("insert into Userinfo (Userid, Name) values ('1', 'A')")).ok());
    // The seeded 08:00 punch has Sensorid '1', yet the same punch from sensor 23456 counts as a
    // duplicate below, so the sensor id does not make a punch new.
    ASSERT_TRUE(db.exec(QStringLiteral("insert into Checkinout (Userid, Checktime, Checktype, Sensorid) "
                                       "values ('1', '2009-06-03 08:00:00', 'I', '1')"))
                    .ok());

    const std::vector<Punch> punches = {
        {"1", "2009-06-03 08:00:00", "I", "23456"},   // already stored
        {"1", "2009-06-03 17:00:00", "O", "23456"},   // new
        {"1", "2009-06-03 17:00:00", "O", "23456"},   // twice in one download
        {"100", "2009-06-03 08:01:00", "I", "23456"}, // unknown person
        {"20", "2009-06-03 08:02:00", "I", "23456"},  // unknown person
        {"20", "2009-06-03 17:02:00", "O", "23456"},
    };
    const StoreResult r = storePunches(db, punches);
    ASSERT_TRUE(r.status.ok()) << r.status.message().toStdString();
    // Traced: the first punch is already stored and the third repeats the second, which leaves 4
    // stored and 2 duplicates.
    EXPECT_EQ(r.stored, 4);
    EXPECT_EQ(r.duplicates, 2);
    // Each unknown person is listed once, "20" before "100", although "100" comes first in the
    // input and first as text.
    EXPECT_EQ(r.unknownPersons, QStringList({"20", "100"}));
    // The 1 seeded row plus the 4 stored.
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from Checkinout")).toInt(), 5);
    EXPECT_EQ(db.scalar(QStringLiteral("select Sensorid from Checkinout where Userid='100'")).toString(),
              QStringLiteral("23456"));

    const StoreResult again = storePunches(db, punches);
    // A second run finds all six already present, the in-download repeat included.
    EXPECT_EQ(again.stored, 0);
    EXPECT_EQ(again.duplicates, 6);
}

TEST_P(PunchStore, AFailedPunchLeavesNothingOfTheDownload)
{
    kelvork::testdb::TestDatabase tdb(GetParam());
    if (!tdb.available())
        GTEST_SKIP() << tdb.skipReason().toStdString();
    ASSERT_TRUE(tdb.ok()) << tdb.error().toStdString();
    // A Userid longer than its column: PostgreSQL refuses it; SQLite, which keeps any length, is
    // given a trigger that does the same.
    if (GetParam() == kelvork::Engine::SQLite) {
        ASSERT_TRUE(tdb.db()
                        .exec(QStringLiteral(
                            "create trigger refuse_long before insert on Checkinout "
                            "when length(new.Userid) > 20 begin select raise(abort, 'too long'); end"))
                        .ok());
    }
    const std::vector<Punch> punches = {{"1", "2009-06-03 08:00:00", "I", "1"},
                                        {QString(40, u'9'), "2009-06-03 08:00:00", "I", "1"}};
    const StoreResult r = storePunches(tdb.db(), punches);
    EXPECT_FALSE(r.status.ok());
    EXPECT_EQ(r.stored, 0);
    // The first punch is gone as well, so the download is stored whole or not at all.
    EXPECT_EQ(tdb.db().scalar(QStringLiteral("select count(*) from Checkinout")).toInt(), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, PunchStore,
                         ::testing::Values(kelvork::Engine::SQLite, kelvork::Engine::PostgreSQL),
                         [](const ::testing::TestParamInfo<kelvork::Engine>& engine) {
                             // These names become the test name suffixes in place of parameter
                             // indices.
                             return engine.param == kelvork::Engine::SQLite ? std::string("SQLite")
                                                                            : std::string("PostgreSQL");
                         });

} // namespace
} // namespace termdesk
