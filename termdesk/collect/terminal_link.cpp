/*
 * Wraps the terminal library's calls for one terminal at a time. reachTerminal makes a terminal
 * usable according to its kind, the clock, download and clear calls then address it by serial
 * number, and releaseTerminal hangs up a dial-up line. TCP terminals connect to a server that
 * startTcpServer starts once; g_serverStarted records that until disconnectTerminals. Every buffer
 * the library returns is copied into a vector and freed with CKT_FreeMemory.
 */
#include "terminal_link.h"

#include <QByteArray>

#include <algorithm>
#include <thread>

namespace termdesk {

namespace {

bool g_serverStarted = false;

std::int32_t snoArg(const TerminalEntry& t) { return static_cast<std::int32_t>(t.sno); }

// Copies the library's list of connected serial numbers; a null list gives an empty vector.
std::vector<std::int32_t> connectedSnos()
{
    std::int32_t* list = nullptr;
    const std::int32_t n = CKT_ReportConnections(&list);
    std::vector<std::int32_t> out;
    if (list != nullptr)
        out.assign(list, list + n);
    CKT_FreeMemory(list);
    return out;
}

bool isConnected(const std::vector<std::int32_t>& connected, const TerminalEntry& t)
{
    return std::find(connected.begin(), connected.end(), snoArg(t)) != connected.end();
}

} // namespace

// After one success, later calls return true without calling CKT_NetDaemon again. The port in the
// message comes from TERMLINK_TCP_PORT, or is 5010 when that variable is unset.
bool startTcpServer(QString* error)
{
    if (g_serverStarted)
        return true;
    const std::int32_t r = CKT_NetDaemon();
    if (r == CKT_FAILED) {
        if (error)
            *error = QStringLiteral("the TCP server for network terminals could not start (port %1 in use?)")
                         .arg(qEnvironmentVariable("TERMLINK_TCP_PORT", QStringLiteral("5010")));
        return false;
    }
    g_serverStarted = true;
    return true;
}

// Polls the connection list every 50 ms until every TCP entry is connected or the timeout has
// passed. Entries of other kinds count as done, so a list without TCP terminals returns after the
// first check.
void waitForTcpTerminals(const std::vector<TerminalEntry>& terminals, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const auto connected = connectedSnos();
        const bool all = std::all_of(terminals.begin(), terminals.end(), [&](const TerminalEntry& t) {
            return t.kind != TerminalKind::Tcp || isConnected(connected, t);
        });
        if (all || std::chrono::steady_clock::now() >= deadline)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

bool reachTerminal(const TerminalEntry& terminal, QString* error)
{
    switch (terminal.kind) {
    case TerminalKind::Tcp:
        // A TCP terminal counts as reached only if it has already connected to the server; nothing
        // is opened here.
        if (isConnected(connectedSnos(), terminal))
            return true;
        *error = QStringLiteral("not connected");
        return false;
    case TerminalKind::Serial:
    case TerminalKind::Dialup:
        // Serial and dial-up terminals register their serial number with a COM port, and a dial-up
        // terminal then dials its phone number over that port.
        if (CKT_RegisterSno(snoArg(terminal), terminal.port) != CKT_OK) {
            *error = QStringLiteral("COM%1 cannot be opened").arg(terminal.port);
            return false;
        }
        if (terminal.kind == TerminalKind::Dialup &&
            CKT_ConnectModem(snoArg(terminal), terminal.phone.toLatin1().constData()) != CKT_OK) {
            *error = QStringLiteral("dialling %1 failed").arg(terminal.phone);
            return false;
        }
        return true;
    }
    return false;
}

void releaseTerminal(const TerminalEntry& terminal)
{
    if (terminal.kind == TerminalKind::Dialup)
        CKT_DisconnectModem(snoArg(terminal));
}

std::optional<QDateTime> terminalClock(const TerminalEntry& terminal)
{
    DeviceClock clock {};
    if (CKT_GetDeviceClock(snoArg(terminal), &clock) != CKT_OK)
        return std::nullopt;
    // A clock with out-of-range fields gives an invalid date or time and is reported as unreadable
    // instead of as a drift.
    const QDateTime at(QDate(clock.Year, clock.Month, clock.Day),
                       QTime(clock.Hour, clock.Minute, clock.Second));
    if (!at.isValid())
        return std::nullopt;
    return at;
}

std::optional<std::vector<ClockingRecord>> downloadRecords(const TerminalEntry& terminal)
{
    std::int32_t count = 0;
    ClockingRecord* records = nullptr;
    // The buffer is freed even when the call fails.
    if (CKT_GetClockingRecord(snoArg(terminal), &count, &records) != CKT_OK) {
        CKT_FreeMemory(records);
        return std::nullopt;
    }
    std::vector<ClockingRecord> out;
    if (records != nullptr)
        out.assign(records, records + count);
    CKT_FreeMemory(records);
    return out;
}

std::optional<std::vector<ClockingRecord>>
downloadRecordsWatched(const TerminalEntry& terminal, const DownloadWatch& watch, bool* wasCancelled)
{
    *wasCancelled = false;
    CKT_DownloadHandle handle = nullptr;
    if (CKT_GetClockingRecordEx(snoArg(terminal), &handle) != CKT_OK)
        return std::nullopt;
    std::vector<ClockingRecord> out;
    for (;;) {
        std::int32_t total = 0;
        std::int32_t count = 0;
        ClockingRecord* records = nullptr;
        const std::int32_t r = CKT_GetClockingRecordProgress(handle, &total, &count, &records);
        // After a cancel, chunks are still fetched and freed until the library ends the download,
        // but they are no longer kept or reported.
        if (records != nullptr && !*wasCancelled)
            out.insert(out.end(), records, records + count);
        CKT_FreeMemory(records);
        if (r == CKT_FAILED)
            return std::nullopt; // the handle is gone
        if (!*wasCancelled && watch.progress)
            watch.progress(static_cast<int>(out.size()), total);
        // CKT_OK ends the download. Any other result except CKT_FAILED means it is still running,
        // and the loop waits 20 ms before asking again.
        if (r == CKT_OK)
            break;
        if (!*wasCancelled && watch.cancelled && watch.cancelled())
            *wasCancelled = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (*wasCancelled)
        return std::nullopt;
    return out;
}

bool clearRecords(const TerminalEntry& terminal)
{
    return CKT_ClearClockingRecord(snoArg(terminal)) == CKT_OK;
}

// Resetting g_serverStarted makes a later startTcpServer start the server again.
void disconnectTerminals()
{
    CKT_Disconnect();
    g_serverStarted = false;
}

} // namespace termdesk
