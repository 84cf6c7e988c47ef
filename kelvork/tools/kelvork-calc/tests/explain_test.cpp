// kelvork-calc --explain on a night shift with a late check-in, a duplicate punch, going out and
// a leave inside the period: every figure the day adds to the employee's totals appears in the trace with
// its rule, and the traced figures add up to the totals the run writes.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "calc_process.h"
#include "database.h"

namespace {

using kelvork::Database;
using namespace kelvork::calc::testing;

// Each test gets a fresh database in its own temporary directory, made by the program's --init.
// Employee '7' has one planned night and the punches and leave described below.
class Explain : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        path_ = dir_.filePath("Rud2003.db");
        // The program makes the database. The data layer then opens the same file to add the
        // test's rows.
        const Result init = runCalc({"--db", path_, "--init"});
        ASSERT_EQ(init.exitCode, 0) << init.err.toStdString();
        ASSERT_TRUE(db_.open("Provider=SQLite;Data Source=" + path_).ok());
        // Monday's night 22:00-06:00, planned on the date it starts; 5 minutes' lateness grace,
        // 480 minutes, one workday, check-in and check-out required; every item in whole minutes.
        exec("insert into Userinfo (Userid, Name, Deptid, IsAtt, Isrest) values ('7', 'Ann', 1, True, True)");
        // Only the time of day matters in the 1899-12-30 values. Outtime 06:00 is earlier than
        // Intime 22:00, which is what makes this period cross midnight.
        exec(
            "insert into TimeTable (Timeid, Timename, Intime, Outtime, BIntime, EIntime, BOuttime, EOuttime, "
            "Latetime, Leavetime, WorkDays, Longtime, MustIn, MustOut, IsFreetime, IsOvertime) values "
            "(1, 'Night', '1899-12-30 22:00:00', '1899-12-30 06:00:00', '1899-12-30 21:00:00', "
            "'1899-12-30 23:00:00', '1899-12-30 05:00:00', '1899-12-30 07:00:00', 5, 0, 1, 480, True, True, "
            "False, False)");
        exec("insert into Schedule (Schid, Schname, Cycles, Units, AutoClass) values (1, 'Week', 1, 1, "
             "False)");
        exec("insert into SchTime (Schid, BeginDay, Timeid) values (1, 1, 1)");
        exec("insert into Usershift (Userid, Schid, BeginDate, EndDate) values ('7', 1, '2004-01-01', "
             "'2004-12-31')");
        exec("insert into LeaveClass (Classname, ViewColor, Showas) values ('Personal', 255, 'P')");
        // Every item is in minutes with a minimum unit of 1 and no rounding, so figures come out
        // as exact minutes. For example, a check-in at 22:20 against 22:00 gives 20.
        exec("update Statitems set Units=0, MinUnit=1, SRControl=0, Isaddup=False, Istimes=False");
        exec("update BasePara set Twoday=0");
        // Check-ins one minute apart: the test expects the first to count and the second to be
        // classed as a duplicate.
        for (const char* punch : {"2004-01-05 22:20:00", "2004-01-05 22:21:00"})
            addPunch(punch, "I");
        addPunch("2004-01-06 01:00:00", "0"); // going out for 40 minutes
        addPunch("2004-01-06 01:40:00", "1");
        addPunch("2004-01-06 06:05:00", "O");
        // The leave from 02:00 to 04:00 lies inside the night, which gives the 120 minutes checked
        // later.
        exec("insert into UserLeave (Userid, BeginTime, EndTime, LeaveClassid, Whys) values "
             "('7', '2004-01-06 02:00:00', '2004-01-06 04:00:00', 1, '')");
    }

    // An ASSERT failure here returns only from this helper. The test records the failure and then
    // goes on.
    void exec(const QString& sql, const kelvork::Params& params = {})
    {
        const auto st = db_.exec(sql, params);
        ASSERT_TRUE(st.ok()) << sql.toStdString() << ": " << st.message().toStdString();
    }

    void addPunch(const char* time, const char* type)
    {
        exec("insert into Checkinout (Userid, Checktime, Checktype, Sensorid, Checked, WorkType) values "
             "('7', :T, :C, '1', False, 0)",
             {{"T", QString::fromLatin1(time)}, {"C", QString::fromLatin1(type)}});
    }

    Result explain(const QStringList& more)
    {
        // The span runs to 2004-01-06 so that the night starting on Monday, and its morning
        // punches, are inside it.
        QStringList args {"--db",   path_,        "--explain", "--user",    "7",
                          "--from", "2004-01-05", "--to",      "2004-01-06"};
        const Result r = runCalc(args + more);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        return r;
    }

    QTemporaryDir dir_;
    QString path_;
    Database db_;
};

