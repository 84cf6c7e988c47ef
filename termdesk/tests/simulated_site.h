#pragma once
// A program folder with a database and Termdesk.dat, and two simulated terminals to go with it:
// 777001 over TCP (connecting to this process's server) and 123456 on a pseudo-terminal (COM3).
// The library reads its port and COM device from the environment, so one site per process.

#include "database.h"
#include "terminal_config.h"
#include "terminal_simulator.h"

#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace termdesk::testing {

inline constexpr std::uint32_t kNetSno = 777001;
inline constexpr std::uint32_t kLineSno = 123456;

class SimulatedSite {
public:
    SimulatedSite(); // persons 1..40 in Userinfo; both terminals in Termdesk.dat
    ~SimulatedSite();

    QString folder() const { return home.path() + u'/'; }
    QString connection() const;
    int stored(const QString& where = QStringLiteral("1=1"));
    // Replaces Termdesk.dat with these terminals.
    void writeTerminals(const std::vector<TerminalEntry>& terminals);
    static TerminalEntry entry(TerminalKind kind, std::uint32_t sno, int port = 0);

    QTemporaryDir home;
    kelvork::Database db;
    std::uint16_t port = 0;
    std::shared_ptr<termsim::TerminalState> netTerminal = std::make_shared<termsim::TerminalState>(kNetSno);
    std::shared_ptr<termsim::TerminalState> lineTerminal = std::make_shared<termsim::TerminalState>(kLineSno);
    std::unique_ptr<termsim::TcpEndpoint> net;
    std::unique_ptr<termsim::PtyEndpoint> line;
};

// Processes events until `done` holds; false after `ms` milliseconds.
bool waitFor(const std::function<bool()>& done, int ms = 30000);

// A punch of person `person` on March `day` 2026 at `hh:mm`.
termsim::ClockingRecord punch(int person, int day, int hour, int minute, int value = 0);

} // namespace termdesk::testing
