// termdesk --collect dialling a terminal behind the simulator's modem on a pseudo-terminal: a
// line that answers is collected, cleared and hung up; a busy line is reported and nothing is
// stored or cleared.
#include "database.h"
#include "terminal_simulator.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace termdesk {
namespace {

constexpr std::uint32_t kSno = 555001;

// Each modem answer gets a fresh home with its own database and a dial-up Terminal1 on COM4 whose
// Phone is 0571,88001234. The simulated modem sits on a pseudo-terminal.
TEST(DialupCollect, AnsweredLineIsCollectedAndHungUpBusyLineIsReported)
{
    struct Case {
        const char* modemAnswer;
        const char* line; // expected in the log line
        int stored;
        // The records the simulator should still hold after the run.
        std::size_t leftOnTerminal;
    };
    // CONNECT 9600: the 3 records are stored and cleared. BUSY: dialling fails, nothing is stored
    // and all 3 records stay on the terminal.
    const Case cases[] = {
        {"CONNECT 9600", "terminal 555001 (dialup): 3 downloaded, 3 new, 0 duplicates", 3, 0},
        {"BUSY", "terminal 555001 (dialup): not reached: dialling 0571,88001234 failed", 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.modemAnswer);
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        const QString connection =
            QStringLiteral("Provider=SQLite;Data Source=%1").arg(home.filePath(QStringLiteral("Rud2003.db")));
        kelvork::Database db;
        ASSERT_TRUE(db.open(connection).ok());
        QFile pendrix(home.filePath(QStringLiteral("Pendrix.dat")));
        ASSERT_TRUE(pendrix.open(QIODevice::WriteOnly));
        pendrix.write(QStringLiteral("[SYSCONTROL]\nDBConnection=%1\n").arg(connection).toUtf8());
        pendrix.close();
        QFile config(home.filePath(QStringLiteral("Termdesk.dat")));
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        config.write(QStringLiteral("[Terminals]\nCount=1\n[Terminal1]\nKind=dialup\nSno=%1\nPort=4\n"
                                    "Phone=0571,88001234\n")
                         .arg(kSno)
                         .toUtf8());
        config.close();

        auto terminal = std::make_shared<termsim::TerminalState>(kSno);
        terminal->setRecords(
            {{1, "2026-03-02 08:01:00", 0}, {1, "2026-03-02 17:30:00", 1}, {2, "2026-03-02 08:15:00", 0}});
        termsim::SimOptions modem;
        modem.modem = true;
        modem.modemAnswer = c.modemAnswer;
        termsim::PtyEndpoint line(terminal, modem);

        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // COM4 is the Port in the configuration. The library reaches the pseudo-terminal through
        // TERMLINK_COM4.
        env.insert(QStringLiteral("TERMLINK_COM4"), QString::fromStdString(line.devicePath()));
        env.remove(QStringLiteral("KELVORK_HOME"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(TERMDESK_PROGRAM),
                {QStringLiteral("--collect"), QStringLiteral("--home"), home.path()});
        ASSERT_TRUE(p.waitForFinished(90000));
        // Even the busy case exits 0: a terminal that was not reached is reported in its log line,
        // not in the exit status.
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        EXPECT_TRUE(out.contains(QString::fromLatin1(c.line))) << out.toStdString();

        EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from Checkinout")).toInt(), c.stored);
        EXPECT_EQ(terminal->recordCount(), c.leftOnTerminal);
        const auto requests = line.requests();
        // The first request on the line is the dial command carrying the configured Phone,
        // followed by a carriage return.
        EXPECT_EQ(requests.front(), "ATD0571,88001234\r");
        // Dialled once and hung up afterwards, whether the line answered or not.
        EXPECT_EQ(std::count(requests.begin(), requests.end(), "+++"), 1);
        EXPECT_EQ(requests.back(), "ATD\r");
    }
}

} // namespace
} // namespace termdesk
