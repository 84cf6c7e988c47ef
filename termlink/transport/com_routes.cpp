/*
 * Keeps the table of serial numbers and COM ports, and the open port objects, in one state that
 * lives as long as the process. ComTableLock guards both. Registration only edits the table.
 * findSerialRoute looks a number up and opens that port's slot on first use, so a failed open
 * leaves the slot empty for the next lookup to try again. closeAllPorts takes ExchangeLock before
 * ComTableLock, keeping the lock order, then empties slots and table together.
 */
#include "transport/com_routes.h"

#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "transport/locks.h"
#include "transport/serial_port.h"

namespace termlink {
namespace {

struct ComState {
  std::vector<std::pair<std::int32_t, int>> table;                 // ComTable, in filing order
  // Sized kLastComPort + 1 so a port number indexes its own slot directly; for example port 9 is
  // slots[9].
  std::array<std::unique_ptr<SerialPort>, kLastComPort + 1> slots;  // slot 0 is never used
};

ComState& com() {
  static ComState& s = *new ComState;  // lives until the process ends, like the locks
  return s;
}

}  // namespace

// The linear scan keeps one entry per serial number: a repeat registration changes the port in
// place and keeps the entry's position.
void registerSerialNumber(std::int32_t sno, int port) {
  std::lock_guard lock(comTableLock());
  for (auto& entry : com().table) {
    if (entry.first == sno) {
      entry.second = port;
      return;
    }
  }
  com().table.emplace_back(sno, port);
}

void unregisterSerialNumber(std::int32_t sno) {
  std::lock_guard lock(comTableLock());
  auto& table = com().table;
  for (auto it = table.begin(); it != table.end(); ++it) {
    if (it->first == sno) {
      table.erase(it);
      return;
    }
  }
}

int registeredPort(std::int32_t sno) {
  std::lock_guard lock(comTableLock());
  for (const auto& entry : com().table)
    if (entry.first == sno) return entry.second;
  return 0;
}

SerialPort* findSerialRoute(std::int32_t sno) {
  std::lock_guard lock(comTableLock());
  // registeredPort takes ComTableLock again on this thread; the lock is recursive, so the nested
  // take succeeds.
  const int port = registeredPort(sno);
  // Rejects 0 (not registered) and any port outside 1..9 before the slot array is indexed.
  if (port < kFirstComPort || port > kLastComPort) return nullptr;
  auto& slot = com().slots[static_cast<std::size_t>(port)];
  if (!slot) slot = SerialPort::open(comDeviceName(port));
  return slot.get();
}

void forEachOpenPort(const std::function<void(SerialPort&)>& visit) {
  std::lock_guard lock(comTableLock());
  for (int port = kFirstComPort; port <= kLastComPort; ++port)
    if (auto& slot = com().slots[static_cast<std::size_t>(port)]) visit(*slot);
}

void closeAllPorts() {
  std::lock_guard exchange(exchangeLock());
  std::lock_guard lock(comTableLock());
  for (auto& slot : com().slots) slot.reset();
  com().table.clear();
}

}  // namespace termlink
