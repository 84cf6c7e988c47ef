// The file operations killed at random moments while another program appends punches: afterwards
// the database opens, passes its integrity check, and holds every punch whose insert was committed
// (after an initialisation: every punch committed since it ended). A backup file that exists is a
// whole database.
#include "database.h"
#include "schema.h"
#include "test_database.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <set>

namespace kelvork::maintenance {
namespace {

constexpr int kRounds = 50;
const QDateTime kAppendStart(QDate(2030, 1, 1), QTime(0, 0));

// Adds `count` punches of 2004 and a shift assignment that a clear removes, in one transaction.
void addOldData(Database& db, int count)
{
    Transaction tx(db);
    const QDateTime start(QDate(2004, 1, 1), QTime(8, 0));
    for (int i = 0; i < count; ++i)
        db.exec(QStringLiteral("insert into Checkinout (Userid, Checktime, Checktype, Sensorid) values "
                               "(:Userid, :Checktime, 'I', '1')"),
                {{"Userid", QString::number(i % 500)}, {"Checktime", start.addSecs(67LL * i)}});
    db.exec(QStringLiteral("insert into OPLog (OPid, Optime, OPlog) values (1, '2004-01-01 08:00:00', 'old')"));
    ASSERT_TRUE(tx.commit().ok());
}

// The appender: its output is read as it comes; `committed` is the last count it printed.
class Appender {
public:
    explicit Appender(const QString& connection)
    {
        process_.start(QStringLiteral(KELVORK_KILL_RUNNER), {QStringLiteral("append"), connection});
        EXPECT_TRUE(process_.waitForStarted());
    }
    ~Appender()
    {
        process_.kill();
        process_.waitForFinished();
    }
    int committed()
    {
        process_.waitForReadyRead(0);
        while (process_.canReadLine()) {
            const QByteArray line = process_.readLine().trimmed();
            if (line.startsWith("committed "))
                committed_ = line.mid(10).toInt();
        }
        return committed_;
    }
    // Waits until the appender has committed at least `count` punches.
    bool reach(int count)
    {
        QElapsedTimer t;
        t.start();
        while (committed() < count && t.elapsed() < 20000)
            process_.waitForReadyRead(50);
        return committed_ >= count;
    }

private:
    QProcess process_;
    int committed_ = 0;
};

// The appender's punch numbers stored in the database.
std::set<int> storedAppends(Database& db)
{
    std::set<int> numbers;
    Query q = db.query(QStringLiteral("select Checktime from Checkinout where Userid='APP'"));
    while (q.next())
        numbers.insert(static_cast<int>(
            kAppendStart.secsTo(QDateTime::fromString(q.text("Checktime"), QStringLiteral("yyyy-MM-dd HH:mm:ss"))) /
            60));
    return numbers;
}

QString integrity(const QString& connection)
{
    Database db;
    if (DbStatus st = db.open(connection); !st.ok())
        return st.message();
    return db.scalar(QStringLiteral("PRAGMA integrity_check")).toString();
}

// Runs `args` in the runner and kills it after a random wait of up to `maxWaitMs`.
void runAndKill(const QStringList& args, int maxWaitMs)
{
    QProcess op;
    op.start(QStringLiteral(KELVORK_KILL_RUNNER), args);
    ASSERT_TRUE(op.waitForStarted());
    QThread::msleep(QRandomGenerator::global()->bounded(maxWaitMs + 1));
    op.kill(); // SIGKILL
    op.waitForFinished();
}

struct Operation {
    const char* name;
    bool restoresPristine;
};

class KillDuringOperation : public ::testing::TestWithParam<Operation> { };

TEST_P(KillDuringOperation, LosesNoCommittedPunchAndLeavesAWholeDatabase)
{
    const Operation op = GetParam();
    testdb::TestDatabase tdb(Engine::SQLite);
    ASSERT_TRUE(tdb.ok()) << tdb.error().toStdString();
    const QString connection = tdb.connectionString();
    const QString pristine = tdb.folder() + "/Rud2003.bak";
    ASSERT_TRUE(writePristineDatabase(pristine).ok());
    const QString backup = tdb.folder() + "/Backup.db";
    addOldData(tdb.db(), 20000);

    Appender appender(connection);
    ASSERT_TRUE(appender.reach(20)) << "the appender does not get going";

    // An uninterrupted run tells how long the operation takes; kills fall within 1.5 times that.
    QElapsedTimer clock;
    clock.start();
    QStringList args{QString::fromLatin1(op.name), connection};
    if (QByteArray(op.name) == "clear")
        args << QStringLiteral("2004-06-01");
    else if (QByteArray(op.name) == "backup")
        args << backup;
    else if (QByteArray(op.name) == "init")
        args << pristine;
    ASSERT_EQ(QProcess::execute(QStringLiteral(KELVORK_KILL_RUNNER), args), 0);
    const int maxWaitMs = std::max(5, static_cast<int>(clock.elapsed() * 3 / 2));

    QElapsedTimer budget;
    budget.start();
    int rounds = 0;
    for (; rounds < kRounds && budget.elapsed() < 60000; ++rounds) {
        if (op.restoresPristine || QByteArray(op.name) == "clear")
            addOldData(tdb.db(), 5000); // something to clear or to replace again
        runAndKill(args, maxWaitMs);
        ASSERT_EQ(integrity(connection), "ok") << "round " << rounds;
        if (QFile::exists(backup)) {
            ASSERT_EQ(integrity("Provider=SQLite;Data Source=" + backup), "ok") << "round " << rounds;
        }

        // Every punch the appender had committed by now is stored: all of them, or after an
        // initialisation those since it, a run without holes up to the last commit.
        const int committed = appender.committed();
        const std::set<int> stored = storedAppends(tdb.db());
        ASSERT_FALSE(stored.empty() && committed > 0 && !op.restoresPristine) << "round " << rounds;
        if (!stored.empty()) {
            EXPECT_GE(*stored.rbegin(), committed - 1) << "round " << rounds << ": committed punches lost";
            EXPECT_EQ(static_cast<int>(stored.size()), *stored.rbegin() - *stored.begin() + 1)
                << "round " << rounds << ": a gap among the stored punches";
            if (!op.restoresPristine) {
                EXPECT_EQ(*stored.begin(), 0) << "round " << rounds;
            }
        }
    }
    EXPECT_GE(rounds, 20) << "too few rounds within the time bound";
}

INSTANTIATE_TEST_SUITE_P(FileOperations, KillDuringOperation,
                         ::testing::Values(Operation{"clear", false}, Operation{"compact", false},
                                           Operation{"backup", false}, Operation{"init", true}),
                         [](const ::testing::TestParamInfo<Operation>& param) {
                             return std::string(param.param.name);
                         });

} // namespace
} // namespace kelvork::maintenance
