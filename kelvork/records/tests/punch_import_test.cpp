/*
 * Runs PunchImport against each database engine testdb lists, storing punches into Checkinout for
 * employees seeded in Userinfo. The fixture seeds employees 1, 2 and 10. Its import helper runs a
 * fresh PunchImport on in-memory bytes and collects each refused line in refused_, so tests can
 * check reasons and line numbers in file order. stored and storedCount read Checkinout back for
 * comparison. The tests cover refusal reasons, duplicates within a file and against existing rows,
 * encodings, batching, cancelling, unreadable files, and a child process killed mid-import that
 * must leave only whole batches.
 */
#include "punch_import.h"

#include "test_database.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>

using namespace kelvork;
using namespace kelvork::records;

namespace {

class PunchImportTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        // An engine not set up on this machine skips the test instead of failing it.
        if (!tdb_.available())
            GTEST_SKIP() << tdb_.skipReason().toStdString();
        ASSERT_TRUE(tdb_.ok()) << tdb_.error().toStdString();
        // Only these three employees exist, so "01", "99" and the empty number in the tests are
        // unknown. Every employee gets Deptid 1.
        for (const char* userid : {"1", "2", "10"})
            ASSERT_TRUE(db().exec("insert into Userinfo (Userid, Name, Deptid) values (:U, :N, 1)",
                                  {{"U", userid}, {"N", QString("E") + userid}})
                            .ok());
    }
    Database& db() { return tdb_.db(); }

    // Clears refused_ so each call reports only its own refusals. The default batch of 5000 keeps
    // the short files here in a single batch.
    PunchImportResult import(const QByteArray& bytes, int batch = 5000)
    {
        refused_.clear();
        PunchImport importer(db(), batch);
        PunchImportCallbacks callbacks;
        callbacks.refused = [this](const RefusedPunch& p) { refused_.push_back(p); };
        return importer.run(QByteArrayView(bytes), callbacks);
    }

    // Every stored punch as "Userid|Checktime|Sensorid|Checktype", in key order.
    QStringList stored()
    {
        QStringList rows;
        Query q = db().query(
            "select Userid, Checktime, Sensorid, Checktype from Checkinout order by Userid, Checktime");
        while (q.next())
            rows << q.text("Userid") + '|' + q.text("Checktime") + '|' + q.text("Sensorid") + '|' +
                    q.text("Checktype");
        EXPECT_TRUE(q.ok()) << q.error().toStdString();
        return rows;
    }
    int storedCount() { return db().scalar("select count(*) from Checkinout").toInt(); }

    // Built from the test parameter, so each engine run gets its own database.
    testdb::TestDatabase tdb_ {GetParam()};
    std::vector<RefusedPunch> refused_;
};

TEST_P(PunchImportTest, StoresKnownEmployeesPunchesAndReportsTheRestInFileOrder)
{
    const QByteArray file = "1\t2004-01-31 08:01:00\t1\tI\r\n"
                            "99\t2004-01-31 08:02:00\t1\tI\r\n"     // unknown employee
                            "no tab here\r\n"                       // empty employee number
                            "2\t2004-31-01 08:00:00\t1\tI\r\n"      // unreadable time
                            "2\t2004-01-31 08:03:00\t1\tIN\r\n"     // type longer than its column
                            "2\t2004-01-31 08:04:00\t123456\tI\r\n" // terminal number too
                            "2\t2004-02-01\t12345\tO\r\n"
                            "1\t2004-01-31 08:01:00\t2\tO\r\n"  // same employee, same moment
                            "01\t2004-01-31 08:05:00\t1\tI\r\n" // looked up exactly: not "1"
                            "10\t2004-01-31 08:06:00\t1\r\n";   // missing type: empty
    const PunchImportResult r = import(file);
    ASSERT_TRUE(r.status.ok()) << r.status.message().toStdString();
    EXPECT_EQ(r.lines, 10);
    EXPECT_EQ(r.imported, 3);
    EXPECT_EQ(stored(),
              QStringList({"1|2004-01-31 08:01:00|1|I", "10|2004-01-31 08:06:00||",
                           "2|2004-02-01 00:00:00|12345|O"}));

    const std::vector<std::pair<int, PunchRefusal>> expected = {
        {2, PunchRefusal::UnknownEmployee}, {3, PunchRefusal::UnknownEmployee},
        {4, PunchRefusal::UnreadableTime},  {5, PunchRefusal::FieldTooLong},
        {6, PunchRefusal::FieldTooLong},    {8, PunchRefusal::Duplicate},
        {9, PunchRefusal::UnknownEmployee}};
    ASSERT_EQ(refused_.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(refused_[i].line, expected[i].first);
        EXPECT_EQ(refused_[i].reason, expected[i].second) << refused_[i].line;
    }
    // text is the line as read, without its line end.
    EXPECT_EQ(refused_[1].text, "no tab here");
    EXPECT_EQ(refused_[5].text, "1\t2004-01-31 08:01:00\t2\tO");
}