TEST_F(Explain, EveryFigureOfTheNightAppearsWithItsRuleAndTheyAddUpToTheTotals)
{
    // Malformed JSON gives an empty object, and the size assertions below then fail.
    const QJsonObject trace = QJsonDocument::fromJson(explain({"--format", "json"}).out.toUtf8()).object();
    const QJsonArray periods = trace["periods"].toArray();
    ASSERT_EQ(periods.size(), 1);
    const QJsonObject night = periods[0].toObject();
    EXPECT_EQ(night["date"].toString(), "2004-01-05");
    EXPECT_EQ(night["plan"].toObject()["source"].toString(), "cycle");
    EXPECT_EQ(night["selection"].toObject()["reason"].toString(), "notAutomatic");
    // OffTime falls on the next day, while the period keeps Monday's date, the day it starts.
    EXPECT_EQ(night["windows"].toObject()["OffTime"].toString(), "2004-01-06 06:00");

    // The punches: the first check-in counts, the second is a duplicate proposed for deletion.
    std::vector<std::pair<std::string, std::string>> punches;
    for (const QJsonValue& p : night["punches"].toArray())
        punches.emplace_back(p["fate"].toString().toStdString(), p["handling"].toString().toStdString());
    // The punches are compared as an ordered list, so their order in the trace is checked as well.
    const std::vector<std::pair<std::string, std::string>> expectedPunches {{"checkIn", "none"},
                                                                            {"duplicate", "delete"},
                                                                            {"goingOut", "none"},
                                                                            {"back", "none"},
                                                                            {"checkOut", "none"}};
    EXPECT_EQ(punches, expectedPunches);

    // Each figure with its rule and the numbers behind it.
    struct Figure {
        QString figure;
        double value;
        QString rule;
        std::map<QString, double> numbers;
    };
    std::vector<Figure> figures;
    for (const QJsonValue& f : night["figures"].toArray()) {
        std::map<QString, double> numbers;
        const QJsonObject n = f["numbers"].toObject();
        for (auto it = n.begin(); it != n.end(); ++it)
            numbers[it.key()] = it.value().toDouble();
        figures.push_back({f["figure"].toString(), f["value"].toDouble(), f["rule"].toString(), numbers});
    }
    // The pairs must match in this exact order, not just as a set.
    const std::vector<std::pair<std::string, std::string>> expectedRules {
        {"Normal", "scheduled"},
        {"Latetime", "lateBeyondGrace"},
        {"Worktime", "workedLessLate"},
        {"Earlytime", "leftWithinGrace"},
        {"Actual", "attended"},
        {"Worktime", "workedCredited"},
        {"Actual", "leaveGivesBackActual"},
        {"Awaytime", "goingOutPair"},
        {"Worktime", "goingOutPair"},
    };
    std::vector<std::pair<std::string, std::string>> rules;
    for (const Figure& f : figures)
        rules.emplace_back(f.figure.toStdString(), f.rule.toStdString());
    EXPECT_EQ(rules, expectedRules);
    // Checked before figures[1], [6] and [7] are indexed, so a short list stops the test.
    ASSERT_EQ(figures.size(), expectedRules.size());
    EXPECT_EQ(figures[1].value, 20);
    // 1200 seconds is 22:20 minus 22:00. The value is the full 20 minutes, even though 5 minutes
    // of grace apply.
    EXPECT_EQ(figures[1].numbers, (std::map<QString, double> {{"seconds", 1200}, {"graceMinutes", 5}}));
    // The leave gives back actual time: the 120 minutes of 02:00 to 04:00, entered as a negative
    // figure.
    EXPECT_EQ(figures[6].value, -120);
    EXPECT_EQ(figures[6].numbers["minutes"], 120);

    const QJsonArray leaves = night["leaves"].toArray();
    ASSERT_EQ(leaves.size(), 1);
    EXPECT_EQ(leaves[0]["classid"].toInt(), 1);
    EXPECT_EQ(leaves[0]["minutes"].toDouble(), 120);

    // 01:40 minus 01:00 gives 40 minutes away.
    EXPECT_EQ(figures[7].value, 40);

    // The leave's own figure, over the periods it touches.
    const QJsonArray others = trace["otherFigures"].toArray();
    ASSERT_EQ(others.size(), 1);
    EXPECT_EQ(others[0]["figure"].toString(), "Leave");
    EXPECT_EQ(others[0]["rule"].toString(), "leaveFigure");
    EXPECT_EQ(others[0]["value"].toDouble(), 120);

    // The traced figures add up to the employee's totals of the same run.
    std::map<QString, double> sums;
    for (const Figure& f : figures)
        sums[f.figure] += f.value;
    sums[others[0]["figure"].toString()] += others[0]["value"].toDouble();
    // A separate run without --explain over the same span, so the trace is checked against the
    // totals of a normal run.
    const Result table = runCalc(
        {"--db", path_, "--user", "7", "--from", "2004-01-05", "--to", "2004-01-06", "--table", "MemStat"});
    ASSERT_EQ(table.exitCode, 0) << table.err.toStdString();
    const auto totals = csvRows(table.out);
    ASSERT_EQ(totals.size(), 1u);
    for (const QString field :
         {"Normal", "Actual", "Latetime", "Earlytime", "Absenttime", "Noin", "Noout", "Awaytime", "Leave"})
        EXPECT_EQ(totals.front().at(field).toDouble(), sums[field]) << field.toStdString();
    // The table writes Worktime with one decimal, so only an approximate match is required.
    EXPECT_NEAR(totals.front().at("Worktime").toDouble(), sums["Worktime"], 0.05); // one decimal
}

