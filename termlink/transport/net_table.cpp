/*
 * Keeps two lists under NetTableLock: filed (serial number, socket) entries in connection order,
 * and idle sockets whose serial number was already filed. Lookups scan the list in order. The
 * listing functions return copies, so callers use the results without holding the lock.
 * closeAllConnections takes ExchangeLock first, keeping the lock order, and closes the sockets of
 * both lists before clearing them.
 */
#include "transport/net_table.h"

#include <unistd.h>

#include "transport/locks.h"

namespace termlink {
namespace {

struct NetState {
  std::vector<NetEntry> table;
  std::vector<int> idle;
};

NetState& net() {
  static NetState& s = *new NetState;  // lives until the process ends, like the locks
  return s;
}

}  // namespace

bool fileConnection(std::int32_t sno, int socket) {
  std::lock_guard lock(netTableLock());
  for (const auto& entry : net().table)
    if (entry.sno == sno) return false;
  net().table.push_back({sno, socket});
  return true;
}

int findSocket(std::int32_t sno) {
  std::lock_guard lock(netTableLock());
  for (const auto& entry : net().table)
    if (entry.sno == sno) return entry.socket;
  return -1;
}

void removeSocket(int socket) {
  std::lock_guard lock(netTableLock());
  auto& table = net().table;
  for (auto it = table.begin(); it != table.end(); ++it) {
    if (it->socket == socket) {
      table.erase(it);
      return;
    }
  }
}

void dropConnection(int socket) {
  removeSocket(socket);  // before closing: the number may be reused at once
  ::close(socket);
}

std::vector<std::int32_t> connectedSerialNumbers() {
  std::lock_guard lock(netTableLock());
  std::vector<std::int32_t> out;
  out.reserve(net().table.size());
  for (const auto& entry : net().table) out.push_back(entry.sno);
  return out;
}

std::vector<NetEntry> netEntries() {
  std::lock_guard lock(netTableLock());
  // Returns a copy of the table, so the caller can iterate it without the lock.
  return net().table;
}

void keepIdleConnection(int socket) {
  std::lock_guard lock(netTableLock());
  net().idle.push_back(socket);
}

void closeAllConnections() {
  std::lock_guard exchange(exchangeLock());
  std::lock_guard lock(netTableLock());
  for (const auto& entry : net().table) ::close(entry.socket);
  for (int socket : net().idle) ::close(socket);
  net().table.clear();
  net().idle.clear();
}

}  // namespace termlink
