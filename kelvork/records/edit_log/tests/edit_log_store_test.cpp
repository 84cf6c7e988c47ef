// The edit log's restore: each kind as its writers leave it goes back, newest change first, each
// restore with its log row in one transaction; a punch changed since is reported and left alone.
#include "check_log_rows.h"
#include "edit_log_store.h"
#include "personnel_fixture.h"
#include "punch_handling.h"

#include <gtest/gtest.h>

using namespace kelvork;
using namespace kelvork::editlog;
using records::CheckLogRow;
using records::EditKind;

namespace {

// The day prefix with its trailing blank is 11 characters, so kDay + "08:01:00" is a full
// Checktime, and mid(11) in punches() and kinds() gives back the time alone.
const QString kDay = QStringLiteral("2024-03-05 ");

// Each test runs once for every engine that testdb::allEngines() lists, and the fixture reads its
// engine from the test parameter.
class EditLogStore : public personnel::test::PersonnelFixture, public ::testing::WithParamInterface<Engine> {
protected:
    Engine engine() const override { return GetParam(); }

    void SetUp() override
    {
        PersonnelFixture::SetUp();
        // When the base SetUp has skipped the test, it returns before adding employees.
        if (IsSkipped())
            return;
        // Employee 1 is in department 2 and employee 2 in department 3; the search test depends on
        // this split, where department 3 alone gives employee 2.
        addEmployee("1", "张三", 2);
        addEmployee("2", "李四", 3);
    }
    // A raw punch with no log row, as a terminal leaves it; the sensor is empty unless given.
    void addPunch(const QString& userid, const QString& time, const QString& type, const QString& sensor = {})
    {
        ASSERT_TRUE(
            db().exec(
                    "insert into Checkinout (Userid, Checktime, Checktype, Sensorid) values (:U, :T, :C, :S)",
                    {{"U", userid}, {"T", kDay + time}, {"C", type}, {"S", sensor}})
                .ok());
    }
    // A punch added by hand as the forgotten-punch screen adds it: the punch and its kind-1 row.
    void addByHand(const QString& userid, const QString& time, const QString& type)
    {
        // The punch and its log row are written in one transaction, because AppendCheckLogRows
        // refuses to write outside one (see the last test).
        Transaction tx(db());
        ASSERT_TRUE(db().exec("insert into Checkinout (Userid, Checktime, Checktype) values (:U, :T, :C)",
                              {{"U", userid}, {"T", kDay + time}, {"C", type}})
                        .ok());
        ASSERT_TRUE(
            records::AppendCheckLogRows(
                db(), {{userid, kDay + time, type, {}, EditKind::Added, "忘记签到/签退处理", "Admin"}})
                .ok());
        ASSERT_TRUE(tx.commit().ok());
    }
    // The result screen's write-back of a proposed deletion or retype.
    void handle(const QString& userid, const QString& time, engine::PunchType stored,
                engine::PunchHandling handling, engine::PunchType retypeTo = engine::PunchType::Other)
    {
        // The row is built in memory as the calculation would propose it; the assertion accepts
        // only Deleted or Retyped, so a write-back that did nothing fails the test with its
        // message.
        engine::MemRecordRow row;
        row.Ucode = userid.toStdString();
        row.Checktime = (kDay + time).toStdString();
        row.StoredType = stored;
        row.Handling = handling;
        row.RetypeTo = retypeTo;
        const auto r = handling::ApplyPunchHandling(db(), row, engine::CalcTexts {}, "Admin");
        ASSERT_TRUE(r.outcome == handling::PunchHandlingOutcome::Deleted ||
                    r.outcome == handling::PunchHandlingOutcome::Retyped)
            << r.message.toStdString();
    }
    // "user time type checked sensor" of every punch.
    QStringList punches()
    {
        QStringList out;
        // Rows come sorted by employee, then time, so the lists compare stably; Checked is printed
        // as a number, so a restored punch shows its "0".
        Query q = db().query("select * from Checkinout order by Userid, Checktime");
        while (q.next())
            out << QStringList {q.text("Userid"), q.text("Checktime").mid(11), q.text("Checktype"),
                                QString::number(q.flag("Checked")), q.text("Sensorid")}
                       .join(' ');
        return out;
    }
    std::vector<EditLogRow> logRows(const QString& userid = {})
    {
        std::vector<EditLogRow> rows;
        // The whole day for departments 1 to 4 covers both employees; an empty userid means every
        // employee of those departments.
        EXPECT_TRUE(
            searchEditLog(db(), {kDay + "00:00:01", kDay + "23:59:59", userid, {1, 2, 3, 4}}, rows).ok());
        return rows;
    }
    static QStringList kinds(const std::vector<EditLogRow>& rows)
    {
        QStringList out;
        for (const EditLogRow& r : rows)
            out << r.Userid + " " + r.Checktime.mid(11) + " " + QString::number(r.OPFlag) + " " + r.Checktype;
        return out;
    }
};

TEST_P(EditLogStore, EachKindGoesBackAsItsWriterLeftIt)
{
    addPunch("1", "08:01:00", "I", "3");
    addPunch("1", "12:00:00", "O", "3");
    handle("1", "08:01:00", engine::PunchType::CheckIn, engine::PunchHandling::Delete); // kind 3
    handle("1", "12:00:00", engine::PunchType::CheckOut, engine::PunchHandling::Retype,
           engine::PunchType::GoingOut); // kind 2
    addByHand("1", "17:30:00", "O");     // kind 1
    // Before the restore, the 08:01 punch is gone, the 12:00 punch carries its new type with
    // Checked set to 1, and the hand-added punch has Checked 0 and no terminal.
    ASSERT_EQ(punches(), QStringList({"1 12:00:00 0 1 3", "1 17:30:00 O 0 "}));
    const std::vector<EditLogRow> rows = logRows();
    ASSERT_EQ(rows.size(), 3u);

    // All three log rows are restored in one call.
    const RestoreReport report = restoreEditLogRows(db(), rows);
    ASSERT_TRUE(report.status.ok()) << report.status.message().toStdString();
    EXPECT_TRUE(report.skipped.empty());
    EXPECT_EQ(report.restored.size(), 3u);
    // The deleted punch is back with its terminal, the retyped one has its type back unconfirmed,
    // the added one is gone; the log is empty.
    EXPECT_EQ(punches(), QStringList({"1 08:01:00 I 0 3", "1 12:00:00 O 0 3"}));
    // Each restored change takes its log row with it.
    EXPECT_EQ(count("select count(*) from CheckLog"), 0);
}

TEST_P(EditLogStore, ChangesOfOnePunchGoBackNewestFirstWhateverTheOrderChosen)
{
    // Retyped from I to O, then deleted: only newest first gives the punch back as "I".
    addPunch("1", "08:01:00", "I", "3");
    handle("1", "08:01:00", engine::PunchType::CheckIn, engine::PunchHandling::Retype,
           engine::PunchType::CheckOut);
    handle("1", "08:01:00", engine::PunchType::CheckOut, engine::PunchHandling::Delete);
    std::vector<EditLogRow> rows = logRows();
    ASSERT_EQ(rows.size(), 2u);
    // Sorting by Logid ascending hands over the older change first, so restoreEditLogRows has to
    // reorder the rows itself.
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.Logid < b.Logid; });

    const RestoreReport report = restoreEditLogRows(db(), rows);
    EXPECT_TRUE(report.skipped.empty());
    ASSERT_EQ(report.restored.size(), 2u);
    // The first restored entry compares greater than the second: the newer change, the deletion,
    // is undone first.
    EXPECT_GT(report.restored[0], report.restored[1]);
    // Undoing the deletion re-inserts the punch as O, and undoing the retype then sets it back to
    // I.
    EXPECT_EQ(punches(), QStringList({"1 08:01:00 I 0 3"}));
}

