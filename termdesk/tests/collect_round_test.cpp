// termdesk --collect as a child process against simulated terminals: one over TCP on loopback,
// one on a pseudo-terminal, collected in the same round into a SQLite database.
#include "database.h"
#include "free_tcp_port.h"
#include "terminal_simulator.h"

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace termdesk {
namespace {

using namespace std::chrono_literals;

// Both serials are named in the Termdesk.dat that SetUp writes. 777001 gets the default Sensorid
// "77001", its last five digits.
constexpr std::uint32_t kNetSno = 777001;
constexpr std::uint32_t kLineSno = 123456;

// Makes two punches per person per day on 2026-03-dd: 08:mm with Value 0 and 17:mm with Value 1,
// where mm is person % 60. For example, punches(1, 20, 3) gives 3 * 20 * 2 = 120 records.
std::vector<termsim::ClockingRecord> punches(int firstPerson, int persons, int days)
{
    std::vector<termsim::ClockingRecord> out;
    for (int d = 1; d <= days; ++d)
        for (int p = firstPerson; p < firstPerson + persons; ++p) {
            out.push_back({p,
                           QStringLiteral("2026-03-%1 08:%2:00")
                               .arg(d, 2, 10, QLatin1Char('0'))
                               .arg(p % 60, 2, 10, QLatin1Char('0'))
                               .toStdString(),
                           0});
            out.push_back({p,
                           QStringLiteral("2026-03-%1 17:%2:00")
                               .arg(d, 2, 10, QLatin1Char('0'))
                               .arg(p % 60, 2, 10, QLatin1Char('0'))
                               .toStdString(),
                           1});
        }
    return out;
}

// Each test gets a temporary home holding a SQLite database with Userinfo persons 1..40 and a
// Pendrix.dat pointing at that database. It also holds a Termdesk.dat naming a TCP terminal and a
// serial one on COM3 with Sensorid Hall. The simulated terminals run in this process, and termdesk
// runs as a child.
class CollectRound : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        dbPath = home.filePath(QStringLiteral("Rud2003.db"));
        ASSERT_TRUE(db.open(connection()).ok());
        for (int id = 1; id <= 40; ++id)
            ASSERT_TRUE(db.exec(QStringLiteral("insert into Userinfo (Userid, Name) values (:Userid, :Name)"),
                                {{"Userid", QString::number(id)}, {"Name", QStringLiteral("P%1").arg(id)}})
                            .ok());
        QFile pendrix(home.filePath(QStringLiteral("Pendrix.dat")));
        ASSERT_TRUE(pendrix.open(QIODevice::WriteOnly));
        pendrix.write(QStringLiteral("[SYSCONTROL]\nDBConnection=%1\n").arg(connection()).toUtf8());
        pendrix.close();
        QFile termdesk(home.filePath(QStringLiteral("Termdesk.dat")));
        ASSERT_TRUE(termdesk.open(QIODevice::WriteOnly));
        termdesk.write(QStringLiteral("[Terminals]\nCount=2\n[Terminal1]\nKind=tcp\nSno=%1\n"
                                      "[Terminal2]\nKind=serial\nSno=%2\nPort=3\nSensorid=Hall\n")
                           .arg(kNetSno)
                           .arg(kLineSno)
                           .toUtf8());
        termdesk.close();

        // The terminal on the line keeps time with the PC; the network one is years behind.
        const QDateTime now = QDateTime::currentDateTime();
        lineTerminal->setClock({now.date().year(), now.date().month(), now.date().day(), now.time().hour(),
                                now.time().minute(), now.time().second()},
                               true);
        // The child's server is placed on this port through TERMLINK_TCP_PORT in environment(),
        // and the simulated network terminal connects there.
        port = termdesk::testing::freeTcpPort();
        termsim::SimOptions reconnecting;
        reconnecting.reconnect = true; // every round is a new process with a new server
        net = std::make_unique<termsim::TcpEndpoint>(netTerminal, port, reconnecting);
        // The device path of this pseudo-terminal is handed to the child as COM3, the Port of
        // Terminal2.
        line = std::make_unique<termsim::PtyEndpoint>(lineTerminal);
    }

    QString connection() const { return QStringLiteral("Provider=SQLite;Data Source=%1").arg(dbPath); }

    // KELVORK_HOME is removed, so a value in the test's own environment cannot take part in
    // choosing the program folder. Only --home does.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TERMLINK_TCP_PORT"), QString::number(port));
        env.insert(QStringLiteral("TERMLINK_COM3"), QString::fromStdString(line->devicePath()));
        env.remove(QStringLiteral("KELVORK_HOME"));
        return env;
    }

    void start(QProcess& p)
    {
        p.setProcessEnvironment(environment());
        p.start(QStringLiteral(TERMDESK_PROGRAM),
                {QStringLiteral("--collect"), QStringLiteral("--home"), home.path()});
        ASSERT_TRUE(p.waitForStarted());
    }

    // One round; its standard output.
    QString round()
    {
        QProcess p;
        start(p);
        EXPECT_TRUE(p.waitForFinished(90000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    // The condition is pasted into the SQL as it stands. The default "1=1" counts every row.
    int stored(const QString& where = QStringLiteral("1=1"))
    {
        return db.scalar(QStringLiteral("select count(*) from Checkinout where ") + where).toInt();
    }

    // Counts exact matches among the requests the simulator recorded, such as "(777001,kqdata)"
    // once for each download begun.
    static int countOf(const std::vector<std::string>& requests, const std::string& text)
    {
        return static_cast<int>(std::count(requests.begin(), requests.end(), text));
    }

    QTemporaryDir home;
    QString dbPath;
    kelvork::Database db;
    std::uint16_t port = 0;
    std::shared_ptr<termsim::TerminalState> netTerminal = std::make_shared<termsim::TerminalState>(kNetSno);
    std::shared_ptr<termsim::TerminalState> lineTerminal = std::make_shared<termsim::TerminalState>(kLineSno);
    std::unique_ptr<termsim::TcpEndpoint> net;
    std::unique_ptr<termsim::PtyEndpoint> line;
};

TEST_F(CollectRound, TwoTerminalsStoredOnceThenNothingNew)
{
    auto netRecords = punches(1, 20, 3);                  // 120 punches
    netRecords.push_back({99, "2026-03-01 09:00:00", 0}); // nobody in Userinfo
    netRecords.push_back({7, "2026-03-01 12:00:00", 8});  // a value without a mapping
    netRecords.push_back({7, "2026-13-01 12:00:00", 0});  // an impossible time
    netTerminal->setRecords(netRecords);
    lineTerminal->setRecords(punches(21, 20, 2)); // 80 punches

    // Network terminal: 120 + 3 = 123 downloaded. The 2026-13-01 record is set aside, leaving 122,
    // which include person 99 and Value 8 stored as the digit '8'. Line terminal: 80. The database
    // then holds 122 + 80 = 202 rows.
    const QString first = round();
    const QStringList lines = first.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << first.toStdString();
    EXPECT_TRUE(
        lines[0].contains(QStringLiteral("terminal 777001 (tcp): 123 downloaded, 122 new, 0 duplicates, "
                                         "1 unknown persons (99), 1 malformed records set aside, "
                                         "unmapped values stored as digits (8)")))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("CLOCK OFF BY MORE THAN A MINUTE")));
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(", cleared")));
    EXPECT_TRUE(
        lines[1].contains(QStringLiteral("terminal 123456 (serial): 80 downloaded, 80 new, 0 duplicates, "
                                         "0 unknown persons, clock ")))
        << lines[1].toStdString();
    // The line terminal's clock was set to now, so the pattern allows an offset of 0 to 9 seconds
    // either way.
    EXPECT_TRUE(lines[1].contains(QRegularExpression(QStringLiteral("clock [+-]00:00:0\\d, cleared$"))))
        << lines[1].toStdString();

    EXPECT_EQ(stored(), 202);
    // "77001" is the default Sensorid derived from Sno 777001. "Hall" is the Sensorid configured
    // for Terminal2.
    EXPECT_EQ(stored(QStringLiteral("Sensorid='77001'")), 122);
    EXPECT_EQ(stored(QStringLiteral("Sensorid='Hall'")), 80);
    EXPECT_EQ(stored(QStringLiteral("Userid='99'")), 1);
    EXPECT_EQ(stored(QStringLiteral("Userid='7' and Checktype='8'")), 1);
    EXPECT_EQ(stored(QStringLiteral("Userid='1' and Checktype='I'")), 3);
    EXPECT_EQ(stored(QStringLiteral("Userid='1' and Checktype='O'")), 3);
    EXPECT_EQ(netTerminal->recordCount(), 0u);
    EXPECT_EQ(lineTerminal->recordCount(), 0u);
    // The record set aside leaves a Termdesk.rejected file in the program folder.
    EXPECT_TRUE(QFile::exists(home.filePath(QStringLiteral("Termdesk.rejected"))));

    // The terminals hand their records back: nothing new, all of them duplicates.
    netTerminal->recallRecords(static_cast<int>(netRecords.size()));
    lineTerminal->recallRecords(80);
    const QString second = round();
    EXPECT_TRUE(second.contains(QStringLiteral("123 downloaded, 0 new, 122 duplicates")))
        << second.toStdString();
    EXPECT_TRUE(second.contains(QStringLiteral("80 downloaded, 0 new, 80 duplicates")))
        << second.toStdString();
    // Recalled records are recognised as duplicates of stored rows, so the total stays 202.
    EXPECT_EQ(stored(), 202);
}

