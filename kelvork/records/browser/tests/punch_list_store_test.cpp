/*
 * Tests punch paging and counting against each database engine the fixture offers. SetUp adds
 * three employees in departments 2, 3 and 4, and punches for them and for userid "77", which has
 * no employee. readInPages calls readPunchPage with the key of each page's last row until a page
 * comes back short. The test checks countPunches and the joined rows against expected lists at
 * page sizes 1, 3 and 100.
 */
#include "punch_list_store.h"

#include "personnel_fixture.h"
#include "test_database.h"

#include <gtest/gtest.h>

using namespace kelvork;
using namespace kelvork::records::browser;

namespace {

class PunchListStore : public personnel::test::PersonnelFixture,
                       public ::testing::WithParamInterface<Engine> {
protected:
    // Each instantiation opens the database of its own engine parameter.
    Engine engine() const override { return GetParam(); }

    void SetUp() override
    {
        PersonnelFixture::SetUp();
        // A test the fixture marked skipped gets no rows.
        if (IsSkipped())
            return;
        // Numbers that order differently as text and as integers; one punch without an employee.
        addEmployee("1", "张三", 2);
        addEmployee("10", "李四", 3);
        addEmployee("00123", "王五", 4);
        // 4 userids × 3 days × 2 times = 24 punches in all.
        for (const char* userid : {"1", "10", "00123", "77"})
            for (int day = 1; day <= 3; ++day)
                for (const char* time : {"08:00:00", "17:00:00"})
                    ASSERT_TRUE(
                        db().exec("insert into Checkinout (Userid, Checktime, Checktype, Sensorid) "
                                  "values (:U, :T, 'I', '1')",
                                  {{"U", userid}, {"T", QStringLiteral("2024-03-0%1 %2").arg(day).arg(time)}})
                            .ok());
    }

    // Every punch of `search`, read `pageSize` at a time, as "Userid|CheckTime".
    QStringList readInPages(const PunchSearch& search, int pageSize)
    {
        QStringList out;
        std::optional<PunchKey> after;
        for (;;) {
            std::vector<PunchRow> page;
            EXPECT_TRUE(readPunchPage(db(), search, after, pageSize, page).ok());
            for (const PunchRow& r : page)
                out << r.Userid + '|' + r.CheckTime;
            // A short page ends the walk. When the total is a multiple of pageSize, one more read
            // returns an empty page; for example, 12 rows at size 3 take four full pages and an
            // empty fifth.
            if (static_cast<int>(page.size()) < pageSize)
                return out;
            after = keyOf(page.back());
        }
    }
};

TEST_P(PunchListStore, PagesFollowOneAnotherOnTheKeyWithEveryPunchOnce)
{
    // The span drops 08:00 on the 1st and 17:00 on the 3rd, leaving 4 punches per userid. The
    // expected lists order Userid as text: "00123" < "1" < "10".
    const QString from = "2024-03-01 12:00:00", to = "2024-03-03 12:00:00"; // a punch cut at each end
    const std::vector<std::pair<PunchSearch, QStringList>> cases = {
        {{from, to, {}, QList<int> {2, 3, 4}},
         {"00123|2024-03-01 17:00:00", "00123|2024-03-02 08:00:00", "00123|2024-03-02 17:00:00",
          "00123|2024-03-03 08:00:00", "1|2024-03-01 17:00:00", "1|2024-03-02 08:00:00",
          "1|2024-03-02 17:00:00", "1|2024-03-03 08:00:00", "10|2024-03-01 17:00:00",
          "10|2024-03-02 08:00:00", "10|2024-03-02 17:00:00", "10|2024-03-03 08:00:00"}},
        {{from, to, {}, QList<int> {3}},
         {"10|2024-03-01 17:00:00", "10|2024-03-02 08:00:00", "10|2024-03-02 17:00:00",
          "10|2024-03-03 08:00:00"}},
        {{from, to, "77", std::nullopt},
         {"77|2024-03-01 17:00:00", "77|2024-03-02 08:00:00", "77|2024-03-02 17:00:00",
          "77|2024-03-03 08:00:00"}},
        {{from, to, {}, QList<int> {}}, {}},
    };
    // The count must match the expected rows before each page size is walked.
    for (const auto& [search, expected] : cases) {
        int total = -1;
        ASSERT_TRUE(countPunches(db(), search, total).ok());
        EXPECT_EQ(total, expected.size());
        for (int pageSize : {1, 3, 100})
            EXPECT_EQ(readInPages(search, pageSize), expected) << "page size " << pageSize;
    }
    // Nobody's departments: every punch, the one without an employee too.
    int total = 0;
    ASSERT_TRUE(countPunches(db(), {from, to, {}, std::nullopt}, total).ok());
    // 4 userids × 4 punches = 16, including the 4 of "77".
    EXPECT_EQ(total, 16);
    EXPECT_EQ(readInPages({from, to, {}, std::nullopt}, 5).size(), 16);
}

// Runs the suite once per engine from testdb::allEngines, named by testdb::engineName.
INSTANTIATE_TEST_SUITE_P(Engines, PunchListStore, ::testing::ValuesIn(testdb::allEngines()),
                         testdb::engineName);

} // namespace
