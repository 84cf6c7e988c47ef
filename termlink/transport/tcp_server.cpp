/*
 * Runs the listening socket and its two threads from one state that lives as long as the process.
 * startNetServer works under the state mutex: it joins threads left from an earlier run, binds and
 * listens, closes leftover connections, then starts the receive thread and the accept thread,
 * undoing its steps if a thread cannot start. stopNetServer only shuts the listener down. The
 * accept thread's failing accept then ends its loop; the thread stops the receive loop, closes the
 * listener and resets it to -1 under the mutex. A listener of -1 is what netServerRunning reports
 * as stopped.
 */
#include "transport/tcp_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <system_error>
#include <thread>

#include "transport/net_table.h"

namespace termlink {
namespace {

constexpr int kReceivePassPauseMs = 30;

struct ServerState {
  std::mutex mutex;                // guards starting, shutting down and closing the listener
  // Atomic because netServerRunning reads it without taking the mutex.
  std::atomic<int> listener{-1};   // the listening socket, -1 while the server is not running
  std::atomic<bool> receiveRun{false};
  std::atomic<bool> stopping{false};
  NetServerHandlers handlers{};    // set before the threads start, read only by them
  std::thread acceptThread;
  std::thread receiveThread;
};

ServerState& server() {
  static ServerState& s = *new ServerState;  // lives until the process ends, like the locks
  return s;
}

void acceptLoop(int listener) {
  for (;;) {
    const int socket = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (socket < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      // Any other error, including the one that follows shutdown, ends the loop.
      break;
    }
    ::fcntl(socket, F_SETFL, ::fcntl(socket, F_GETFL) | O_NONBLOCK);
    server().handlers.accepted(socket);
  }
  ServerState& s = server();
  // Cleared before the listener is closed, so the receive thread ends after its current pass.
  s.receiveRun = false;
  // The mutex keeps this close from overlapping startNetServer or stopNetServer while they use the
  // listener value.
  std::lock_guard lock(s.mutex);
  ::close(listener);
  s.listener = -1;
}

void receiveLoop() {
  while (server().receiveRun) {
    server().handlers.receivePass();
    std::this_thread::sleep_for(std::chrono::milliseconds(kReceivePassPauseMs));
  }
}

// Waits for the threads of an earlier run; both have ended or are ending.
void joinThreads(std::thread& acceptThread, std::thread& receiveThread) {
  if (acceptThread.joinable()) acceptThread.join();
  if (receiveThread.joinable()) receiveThread.join();
}

}  // namespace

int tcpServerPort() {
  if (const char* text = std::getenv("TERMLINK_TCP_PORT"); text != nullptr && *text != '\0') {
    char* end = nullptr;
    const long port = std::strtol(text, &end, 10);
    // For example, "5020" is used, while "50x" or "70000" falls back to 5010.
    if (*end == '\0' && port > 0 && port < 65536) return static_cast<int>(port);
  }
  return kDefaultTcpPort;
}

int startNetServer(const NetServerHandlers& handlers) {
  ServerState& s = server();
  std::lock_guard lock(s.mutex);
  // A non-negative listener means the server runs, or its accept thread has not yet finished
  // closing it.
  if (s.listener >= 0) return -1;
  // Once the listener is -1, the accept thread of an earlier run has finished its clean-up and
  // receiveRun is false, so these joins wait at most for a last receive pass.
  joinThreads(s.acceptThread, s.receiveThread);

  const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener < 0) return 0;
  const int yes = 1;
  ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_ANY);
  address.sin_port = htons(static_cast<std::uint16_t>(tcpServerPort()));
  if (::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener, SOMAXCONN) != 0) {
    ::close(listener);
    return 0;
  }
  // Reached only after bind and listen succeed, so a failed start leaves earlier connections open.
  closeAllConnections();

  s.handlers = handlers;
  s.stopping = false;
  s.receiveRun = true;
  // Every field is set before either thread starts, so the threads find handlers and flags already
  // in place.
  s.listener = listener;
  try {
    s.receiveThread = std::thread(receiveLoop);
  } catch (const std::system_error&) {
    s.receiveRun = false;
    s.listener = -1;
    ::close(listener);
    return 0;
  }
  try {
    // If the accept thread cannot start, the receive thread that is already running is stopped and
    // joined, so nothing is left running.
    s.acceptThread = std::thread(acceptLoop, listener);
  } catch (const std::system_error&) {
    s.receiveRun = false;
    s.receiveThread.join();
    s.listener = -1;
    ::close(listener);
    return 0;
  }
  return 1;
}

void stopNetServer() {
  ServerState& s = server();
  std::lock_guard lock(s.mutex);
  if (s.listener >= 0) {
    s.stopping = true;
    ::shutdown(s.listener, SHUT_RDWR);  // wakes the accept thread, which closes it
  }
}

bool netServerRunning() { return server().listener >= 0; }

bool netServerStopping() { return server().stopping; }

void joinNetServer() {
  stopNetServer();
  ServerState& s = server();
  // The threads are moved out under the mutex and joined outside it, because the accept thread
  // takes that same mutex to finish and could not end while it is held here.
  std::thread acceptThread, receiveThread;
  {
    std::lock_guard lock(s.mutex);
    acceptThread = std::move(s.acceptThread);
    receiveThread = std::move(s.receiveThread);
  }
  joinThreads(acceptThread, receiveThread);
}

}  // namespace termlink