// A kill at a moment of the collection, named by how many downloads of the network terminal had
// begun: during the first (nothing committed), during the check before clearing (committed, not
// cleared). Nothing is lost, nothing uncommitted is cleared, and the next round completes it.
TEST_F(CollectRound, KillDuringCollectionLosesNothing)
{
    // 2000 punches in 2048-byte pieces with 30 ms pauses make each download long enough that the
    // 300 ms sleep after it begins ends inside it.
    for (const int downloadsBegun : {1, 2}) {
        SCOPED_TRACE(downloadsBegun);
        // Emptied on each pass, so afterKill counts only this pass's commit.
        db.exec(QStringLiteral("delete from Checkinout"));
        const auto records = punches(1, 40, 25); // 2000 punches
        netTerminal->setRecords(records);
        // The line terminal is empty, so only the network terminal's traffic matters.
        lineTerminal->setRecords({});
        termsim::SimOptions slow;
        slow.reconnect = true;
        slow.pieceBytes = 2048;
        slow.splitPauseMs = 30; // about a second and a half per download
        net->setOptions(slow);
        // Clears requests from the previous pass, which would otherwise count toward
        // downloadsBegun.
        net->clearRequests();

        QProcess p;
        start(p);
        const std::string download = "(" + std::to_string(kNetSno) + ",kqdata)";
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        // Polls every 5 ms, for at most 60 s, until the wanted number of downloads has begun.
        while (countOf(net->requests(), download) < downloadsBegun &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(5ms);
        ASSERT_EQ(countOf(net->requests(), download), downloadsBegun);
        std::this_thread::sleep_for(300ms);
        p.kill();
        ASSERT_TRUE(p.waitForFinished(10000));

        // No clear request ever reached the terminal, and the terminal still holds every record.
        EXPECT_EQ(countOf(net->requests(), "(" + std::to_string(kNetSno) + ",kqclr)"), 0);
        EXPECT_EQ(netTerminal->recordCount(), records.size());
        const int afterKill = stored();
        // The commit is whole or absent: 0 or 2000 rows, never a part.
        EXPECT_TRUE(afterKill == 0 || afterKill == static_cast<int>(records.size())) << afterKill;
        if (downloadsBegun == 2) {
            EXPECT_EQ(afterKill, static_cast<int>(records.size()));
        }

        termsim::SimOptions quick;
        quick.reconnect = true;
        net->setOptions(quick);
        // With quick options, the next round downloads all 2000 again, and new = 2000 - afterKill.
        // For example, 0 new when the kill came after the commit.
        const QString next = round();
        EXPECT_TRUE(next.contains(QStringLiteral("2000 downloaded, %1 new").arg(2000 - afterKill)))
            << next.toStdString();
        EXPECT_EQ(stored(), static_cast<int>(records.size()));
        EXPECT_EQ(netTerminal->recordCount(), 0u);
    }
}

// A punch taken while the round runs (after the download was read, before the clear) is not
// cleared away unstored.
TEST_F(CollectRound, PunchTakenDuringTheRoundIsKept)
{
    // 10 persons on 1 day: 20 records.
    netTerminal->setRecords(punches(1, 10, 1));
    termsim::SimOptions options;
    options.reconnect = true;
    int downloads = 0;
    // Called for each reply. On the first kqdata request it adds a punch after the reply was
    // built, so the first download returns 20 records. The added punch appears only in the later
    // check download, before the clear.
    options.rewriteReply = [this, &downloads](std::string_view request, std::string reply) {
        if (request.find(",kqdata)") != std::string_view::npos && ++downloads == 1)
            netTerminal->addRecord({3, "2026-03-01 12:30:00", 0});
        return reply;
    };
    net->setOptions(options);
    const QString out = round();
    // The 20 first records plus the added punch make 21 stored, and the clear empties the terminal
    // only after all 21 were stored.
    EXPECT_TRUE(out.contains(QStringLiteral("20 downloaded, 21 new"))) << out.toStdString();
    EXPECT_EQ(stored(), 21);
    EXPECT_EQ(stored(QStringLiteral("Userid='3' and Checktime='2026-03-01 12:30:00'")), 1);
    EXPECT_EQ(netTerminal->recordCount(), 0u);
}

// The database refuses a punch: the download is rolled back whole, the terminal keeps every record,
// and the run reports a database failure.
TEST_F(CollectRound, RefusedDownloadIsNeitherStoredNorCleared)
{
    // Aborts every insert for person 13, who appears in punches(1, 20, 1), so the download's
    // transaction fails as a whole.
    ASSERT_TRUE(
        db.exec(QStringLiteral("create trigger refuse_13 before insert on Checkinout when new.Userid = '13' "
                               "begin select raise(abort, 'refused for the test'); end"))
            .ok());
    netTerminal->setRecords(punches(1, 20, 1));
    QProcess p;
    start(p);
    ASSERT_TRUE(p.waitForFinished(90000));
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    // A database failure gives exit code 1. The terminal keeps all 40 records and none are stored.
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_TRUE(out.contains(QStringLiteral("terminal 777001 (tcp): 40 downloaded, NOT STORED")))
        << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("refused for the test"))) << out.toStdString();
    EXPECT_EQ(stored(), 0);
    EXPECT_EQ(netTerminal->recordCount(), 40u);
}

