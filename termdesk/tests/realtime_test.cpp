// Punches taken in realtime mode from a TCP terminal and a serial one: stored as they arrive,
// a punch already stored counted as a duplicate (also when a later download finds it again), and
// nothing lost while the database refuses them.
#include "collector.h"
#include "realtime_collector.h"
#include "simulated_site.h"
#include "terminal_link.h"

#include <QThread>

#include <atomic>

#include <gtest/gtest.h>

namespace termdesk {
namespace {

using namespace testing;

// Takes and stores until `records` arrived in all (or 20 s passed); the sum of the calls.
RealtimeResult takeUntil(RealtimeCollector& c, kelvork::Database& db, int records)
{
    RealtimeResult sum;
    for (int i = 0; i < 400 && sum.received < records; ++i) {
        const RealtimeResult r = c.takeAndStore(db);
        sum.received += r.received;
        sum.stored += r.stored;
        sum.duplicates += r.duplicates;
        sum.unknownPersons += r.unknownPersons;
        sum.malformed += r.malformed;
        sum.status = r.status;
        sum.pending = r.pending;
        QThread::msleep(50);
    }
    return sum;
}

class Realtime : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(startTcpServer(&error)) << error.toStdString();
        config = *readTermdeskConfig(configPath(site.folder()), &error);
        waitForTcpTerminals(config.terminals, std::chrono::seconds(10));
    }
    SimulatedSite site;
    TermdeskConfig config;
};

TEST_F(Realtime, PunchesAreStoredOnceAsTheyArrive)
{
    // A punch that comes between the serial terminal's first command and its reply spoils that
    // reply: realtime mode is asked for again.
    termsim::SimOptions punchInReply;
    // The endpoint copies its options, so the flag lives outside the function.
    auto first = std::make_shared<std::atomic<bool>>(true);
    punchInReply.rewriteReply = [first](std::string_view request, std::string reply) {
        if (request.find("setreal,1") != std::string_view::npos && first->exchange(false)) {
            return reply + "(123456,kq,2,2026-03-04 08:00:00,0)\r\n";
        }
        return reply;
    };
    site.line->setOptions(punchInReply);
    RealtimeCollector collector(config.terminals);
    EXPECT_EQ(collector.start(), QStringList());
    EXPECT_EQ(site.netTerminal->realtimeMode(), 1);
    EXPECT_EQ(site.lineTerminal->realtimeMode(), 1);

    site.net->punch(punch(1, 5, 8, 0));
    site.line->punch(std::vector {punch(2, 5, 8, 1), punch(3, 5, 8, 2, 1)});
    RealtimeResult r = takeUntil(collector, site.db, 3);
    EXPECT_EQ(r.received, 3);
    EXPECT_EQ(r.stored, 3);
    EXPECT_EQ(site.stored(QStringLiteral("Userid='1' and Sensorid='77001' and Checktype='I'")), 1);
    EXPECT_EQ(site.stored(QStringLiteral("Userid='3' and Sensorid='23456' and Checktype='O'")), 1);

    // A line sent twice, and a person Userinfo does not know.
    site.net->sendRaw("(777001,kq,1,2026-03-05 08:00:00,0)\r\n");
    site.net->punch(punch(99, 5, 9, 0));
    r = takeUntil(collector, site.db, 2);
    EXPECT_EQ(r.stored, 1);
    EXPECT_EQ(r.duplicates, 1);
    EXPECT_EQ(r.unknownPersons, QStringList {QStringLiteral("99")});
    EXPECT_EQ(site.stored(), 4);

    // The terminals kept their punches: a download finds them all stored already.
    collector.stop();
    EXPECT_EQ(site.netTerminal->realtimeMode(), 0);
    const TerminalSummary net = collectTerminal(site.db, config.terminals[0], site.home.filePath("rejected"));
    const TerminalSummary line =
        collectTerminal(site.db, config.terminals[1], site.home.filePath("rejected"));
    EXPECT_EQ(net.downloaded, 2);
    EXPECT_EQ(net.duplicates + line.duplicates, 4);
    EXPECT_EQ(net.stored + line.stored, 0);
    EXPECT_EQ(site.stored(), 4);
}

TEST_F(Realtime, PunchesWaitWhileTheDatabaseRefusesThem)
{
    RealtimeCollector collector(config.terminals);
    ASSERT_EQ(collector.start(), QStringList());
    site.net->punch(std::vector {punch(4, 6, 8, 0), punch(5, 6, 8, 0)});
    kelvork::Database closed; // never opened: every statement fails
    RealtimeResult r = takeUntil(collector, closed, 2);
    EXPECT_FALSE(r.status.ok());
    EXPECT_EQ(r.pending, 2);
    EXPECT_EQ(site.stored(), 0);

    r = collector.takeAndStore(site.db);
    EXPECT_TRUE(r.status.ok());
    EXPECT_EQ(r.stored, 2);
    EXPECT_EQ(r.pending, 0);
    EXPECT_EQ(site.stored(), 2);
    collector.stop();
}

} // namespace
} // namespace termdesk
