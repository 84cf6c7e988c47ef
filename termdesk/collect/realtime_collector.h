#pragma once
// Taking punches in realtime mode: the terminals send each punch as it happens, the library
// queues them, and every call of takeAndStore appends what arrived to Checkinout like a download
// (a punch already stored is counted as a duplicate, never stored twice).
//
// The terminals keep their punches as well, so a later download finds them again as duplicates.
// Punches the database refused stay pending in memory and are stored with the next call.

#include "database.h"
#include "punch.h"
#include "terminal_config.h"

#include <QSet>
#include <QStringList>

#include <vector>

namespace termdesk {

struct RealtimeResult {
    int received = 0; // records taken from the library's queue by this call
    int stored = 0;
    int duplicates = 0;
    QStringList unknownPersons;
    QStringList malformed;                // records not stored, described with the reason
    QSet<std::uint32_t> unknownTerminals; // serial numbers not configured (stored with the defaults)
    kelvork::DbStatus status;             // failure: the punches stay pending
    int pending = 0;                      // punches waiting for the database after this call
};

class RealtimeCollector {
public:
    explicit RealtimeCollector(std::vector<TerminalEntry> terminals);

    // Switches realtime mode on at every configured serial and connected TCP terminal, and starts
    // the library's collection from the serial lines. One line per terminal that could not be
    // switched (dial-up terminals keep no line open and are collected by downloads).
    QStringList start();
    // Switches realtime mode off again at the terminals start() switched on.
    void stop();

    RealtimeResult takeAndStore(kelvork::Database& db);

private:
    const TerminalEntry& terminalFor(std::uint32_t sno, bool* known) const;

    std::vector<TerminalEntry> terminals_;
    std::vector<TerminalEntry> switchedOn_;
    std::vector<Punch> pending_;
    TerminalEntry unconfigured_;
};

} // namespace termdesk
