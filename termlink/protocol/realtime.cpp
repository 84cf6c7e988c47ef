/*
 * Gathers clocking records that terminals send unprompted, from open serial ports and from the
 * network connections, into one process-wide queue that takeRealtimeRecords and
 * handOutRealtimeRecords empty. Every access to the queue happens with the exchange lock held, and
 * collectNetRealtime takes the net table lock only after it. Each buffer read is cut at its first
 * NUL and split into lines by readRealtimeLine.
 */
#include "protocol/realtime.h"

#include <cstring>
#include <mutex>

#include "protocol/text_scan.h"
#include "transport/com_routes.h"
#include "transport/locks.h"
#include "transport/net_table.h"
#include "transport/serial_port.h"
#include "transport/socket_io.h"

namespace termlink {
namespace {

constexpr std::size_t kSerialFirstRead = 200;
constexpr std::size_t kSerialMostRead = 500;
constexpr std::size_t kNetRead = 500;

// RealtimeQueue, guarded by ExchangeLock.
std::vector<ClockingRecord>& queue() {
  // Allocated and never freed, so it stays usable until the process ends.
  static std::vector<ClockingRecord>& q = *new std::vector<ClockingRecord>;
  return q;
}

// Reads one realtime line at the start of `text`; returns how far to advance (at least 1).
std::size_t readRealtimeLine(std::string_view text, std::vector<ClockingRecord>& out) {
  ClockingRecord record{};
  int consumed = -1;
  const int fields = scanText(text, "(%d,kq,%d,%19[^,],%d)\r\n%n", &record.Sno, &record.PersonID,
                              record.Time, &record.Value, &consumed);
  // A record is kept once all four fields are read, even when the text after them differs; Sno
  // comes from the line itself.
  if (fields == 4) out.push_back(record);
  if (consumed > 0) return static_cast<std::size_t>(consumed);
  const std::size_t lf = text.find('\n');
  // A line that does not match is skipped through its line feed, or to the end when none follows;
  // either way at least one byte goes, so the loops calling this always advance.
  return lf == std::string_view::npos ? text.size() : lf + 1;
}

}  // namespace

void parseRealtimeText(std::string_view text, std::vector<ClockingRecord>& out) {
  while (!text.empty()) text.remove_prefix(readRealtimeLine(text, out));
}

void collectSerialRealtime() {
  std::lock_guard lock(exchangeLock());
  forEachOpenPort([](SerialPort& port) {
    if (port.bytesWaiting() == 0) return;
    char buffer[kSerialMostRead + 1];
    std::size_t n = port.read(buffer, kSerialFirstRead);
    // The first read takes up to 200 bytes; when it does not end a line, a second read fills the
    // buffer up to 500, leaving one spare byte.
    if (n > 0 && buffer[n - 1] != '\n') n += port.read(buffer + n, kSerialMostRead - n);
    parseRealtimeText(std::string_view(buffer, ::strnlen(buffer, n)), queue());
  });
}

void collectNetRealtime() {
  std::lock_guard exchange(exchangeLock());
  std::lock_guard table(netTableLock());
  for (const NetEntry& entry : netEntries()) {
    char buffer[kNetRead + 1];
    const Receipt got = receiveNow(entry.socket, buffer, kNetRead);
    if (got.kind == Receipt::failed) {
      dropConnection(entry.socket);
      return;
    }
    // Nothing yet, or a closed peer that the next command will notice.
    if (got.kind != Receipt::bytes) continue;
    std::string_view text(buffer, ::strnlen(buffer, got.size));
    while (!text.empty()) {
      // Leftovers of the form "x)" before a line are skipped two bytes at a time.
      while (text.size() > 1 && text[1] == ')') text.remove_prefix(2);
      if (text.empty()) break;
      text.remove_prefix(readRealtimeLine(text, queue()));
    }
  }
}

std::vector<ClockingRecord> takeRealtimeRecords() {
  std::lock_guard lock(exchangeLock());
  std::vector<ClockingRecord> out;
  out.swap(queue());
  return out;
}

ClockingRecord* handOutRealtimeRecords(const BlockAllocator& blocks, std::size_t& count) {
  std::lock_guard lock(exchangeLock());
  count = 0;
  if (queue().empty()) return nullptr;
  auto* out =
      static_cast<ClockingRecord*>(blocks.resize(nullptr, queue().size() * sizeof(ClockingRecord)));
  // On allocation failure the queue keeps its records for a later call and count stays 0.
  if (out == nullptr) return nullptr;
  std::memcpy(out, queue().data(), queue().size() * sizeof(ClockingRecord));
  count = queue().size();
  queue().clear();
  return out;
}

}  // namespace termlink
