#pragma once
// What Termdesk asks of the terminal library (termlink.h), in its own terms: reaching a configured
// terminal, its clock, its stored records and clearing them. The library keeps one process-wide
// state; these functions are called from one thread.

#include "terminal_config.h"
#include "termlink.h"

#include <QDateTime>
#include <QString>

#include <chrono>
#include <optional>
#include <vector>

namespace termdesk {

// Starts the library's TCP server once (later calls do nothing). False with `error` when the port
// cannot be had.
bool startTcpServer(QString* error);

// Waits until every TCP terminal of `terminals` has connected, or `timeout` passed.
void waitForTcpTerminals(const std::vector<TerminalEntry>& terminals, std::chrono::milliseconds timeout);

// Makes the terminal reachable: registers a serial terminal on its port, dials a dial-up one,
// checks that a TCP one is connected. False with `error` otherwise.
bool reachTerminal(const TerminalEntry& terminal, QString* error);
// Hangs up a dial-up terminal's line; nothing for the others.
void releaseTerminal(const TerminalEntry& terminal);

// The terminal's clock, or nullopt when it cannot be read or is not a valid date-time.
std::optional<QDateTime> terminalClock(const TerminalEntry& terminal);

// Every record the terminal stores, or nullopt when the download failed.
std::optional<std::vector<ClockingRecord>> downloadRecords(const TerminalEntry& terminal);

bool clearRecords(const TerminalEntry& terminal);

// Ends every connection and the server (at program end).
void disconnectTerminals();

} // namespace termdesk
