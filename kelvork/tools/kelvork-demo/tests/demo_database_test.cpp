// The demonstration data: the calculation reads all of it without a problem, and it shows every
// kind of result the screens and reports have.
#include "demo_database.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QRegularExpression>

#include "calc_loader.h"
#include "calc_loader.h"
#include "department_tree.h"
#include "finishing_steps.h"
#include "test_database.h"

namespace kelvork::demo {
namespace {

// 150 employees over 31 days from 2004-09-20, so the run covers up to 2004-10-20. The full
// calculation with standard finishing must report no problems, and it must produce at least one of
// each period flag, entry kind and punch error.
TEST(DemoDatabase, EveryKindOfResultAndNoUnreadableRow)
{
    testdb::TestDatabase tdb(Engine::SQLite);
    ASSERT_TRUE(tdb.ok()) << tdb.error().toStdString();
    DemoSettings settings;
    settings.employees = 150;
    settings.days = 31;
    settings.from = *engine::ParseDateText("2004-09-20"); // National day falls inside
    DemoSummary summary;
    const DbStatus st = WriteDemoDatabase(tdb.db(), settings, summary);
    ASSERT_TRUE(st.ok()) << st.message().toStdString();
    EXPECT_EQ(summary.employees, 150);
    // 150 × 31 = 4650 employee-days, so this passes only when there is more than one punch per
    // employee-day on average.
    EXPECT_GT(summary.punches, 150 * 31);

    engine::RunRequest request;
    request.firstDate = settings.from;
    // lastDate is inclusive: from + 31 − 1 is the 31st day.
    request.lastDate = settings.from + settings.days - 1;
    engine::CalcInput input;
    std::vector<engine::RunProblem> problems;
    ASSERT_TRUE(loader::LoadCalcInput(tdb.db(), request, input, problems).ok());
    engine::WorkingTables tables;
    const auto run =
        engine::RunCalculation(input, request, tables, problems, engine::WithStandardFinishing());
    EXPECT_EQ(run.employeesFound, 150);
    // gtest evaluates the streamed message only when the expectation fails, so front() is never
    // called on an empty vector.
    EXPECT_TRUE(problems.empty()) << problems.front().table << " " << problems.front().value;

    // Counts the planned periods in MemUClass that carry the given AbnorFlag.
    auto periods = [&](int flag) {
        return std::count_if(tables.MemUClass.begin(), tables.MemUClass.end(),
                             [&](const engine::MemUClassRow& r) { return r.AbnorFlag == flag; });
    };
    for (int flag : {engine::AbnorNormal, engine::AbnorLate, engine::AbnorEarly, engine::AbnorAbsent,
                     engine::AbnorNoIn, engine::AbnorNoOut})
        EXPECT_GT(periods(flag), 0) << "AbnorFlag " << flag;
    // Compares everything after the first 11 characters, the date and a space, with "22:00", i.e.
    // a period that starts at 22:00.
    EXPECT_TRUE(std::any_of(tables.MemUClass.begin(), tables.MemUClass.end(),
                            [](const auto& r) { return r.OnTime.view().substr(11) == "22:00"; })); // night
    EXPECT_TRUE(std::any_of(tables.MemUClass.begin(), tables.MemUClass.end(),
                            [](const auto& r) { return r.IsFreeTime; }));
    EXPECT_TRUE(std::any_of(tables.MemUClass.begin(), tables.MemUClass.end(),
                            [](const auto& r) { return r.IsOverTime; }));

    // Counts the MemAbnor rows whose shown text is `kind`. The four leave kinds below are summed,
    // so any one of them is enough.
    auto entries = [&](std::string_view kind) {
        return std::count_if(tables.MemAbnor.rows.begin(), tables.MemAbnor.rows.end(),
                             [&](const engine::MemAbnorRow& r) { return r.Abnorshow == kind; });
    };
    EXPECT_GT(entries("自由加班"), 0);
    EXPECT_GT(entries("外出"), 0);
    EXPECT_GT(entries("公出"), 0);
    EXPECT_GT(entries("病假") + entries("事假") + entries("年假") + entries("婚假"), 0);

    // Counts the punches in MemRecord2 whose error text is `errorshow`.
    auto punches = [&](std::string_view errorshow) {
        return std::count_if(tables.MemRecord2.rows.begin(), tables.MemRecord2.rows.end(),
                             [&](const engine::MemRecordRow& r) { return r.Errorshow == errorshow; });
    };
    EXPECT_GT(punches("无效记录"), 0);
    EXPECT_GT(punches("状态错误"), 0);
    EXPECT_TRUE(std::any_of(tables.MemStat.table.rows.begin(), tables.MemStat.table.rows.end(),
                            [](const auto& r) { return r.Overtime > 0; }));
}

// Writes the same small database three times: twice with seed 7 and once with seed 8. Rows are
// ordered by Userid and Checktime, so the order of inserts cannot affect the comparison.
TEST(DemoDatabase, TheSameSeedGivesTheSamePunches)
{
    auto punchesOf = [](std::uint64_t seed) {
        // Each call gets a new database, so a run never sees rows left by the previous one.
        testdb::TestDatabase tdb(Engine::SQLite);
        DemoSettings settings;
        settings.employees = 20;
        settings.days = 10;
        settings.from = *engine::ParseDateText("2004-03-01");
        settings.seed = seed;
        DemoSummary summary;
        EXPECT_TRUE(WriteDemoDatabase(tdb.db(), settings, summary).ok());
        QStringList rows;
        Query q = tdb.db().query("select Userid || ' ' || Checktime || ' ' || Checktype from Checkinout "
                                 "order by Userid, Checktime");
        while (q.next())
            rows << q.value(0).toString();
        return rows;
    };
    const QStringList first = punchesOf(7);
    // Without this check, two empty lists would compare equal and the test would pass on no data.
    EXPECT_FALSE(first.isEmpty());
    EXPECT_EQ(first, punchesOf(7));
    EXPECT_NE(first, punchesOf(8));
}

// For each of the three languages, checks that the tree is three levels deep, the root's name, one
// team name, a duty that all 40 employees carry, and that employees work in that team.
TEST(DemoDatabase, DepartmentsThreeLevelsDeepAndNamesInTheChosenLanguage)
{
    struct Case {
        int language;
        QString company, department, sample; // the root, a team of a workshop, a text a person carries
    } cases[] = {{1, "总公司", "一车间甲班", "职员"},
                 {2, "Head Office", "Workshop 1 Team A", "Clerk"},
                 {3, "總公司", "一車間甲班", "職員"}};
    for (const Case& c : cases) {
        testdb::TestDatabase tdb(Engine::SQLite);
        DemoSettings settings;
        settings.employees = 40;
        settings.days = 3;
        settings.from = *engine::ParseDateText("2004-03-01");
        settings.language = c.language;
        DemoSummary summary;
        ASSERT_TRUE(WriteDemoDatabase(tdb.db(), settings, summary).ok());

        std::vector<engine::DepartmentRow> rows;
        std::vector<engine::RunProblem> problems;
        ASSERT_TRUE(loader::LoadDepartments(tdb.db(), rows, problems).ok());
        const auto tree = engine::DepartmentTree(rows);
        // Any department that does not hang under the root would be missing from the tree, making
        // it smaller than rows.
        EXPECT_EQ(tree.size(), rows.size()) << "every department hangs in the tree";
        int deepest = 0;
        for (const auto& e : tree)
            deepest = std::max(deepest, e.depth);
        EXPECT_EQ(deepest, 3);
        // Relies on the first tree entry being the root department.
        EXPECT_EQ(QString::fromStdString(rows[tree[0].row].Deptname), c.company);
        EXPECT_EQ(
            tdb.db().scalar("select count(*) from Dept where Deptname=:N", {{"N", c.department}}).toInt(), 1);
        // The count must equal settings.employees (40), so every person carries the sample text.
        EXPECT_EQ(tdb.db().scalar("select count(*) from Userinfo where Duty=:D", {{"D", c.sample}}).toInt(),
                  40);
        // Employees work in the teams too, not only in their parents.
        EXPECT_GT(tdb.db()
                      .scalar("select count(*) from Userinfo u join Dept d on d.Deptid = u.Deptid "
                              "where d.Deptname=:N",
                              {{"N", c.department}})
                      .toInt(),
                  0);
    }
    // English names are given name and surname.
    testdb::TestDatabase tdb(Engine::SQLite);
    DemoSettings settings;
    settings.employees = 5;
    settings.days = 1;
    settings.from = *engine::ParseDateText("2004-03-01");
    settings.language = 2;
    DemoSummary summary;
    ASSERT_TRUE(WriteDemoDatabase(tdb.db(), settings, summary).ok());
    // Every name must be exactly two capitalised words of plain letters, separated by one space.
    Query q = tdb.db().query("select Name from Userinfo");
    while (q.next())
        EXPECT_TRUE(QRegularExpression("^[A-Z][a-z]+ [A-Z][a-z]+$").match(q.value(0).toString()).hasMatch())
            << q.value(0).toString().toStdString();
}

} // namespace
} // namespace kelvork::demo