TEST_P(PunchImportTest, EmptySecondLineEndsTheFile)
{
    const PunchImportResult r =
        import("1\t2004-01-31 08:01:00\t1\tI\r\n\r\n2\t2004-01-31 08:02:00\t1\tI\r\n");
    EXPECT_EQ(r.lines, 1);
    EXPECT_EQ(r.imported, 1);
    EXPECT_EQ(storedCount(), 1);
}

// A row already in the table with the same employee and moment makes the file's punch a duplicate.
TEST_P(PunchImportTest, ExistingPunchIsADuplicateAndStaysAsItWas)
{
    ASSERT_TRUE(db().exec("insert into Checkinout (Userid, Checktime, Checktype, Sensorid) "
                          "values ('1', :T, 'O', '7')",
                          {{"T", "2004-01-31 08:01:00"}})
                    .ok());
    const PunchImportResult r = import("1\t2004-01-31 08:01:00\t1\tI\r\n");
    EXPECT_EQ(r.lines, 1);
    EXPECT_EQ(r.imported, 0);
    ASSERT_EQ(refused_.size(), 1u);
    EXPECT_EQ(refused_[0].reason, PunchRefusal::Duplicate);
    // The existing row keeps its own type O and terminal 7; the import does not overwrite it.
    EXPECT_EQ(stored(), QStringList({"1|2004-01-31 08:01:00|7|O"}));
}

TEST_P(PunchImportTest, Gb18030AndMarkedUtf8FilesStoreTheSameTexts)
{
    // Terminal "州1" (two characters) in GB18030, then in UTF-8 with a byte-order mark.
    PunchImportResult r = import("1\t2004-01-31 08:01:00\t\xD6\xDD"
                                 "1\tI\r\n");
    ASSERT_TRUE(r.status.ok()) << r.status.message().toStdString();
    r = import("\xEF\xBB\xBF"
               "2\t2004-01-31 08:01:00\t\xE5\xB7\x9E"
               "1\tI\r\n");
    ASSERT_TRUE(r.status.ok()) << r.status.message().toStdString();
    // The first import stored employee 1, so only employee 2's line is new here.
    EXPECT_EQ(r.imported, 1);
    EXPECT_EQ(stored(),
              QStringList({QString::fromUtf8("1|2004-01-31 08:01:00|州1|I"),
                           QString::fromUtf8("2|2004-01-31 08:01:00|州1|I")}));
    // Five characters fit the terminal column whatever their bytes.
    r = import("\xEF\xBB\xBF"
               "2\t2004-01-31 09:00:00\t\xE5\xB7\x9E\xE5\xB7\x9E\xE5\xB7\x9E\xE5\xB7\x9E\xE5\xB7\x9E\tI\r\n");
    // Accepted because length is counted in characters: these five characters take fifteen UTF-8
    // bytes.
    EXPECT_EQ(r.imported, 1);
    EXPECT_TRUE(refused_.empty());
}

TEST_P(PunchImportTest, BatchesCommitAndARepeatedFileGivesOnlyDuplicates)
{
    QByteArray file;
    for (int i = 0; i < 25; ++i)
        file += QStringLiteral("%1\t2004-01-31 08:%2:00\t1\tI\r\n")
                    .arg(i % 2 ? "1" : "2")
                    .arg(i, 2, 10, QChar('0'))
                    .toLatin1();
    file += "1\t2004-01-31 08:01:00\t1\tO\r\n"; // repeats line 2 within the file
    PunchImportResult r = import(file, 4);
    EXPECT_EQ(r.lines, 26);
    EXPECT_EQ(r.imported, 25);
    ASSERT_EQ(refused_.size(), 1u);
    EXPECT_EQ(refused_[0].line, 26);

    // Importing the same bytes again refuses all 26 lines as duplicates and adds nothing.
    r = import(file, 4);
    EXPECT_EQ(r.imported, 0);
    EXPECT_EQ(refused_.size(), 26u);
    EXPECT_EQ(storedCount(), 25);
}

