/*
 * Builds a throwaway program folder for tests: a temporary directory with an SQLite database
 * holding persons 1 to 40 in Userinfo, a Pendrix.dat naming that database, and a Termdesk.dat
 * listing a TCP terminal and a serial one on port 3. It then starts a pseudo-terminal endpoint for
 * the serial terminal and a reconnecting TCP endpoint for the network one. The environment
 * variables carrying the port and the device path are set before the TCP endpoint is created.
 * Helpers count stored punches, poll the event loop and build punches for March 2026.
 */
#include "simulated_site.h"

#include "free_tcp_port.h"
#include "terminal_link.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdlib>

namespace termdesk::testing {

SimulatedSite::SimulatedSite()
{
    EXPECT_TRUE(home.isValid());
    EXPECT_TRUE(db.open(connection()).ok());
    // Persons 1 to 40 are known, so a punch of anyone outside that range, such as 99, counts as an
    // unknown person.
    for (int id = 1; id <= 40; ++id)
        db.exec(QStringLiteral("insert into Userinfo (Userid, Name) values (:Userid, :Name)"),
                {{"Userid", QString::number(id)}, {"Name", QStringLiteral("P%1").arg(id)}});
    QFile pendrix(home.filePath(QStringLiteral("Pendrix.dat")));
    EXPECT_TRUE(pendrix.open(QIODevice::WriteOnly));
    pendrix.write(QStringLiteral("[SYSCONTROL]\nDBConnection=%1\n").arg(connection()).toUtf8());
    pendrix.close();
    writeTerminals({entry(TerminalKind::Tcp, kNetSno), entry(TerminalKind::Serial, kLineSno, 3)});

    // A free port is found first, because both the TCP endpoint and TERMLINK_TCP_PORT need it.
    port = freeTcpPort();
    line = std::make_unique<termsim::PtyEndpoint>(lineTerminal);
    ::setenv("TERMLINK_TCP_PORT", QByteArray::number(port).constData(), 1);
    ::setenv("TERMLINK_COM3", line->devicePath().c_str(), 1);
    termsim::SimOptions reconnecting;
    reconnecting.reconnect = true;
    net = std::make_unique<termsim::TcpEndpoint>(netTerminal, port, reconnecting);
}

SimulatedSite::~SimulatedSite()
{
    // The terminals are disconnected while both endpoints still exist; the endpoints are destroyed
    // after that.
    disconnectTerminals();
    net.reset();
    line.reset();
}

QString SimulatedSite::connection() const
{
    // The same string is written into Pendrix.dat, so the window and the tests' db use one file.
    return QStringLiteral("Provider=SQLite;Data Source=%1").arg(home.filePath(QStringLiteral("Rud2003.db")));
}

int SimulatedSite::stored(const QString& where)
{
    // `where` is pasted into the SQL unchanged; the default "1=1" counts every row of Checkinout.
    return db.scalar(QStringLiteral("select count(*) from Checkinout where ") + where).toInt();
}

void SimulatedSite::writeTerminals(const std::vector<TerminalEntry>& terminals)
{
    TermdeskConfig config;
    config.terminals = terminals;
    config.connectWaitSeconds = 5;
    QString error;
    EXPECT_TRUE(writeTermdeskConfig(configPath(folder()), config, &error)) << error.toStdString();
}

TerminalEntry SimulatedSite::entry(TerminalKind kind, std::uint32_t sno, int port)
{
    TerminalEntry e;
    e.kind = kind;
    e.sno = sno;
    e.port = port;
    e.sensorid = defaultSensorid(sno);
    e.checktypes = defaultChecktypes();
    return e;
}

bool waitFor(const std::function<bool()>& done, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

// Day, hour and minute are zero-padded to two digits: punch(3, 5, 8, 2, 1) gives person 3 at
// "2026-03-05 08:02:00" with value 1.
termsim::ClockingRecord punch(int person, int day, int hour, int minute, int value)
{
    return {person,
            QStringLiteral("2026-03-%1 %2:%3:00")
                .arg(day, 2, 10, QLatin1Char('0'))
                .arg(hour, 2, 10, QLatin1Char('0'))
                .arg(minute, 2, 10, QLatin1Char('0'))
                .toStdString(),
            value};
}

} // namespace termdesk::testing