// With --every the collector runs rounds until SIGTERM, which ends it cleanly.
TEST_F(CollectRound, EveryRunsUntilTerminated)
{
    // 5 persons on 1 day: 10 punches.
    netTerminal->setRecords(punches(1, 5, 1));
    QProcess p;
    p.setProcessEnvironment(environment());
    p.start(QStringLiteral(TERMDESK_PROGRAM),
            {QStringLiteral("--collect"), QStringLiteral("--every"), QStringLiteral("1"),
             QStringLiteral("--home"), home.path()});
    ASSERT_TRUE(p.waitForStarted());
    QString out;
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    // Reads output until two lines have arrived, one for each configured terminal.
    while (out.count(u'\n') < 2 && std::chrono::steady_clock::now() < deadline) {
        p.waitForReadyRead(200);
        out += QString::fromUtf8(p.readAllStandardOutput());
    }
    ASSERT_EQ(out.count(u'\n'), 2) << out.toStdString(); // one line per terminal of the first round
    // terminate sends SIGTERM. NormalExit with code 0 shows the program handled the signal instead
    // of being ended by it.
    p.terminate();
    ASSERT_TRUE(p.waitForFinished(5000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0);
    // The first round's 10 punches are stored once. A later round in that time finds the terminal
    // already cleared.
    EXPECT_EQ(stored(), 10);
}

TEST_F(CollectRound, ExitStatusesForArgumentsConfigurationAndDatabase)
{
    // status is the expected exit code, 2 for argument errors and 1 for a configuration or
    // database failure. says is text expected on standard error.
    struct Case {
        QStringList arguments;
        QByteArray termdeskDat; // empty: the fixture's
        QByteArray pendrixDat;  // empty: the fixture's
        int status;
        const char* says;
    };
    const QString homeArg = home.path();
    // "--every 5" without --collect is still sent to the collecting path by main, which names
    // --collect in its error. Kind=modem fails the configuration, and a database in a missing
    // folder fails opening.
    const Case cases[] = {
        {{"--collect", "--every", "0"}, {}, {}, 2, "--every"},
        {{"--collect", "--every", "ten"}, {}, {}, 2, "--every"},
        {{"--collect", "--now"}, {}, {}, 2, "--now"},
        {{"--every", "5"}, {}, {}, 2, "--collect"},
        {{"--collect", "--home", homeArg},
         "[Terminals]\nCount=1\n[Terminal1]\nKind=modem\nSno=1\n",
         {},
         1,
         "Kind"},
        {{"--collect", "--home", homeArg},
         {},
         "[SYSCONTROL]\nDBConnection=Provider=SQLite;Data Source=" +
             home.filePath("missing/folder/x.db").toUtf8() + "\n",
         1,
         "database"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const QString termdeskPath = home.filePath(QStringLiteral("Termdesk.dat"));
        const QString pendrixPath = home.filePath(QStringLiteral("Pendrix.dat"));
        // A case may overwrite the fixture's files, so copies are kept and renamed back afterward,
        // and each case starts from the fixture's configuration.
        QFile::copy(termdeskPath, termdeskPath + ".keep");
        QFile::copy(pendrixPath, pendrixPath + ".keep");
        auto overwrite = [](const QString& path, const QByteArray& text) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(text);
        };
        if (!c.termdeskDat.isEmpty())
            overwrite(termdeskPath, c.termdeskDat);
        if (!c.pendrixDat.isEmpty())
            overwrite(pendrixPath, c.pendrixDat);
        QProcess p;
        p.setProcessEnvironment(environment());
        p.start(QStringLiteral(TERMDESK_PROGRAM), c.arguments);
        ASSERT_TRUE(p.waitForFinished(60000));
        const QString err = QString::fromUtf8(p.readAllStandardError());
        EXPECT_EQ(p.exitCode(), c.status) << err.toStdString();
        EXPECT_TRUE(err.contains(QLatin1String(c.says))) << err.toStdString();
        QFile::remove(termdeskPath);
        QFile::remove(pendrixPath);
        QFile::rename(termdeskPath + ".keep", termdeskPath);
        QFile::rename(pendrixPath + ".keep", pendrixPath);
    }
    // No case reaches storing, so the database stays empty.
    EXPECT_EQ(stored(), 0);
}

} // namespace
} // namespace termdesk