TEST_P(PunchImportTest, CancelKeepsWhatWasReadUpToThen)
{
    QByteArray file;
    for (int i = 0; i < 50; ++i)
        file += QStringLiteral("1\t2004-01-31 08:%1:00\t1\tI\r\n").arg(i, 2, 10, QChar('0')).toLatin1();
    PunchImport importer(db(), 7);
    PunchImportCallbacks callbacks;
    callbacks.progressLines = 10;
    std::vector<int> seen;
    callbacks.progress = [&](int lines) {
        seen.push_back(lines);
        return lines < 20;
    };
    const PunchImportResult r = importer.run(QByteArrayView(file), callbacks);
    ASSERT_TRUE(r.status.ok()) << r.status.message().toStdString();
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(seen, std::vector<int>({10, 20}));
    EXPECT_EQ(r.lines, 20);
    EXPECT_EQ(r.imported, 20);
    EXPECT_EQ(storedCount(), 20);
}

TEST_P(PunchImportTest, AFileThatCannotBeReadFailsAndStoresNothing)
{
    // The first run uses a path with no file. fileError is set and the message names the file.
    PunchImport importer(db());
    PunchImportResult r = importer.run(tdb_.folder() + "/missing.txt");
    EXPECT_FALSE(r.status.ok());
    EXPECT_TRUE(r.fileError);
    EXPECT_TRUE(r.status.message().contains("missing.txt"));
    // A folder given as the path fails too, and neither run stores any punch.
    r = importer.run(tdb_.folder());
    EXPECT_FALSE(r.status.ok());
    EXPECT_EQ(storedCount(), 0);
}

// A kill in the middle leaves whole batches; the second import stores the rest and reports the
// stored lines as duplicates.
TEST_P(PunchImportTest, KilledImportLeavesWholeBatchesAndCanBeRepeated)
{
    // The child pauses 2 ms every 100 lines, so 20000 lines take long enough to be killed mid-way.
    constexpr int kLines = 20000, kBatch = 500;
    ASSERT_TRUE(db().exec("insert into Userinfo (Userid, Name, Deptid) values ('3', 'E3', 1)").ok());
    QByteArray file;
    // Each line is one minute after the last, starting 2004-01-01 00:00, so all 20000 keys for
    // employee 3 are distinct.
    const QDateTime start(QDate(2004, 1, 1), QTime(0, 0));
    for (int i = 0; i < kLines; ++i)
        file += "3\t" + start.addSecs(60LL * i).toString("yyyy-MM-dd HH:mm:ss").toLatin1() + "\t1\tI\r\n";
    const QString path = tdb_.folder() + "/punches.txt";
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(file);
    out.close();

    QProcess child;
    // The child opens the same database through its connection string and imports the file written
    // above with batch 500.
    child.start(KELVORK_IMPORT_CHILD, {tdb_.connectionString(), path, QString::number(kBatch)});
    ASSERT_TRUE(child.waitForStarted());
    QElapsedTimer waited;
    waited.start();
    // Waits until at least three batches (1500 rows) are committed, for at most 60 s, or until the
    // child stops on its own. A child that already finished would prove nothing, hence the assert
    // below.
    while (storedCount() < 3 * kBatch && waited.elapsed() < 60000 && child.state() == QProcess::Running)
        QThread::msleep(5);
    ASSERT_EQ(child.state(), QProcess::Running) << "the import ended before the kill";
    ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
    ASSERT_TRUE(child.waitForFinished());

    const int kept = storedCount();
    EXPECT_GT(kept, 0);
    EXPECT_LT(kept, kLines);
    // A count that is a multiple of 500 shows each batch was committed whole or not at all.
    EXPECT_EQ(kept % kBatch, 0) << "a batch was stored in part";

    // The second import, with the default batch, reads every line. The kept lines come back
    // exactly as duplicates, and the rest are stored.
    const PunchImportResult r = import(file);
    ASSERT_TRUE(r.status.ok()) << r.status.message().toStdString();
    EXPECT_EQ(r.lines, kLines);
    EXPECT_EQ(r.imported, kLines - kept);
    EXPECT_EQ(static_cast<int>(refused_.size()), kept);
    for (const RefusedPunch& p : refused_)
        ASSERT_EQ(p.reason, PunchRefusal::Duplicate);
    EXPECT_EQ(storedCount(), kLines);
}

INSTANTIATE_TEST_SUITE_P(Engines, PunchImportTest, ::testing::ValuesIn(testdb::allEngines()),
                         testdb::engineName);

} // namespace