TEST_F(Explain, TextIsWrittenInTheWordsOfTheChosenLanguage)
{
    // An empty lang means no --lang option is passed, and the default words (the first row) are
    // expected.
    const struct {
        QString lang;
        QString duplicate; // the duplicate punch's words
        QString late;      // the lateness rule's words
    } languages[] = {
        {"", "重复：已有签到，签退窗口未开始", "迟到：签到晚于上班时间加宽限"},
        {"en", "duplicate: the check-in is taken and the check-out window has not begun",
         "late: the check-in came after the start plus the grace"},
        {"cht", "重複：已有簽到，簽退窗口未開始", "遲到：簽到晚於上班時間加寬限"},
    };
    for (const auto& l : languages) {
        SCOPED_TRACE(l.lang.toStdString());
        const QString text = explain(l.lang.isEmpty() ? QStringList {} : QStringList {"--lang", l.lang}).out;
        EXPECT_TRUE(text.startsWith("== 2004-01-05 ")) << text.toStdString();
        // The text form separates the punch time, its type and the explanation with two spaces.
        EXPECT_TRUE(text.contains("2004-01-05 22:21:00  I  " + l.duplicate)) << text.toStdString();
        // The figure appears with its sign, +20, followed by the rule's words in the chosen
        // language.
        EXPECT_TRUE(text.contains("Latetime +20: " + l.late)) << text.toStdString();
    }
}

} // namespace
