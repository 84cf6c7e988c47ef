/*
 * Runs one background thread that calls collectSerialRealtime every 10 ms while the shared run
 * flag stays set. startComDaemon creates it under the mutex, returning 1, -1 if already created,
 * or 0 if no thread could be made; stopComDaemon only clears the flag, and joinComDaemon clears it
 * and waits for the thread.
 */
#include "protocol/com_daemon.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <system_error>
#include <thread>

#include "protocol/realtime.h"

namespace termlink {
namespace {

constexpr int kPassPauseMs = 10;

struct DaemonState {
  std::mutex mutex;
  std::thread thread;
  bool created = false;
  std::atomic<bool> run{false};
};

DaemonState& daemon() {
  static DaemonState& s = *new DaemonState;  // lives until the process ends, like the locks
  return s;
}

void loop() {
  while (daemon().run) {
    collectSerialRealtime();
    std::this_thread::sleep_for(std::chrono::milliseconds(kPassPauseMs));
  }
}

}  // namespace

int startComDaemon() {
  DaemonState& d = daemon();
  std::lock_guard lock(d.mutex);
  // created is never cleared, so a start after a join still returns -1.
  if (d.created) return -1;
  d.run = true;
  try {
    d.thread = std::thread(loop);
  } catch (const std::system_error&) {
    d.run = false;
    return 0;
  }
  d.created = true;
  return 1;
}

void stopComDaemon() { daemon().run = false; }

void joinComDaemon() {
  DaemonState& d = daemon();
  d.run = false;
  std::thread thread;
  {
    std::lock_guard lock(d.mutex);
    thread = std::move(d.thread);
  }
  if (thread.joinable()) thread.join();
}

}  // namespace termlink