TEST_P(EditLogStore, APunchChangedSinceIsSkippedAndKeepsItsLogRow)
{
    // Each case leaves exactly one log row whose punch no longer matches what that row recorded.
    struct Case {
        const char* name;
        std::function<void()> arrange; // the change and what happened since
        QStringList punches;           // after the restore
    };
    const Case cases[] = {
        {"added, then retyped by another program",
         [this] {
             addByHand("1", "17:30:00", "O");
             ASSERT_TRUE(db().exec("update Checkinout set Checktype='I'").ok());
         },
         {"1 17:30:00 I 0 "}},
        {"added, then removed by another program",
         [this] {
             addByHand("1", "17:30:00", "O");
             ASSERT_TRUE(db().exec("delete from Checkinout").ok());
         },
         {}},
        {"retyped, then removed",
         [this] {
             addPunch("1", "12:00:00", "O", "3");
             handle("1", "12:00:00", engine::PunchType::CheckOut, engine::PunchHandling::Retype,
                    engine::PunchType::GoingOut);
             ASSERT_TRUE(db().exec("delete from Checkinout").ok());
         },
         {}},
        {"set aside by a group correction, so still there",
         [this] {
             // A kind-3 row whose punch still exists: undoing the deletion would insert a second
             // copy, so the row is skipped.
             addPunch("1", "08:20:00", "I", "3");
             Transaction tx(db());
             ASSERT_TRUE(records::AppendCheckLogRows(db(),
                                                     {{"1", kDay + "08:20:00", "I", "3", EditKind::Deleted,
                                                       "集体迟到/早退处理", "Admin"}})
                             .ok());
             ASSERT_TRUE(tx.commit().ok());
         },
         {"1 08:20:00 I 0 3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one database, so each one starts from empty punch and log tables.
        ASSERT_TRUE(db().exec("delete from Checkinout").ok());
        ASSERT_TRUE(db().exec("delete from CheckLog").ok());
        c.arrange();
        const std::vector<EditLogRow> rows = logRows();
        ASSERT_EQ(rows.size(), 1u);
        const RestoreReport report = restoreEditLogRows(db(), rows);
        EXPECT_TRUE(report.status.ok());
        EXPECT_TRUE(report.restored.empty());
        ASSERT_EQ(report.skipped.size(), 1u);
        EXPECT_EQ(punches(), c.punches);
        // A skipped change keeps its log row.
        EXPECT_EQ(count("select count(*) from CheckLog"), 1);
    }
}

TEST_P(EditLogStore, ARestoreThatCannotRemoveItsLogRowLeavesThePunchAsItWas)
{
    // Only SQLite gets the refusing trigger, so the other engines skip this test.
    if (GetParam() != Engine::SQLite)
        GTEST_SKIP() << "the refusal is a SQLite trigger";
    addPunch("1", "08:01:00", "I", "3");
    handle("1", "08:01:00", engine::PunchType::CheckIn, engine::PunchHandling::Delete);
    addByHand("2", "17:30:00", "O");
    // The trigger aborts any deletion of employee 1's log rows, so the restore of that row fails
    // at its log step.
    ASSERT_TRUE(db().exec("create trigger keep_log before delete on CheckLog when old.Userid='1' "
                          "begin select raise(abort, 'refused'); end")
                    .ok());
    // Newest first: employee 2's row goes back, then employee 1's fails and stops.
    const RestoreReport report = restoreEditLogRows(db(), logRows());
    // The status reports the failure, yet one row counts as restored: the restore stops at the
    // first failure, and the change undone before it stays undone.
    EXPECT_FALSE(report.status.ok());
    EXPECT_EQ(report.restored.size(), 1u);
    // Employee 2's hand-added punch was removed by its restore; employee 1's deleted punch is not
    // back because its transaction rolled back.
    EXPECT_EQ(punches(), QStringList());                          // employee 1's punch not re-inserted
    EXPECT_EQ(kinds(logRows()), QStringList({"1 08:01:00 3 I"})); // its log row kept
}

TEST_P(EditLogStore, SearchListsTheNewestChangeFirstWithinTheDepartmentsOrForOneEmployee)
{
    // Log rows written in this order: punches 17:30 of 1, 08:00 of 2, 09:00 of 1.
    addByHand("1", "17:30:00", "O");
    addByHand("2", "08:00:00", "I");
    addByHand("1", "09:00:00", "I");
    // DTime is overwritten to fix the order: the 17:30 row is oldest and the 09:00 row newest, all
    // on the following day. The expected lists therefore follow DTime, newest first, and not
    // Checktime or the order of writing.
    ASSERT_TRUE(db().exec("update CheckLog set DTime='2024-03-06 10:00:00' where Checktime=:T",
                          {{"T", kDay + "17:30:00"}})
                    .ok());
    ASSERT_TRUE(db().exec("update CheckLog set DTime='2024-03-06 11:00:00' where Checktime=:T",
                          {{"T", kDay + "08:00:00"}})
                    .ok());
    ASSERT_TRUE(db().exec("update CheckLog set DTime='2024-03-06 12:00:00' where Checktime=:T",
                          {{"T", kDay + "09:00:00"}})
                    .ok());

    EXPECT_EQ(kinds(logRows()), QStringList({"1 09:00:00 1 I", "2 08:00:00 1 I", "1 17:30:00 1 O"}));
    EXPECT_EQ(kinds(logRows("1")), QStringList({"1 09:00:00 1 I", "1 17:30:00 1 O"}));
    std::vector<EditLogRow> rows;
    ASSERT_TRUE(searchEditLog(db(), {kDay + "00:00:01", kDay + "23:59:59", {}, {3}}, rows)
                    .ok()); // dept 3: employee 2
    EXPECT_EQ(kinds(rows), QStringList({"2 08:00:00 1 I"}));
    EXPECT_EQ(rows[0].Username, "李四");
    EXPECT_EQ(rows[0].Deptname, "财务部");
    // The span filters on Checktime: starting at 08:30 drops employee 2's 08:00 punch, even though
    // department 3 is chosen.
    ASSERT_TRUE(searchEditLog(db(), {kDay + "08:30:00", kDay + "23:59:59", {}, {2, 3}}, rows).ok());
    EXPECT_EQ(kinds(rows), QStringList({"1 09:00:00 1 I", "1 17:30:00 1 O"}));
    // An empty department list gives no rows at all.
    ASSERT_TRUE(searchEditLog(db(), {kDay + "00:00:01", kDay + "23:59:59", {}, {}}, rows).ok());
    EXPECT_TRUE(rows.empty());
}

TEST_P(EditLogStore, LogRowsAreAppendedOnlyInsideATransaction)
{
    // Outside a transaction the append is refused and writes nothing.
    EXPECT_FALSE(
        records::AppendCheckLogRows(db(), {{"1", kDay + "08:00:00", "I", {}, EditKind::Added, "x", "A"}})
            .ok());
    EXPECT_EQ(count("select count(*) from CheckLog"), 0);
    Transaction tx(db());
    ASSERT_TRUE(
        records::AppendCheckLogRows(db(), {{"1", kDay + "08:00:00", "I", {}, EditKind::Added, "x", "A"}})
            .ok());
    ASSERT_TRUE(tx.commit().ok());
    // The append stores the empty sensor as null and the Added kind as OPFlag 1, and it fills
    // DTime itself.
    EXPECT_EQ(
        count("select count(*) from CheckLog where Sensorid is null and OPFlag=1 and DTime is not null"), 1);
}

// engineName gives each instance the name of its engine.
INSTANTIATE_TEST_SUITE_P(Engines, EditLogStore, ::testing::ValuesIn(testdb::allEngines()),
                         testdb::engineName);

} // namespace
