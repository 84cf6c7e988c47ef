/*
 * Collects punches the terminals push. start switches realtime mode on at each reachable terminal
 * that is not dial-up and remembers those in switchedOn_ for stop. takeAndStore drains the
 * library's queue, converts each record with its terminal's settings and stores every pending
 * punch in one storePunches call. A record from a serial number missing from the configuration is
 * converted with unconfigured_'s default checktypes and that number's default sensor id. pending_
 * is the only state carried between calls, and it is emptied only after a successful store.
 */
#include "realtime_collector.h"

#include "punch_store.h"
#include "record_conversion.h"
#include "terminal_link.h"
#include "termlink.h"

namespace termdesk {

RealtimeCollector::RealtimeCollector(std::vector<TerminalEntry> terminals)
    : terminals_(std::move(terminals))
{
    // unconfigured_ holds only the default checktypes; takeAndStore sets sno and sensorid on a
    // copy of it for each record.
    unconfigured_.checktypes = defaultChecktypes();
}

QStringList RealtimeCollector::start()
{
    QStringList problems;
    bool anySerial = false;
    for (const TerminalEntry& t : terminals_) {
        if (t.kind == TerminalKind::Dialup)
            continue;
        QString error;
        if (!reachTerminal(t, &error)) {
            problems << QStringLiteral("%1: %2").arg(t.sno).arg(error);
            continue;
        }
        // A punch the terminal sends between the command and its reply spoils the reply; the
        // command is safe to repeat.
        bool on = false;
        // A terminal gets up to three tries. One that never answers CKT_OK is reported and not
        // remembered, so stop leaves it alone.
        for (int attempt = 0; attempt < 3 && !on; ++attempt)
            on = CKT_SetRealtimeMode(static_cast<std::int32_t>(t.sno), 1) == CKT_OK;
        if (!on) {
            problems << QStringLiteral("%1: realtime mode refused").arg(t.sno);
            continue;
        }
        switchedOn_.push_back(t);
        anySerial = anySerial || t.kind == TerminalKind::Serial;
    }
    // The library starts its serial collection once per process; a later call says so and the
    // first collection goes on.
    if (anySerial)
        CKT_ComDaemon();
    return problems;
}

void RealtimeCollector::stop()
{
    // Each terminal gets up to three tries to switch off. Failures are not reported, and the list
    // is emptied regardless, so a second stop does nothing.
    for (const TerminalEntry& t : switchedOn_)
        for (int attempt = 0; attempt < 3; ++attempt)
            if (CKT_SetRealtimeMode(static_cast<std::int32_t>(t.sno), 0) == CKT_OK)
                break;
    switchedOn_.clear();
}

// Returns the first configured entry with this serial number. Otherwise it returns the shared
// unconfigured_ entry with known false; the caller copies it before changing it.
const TerminalEntry& RealtimeCollector::terminalFor(std::uint32_t sno, bool* known) const
{
    for (const TerminalEntry& t : terminals_)
        if (t.sno == sno) {
            *known = true;
            return t;
        }
    *known = false;
    return unconfigured_;
}

RealtimeResult RealtimeCollector::takeAndStore(kelvork::Database& db)
{
    RealtimeResult r;
    ClockingRecord* records = nullptr;
    // The library hands over its queued records, and they are freed right after the loop, so each
    // record is taken once.
    const std::int32_t count = CKT_ReadRealtimeClocking(&records);
    r.received = count;
    for (std::int32_t i = 0; i < count; ++i) {
        const ClockingRecord& record = records[i];
        bool known = false;
        TerminalEntry terminal = terminalFor(static_cast<std::uint32_t>(record.Sno), &known);
        if (!known) {
            terminal.sno = static_cast<std::uint32_t>(record.Sno);
            terminal.sensorid = defaultSensorid(terminal.sno);
            r.unknownTerminals.insert(terminal.sno);
        }
        const ConvertedRecord c = convertRecord(record, terminal);
        if (c.punch)
            pending_.push_back(*c.punch);
        else
            r.malformed << QStringLiteral("%1: %2").arg(c.problem, describeRecord(record));
    }
    CKT_FreeMemory(records);
    // All pending punches, including those left by earlier failed calls, go into one transaction.
    // A failure keeps all of them for the next call; nothing of the failed call was stored, so
    // nothing is stored twice.
    if (!pending_.empty()) {
        const StoreResult stored = storePunches(db, pending_);
        r.status = stored.status;
        if (stored.status.ok()) {
            r.stored = stored.stored;
            r.duplicates = stored.duplicates;
            r.unknownPersons = stored.unknownPersons;
            pending_.clear();
        }
    }
    r.pending = static_cast<int>(pending_.size());
    return r;
}

} // namespace termdesk
