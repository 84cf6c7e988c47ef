#pragma once
// What Termdesk asks of the terminal library (termlink.h), in its own terms: reaching a configured
// terminal, its clock, its stored records and clearing them. The library keeps one process-wide
// state and serialises the traffic; a program calls these from one worker thread at a time.

#include "terminal_config.h"
#include "termlink.h"

#include <QDateTime>
#include <QString>

#include <chrono>
#include <functional>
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

// What a download in the background reports and asks while it runs.
struct DownloadWatch {
    std::function<void(int received, int total)> progress; // total is 0 until the terminal announced it
    std::function<bool()> cancelled;
};

// The same download in the library's background form, for a window that shows its progress. The
// library cannot stop a download it started, so a cancelled one is read to its end and dropped:
// nullopt, with `wasCancelled` set. nullopt alone when the download failed.
std::optional<std::vector<ClockingRecord>>
downloadRecordsWatched(const TerminalEntry& terminal, const DownloadWatch& watch, bool* wasCancelled);

bool clearRecords(const TerminalEntry& terminal);

// Ends every connection and the server (at program end).
void disconnectTerminals();

} // namespace termdesk
