/*
 * Sends one request to a terminal and collects its reply, over a TCP connection or a serial port.
 * exchangeInto takes ExchangeLock, picks a socket filed for the serial number while the TCP server
 * runs, and otherwise the registered COM port; it then hands off to tcpExchange or serialExchange.
 * Both procedures clear `received` and the area first, so a failure leaves an empty reply.
 * exchange wraps exchangeInto for a ReplyArea.
 */
#include "protocol/exchange.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "protocol/log.h"
#include "transport/com_routes.h"
#include "transport/locks.h"
#include "transport/net_table.h"
#include "transport/serial_port.h"
#include "transport/socket_io.h"
#include "transport/tcp_server.h"

namespace termlink {
namespace {

// Atomic, so the timeouts can be set from any thread without a lock; each exchange reads the
// current value.
std::atomic<int> g_comRespTimeout{kDefaultComRespTimeoutMs};
std::atomic<int> g_netRespTimeout{kDefaultNetRespTimeoutMs};

}  // namespace

void setResponseTimeouts(int comMs, int netMs) {
  g_comRespTimeout = comMs;
  g_netRespTimeout = netMs;
}

int comResponseTimeout() { return g_comRespTimeout; }
int netResponseTimeout() { return g_netRespTimeout; }

// For example, a 400 ms timeout under a 2000 ms cap gives 400/20 = 20 polls; a timeout under 20 ms
// still gives 1.
int serialWaitCount(int timeoutMs, int comRespTimeoutMs) {
  return std::max(1, std::min(timeoutMs, comRespTimeoutMs) / kSerialPollMs);
}

// 20000 ms gives 4 waits of 5 s; anything below 5000 still gives one wait.
int netWaitCount(int netRespTimeoutMs) { return std::max(1, netRespTimeoutMs / kNetWaitMs); }

bool serialExchange(SerialPort& port, std::string_view request, char* area, std::size_t capacity,
                    std::size_t& received, int timeoutMs) {
  received = 0;
  area[0] = '\0';
  if (!request.empty()) {
    // Drops stale input so that leftover bytes are not taken for this reply.
    port.purgeInput();
    if (!port.write(request.data(), request.size())) return false;
    log::block("[COM]\tsend():{{{\r\n", request);
  }
  // Polls until at least 2 bytes are waiting; with timeoutMs 400 that is at most 20 sleeps of 20
  // ms.
  const int waits = std::max(1, timeoutMs / kSerialPollMs);
  for (int i = 0; i < waits; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(kSerialPollMs));
    if (port.bytesWaiting() >= 2) break;
  }
  if (port.bytesWaiting() < 2) {
    log::entry("[COM]\trecv() timeout!\r\n");
  } else {
    received = port.read(area, capacity);
  }
  // Needs an area of capacity + 1 bytes, since the NUL goes after the last byte read.
  area[received] = '\0';
  if (received == 0)
    log::entry("[COM]\trecv() abort!\r\n");
  else
    log::block("[COM]\trecv():{{{\r\n", std::string_view(area, received));
  // Silence still counts as success, with received 0.
  return true;
}

bool tcpExchange(int socket, std::string_view request, char* area, std::size_t capacity,
                 std::size_t& received) {
  received = 0;
  area[0] = '\0';
  if (!request.empty()) {
    // A socket that accepts nothing for one TCP wait has failed.
    if (!sendAll(socket, request, kNetWaitMs)) {
      log::entry("[NET]\tsend() abort!\r\n");
      dropConnection(socket);
      return false;
    }
    log::block("[NET]\tsend():{{{\r\n", request);
  }
  const int waits = netWaitCount(netResponseTimeout());
  bool readable = false;
  // A timed-out wait is retried; only a failed wait ends the loop early, and it drops the socket.
  for (int i = 0; i < waits && !readable; ++i) {
    const SocketWait wait = waitReadable(socket, kNetWaitMs);
    if (wait == SocketWait::failed) {
      dropConnection(socket);
      return false;
    }
    readable = wait == SocketWait::readable;
  }
  if (!readable) {
    log::entry("[NET]\trecv() timeout!\r\n");
    return true;
  }
  if (capacity == 0) return true;  // a caller that only waits for the start of a reply
  const Receipt got = receiveNow(socket, area, capacity);
  if (got.kind != Receipt::bytes) {
    log::entry(got.kind == Receipt::closed ? "[NET]\trecv() close friendly!\r\n"
                                           : "[NET]\trecv() abort!\r\n");
    dropConnection(socket);
    return false;
  }
  received = got.size;
  area[received] = '\0';
  log::block("[NET]\trecv():{{{\r\n", std::string_view(area, received));
  return true;
}

Route routeOf(std::int32_t sno) {
  std::lock_guard lock(exchangeLock());
  // TCP takes precedence over a serial route for the same serial number.
  if (netServerRunning() && findSocket(sno) >= 0) return Route::tcp;
  return findSerialRoute(sno) != nullptr ? Route::serial : Route::none;
}

bool exchangeInto(std::int32_t sno, std::string_view request, char* area, std::size_t capacity,
                  std::size_t& received, int timeoutMs) {
  received = 0;
  area[0] = '\0';
  std::lock_guard lock(exchangeLock());
  if (netServerRunning()) {
    if (const int socket = findSocket(sno); socket >= 0)
      return tcpExchange(socket, request, area, capacity, received);
  }
  SerialPort* port = findSerialRoute(sno);
  if (port == nullptr) return false;
  // The serial wait is the shorter of the command's timeout and ComRespTimeout.
  return serialExchange(*port, request, area, capacity, received,
                        std::min(comResponseTimeout(), timeoutMs));
}

bool exchange(std::int32_t sno, std::string_view request, ReplyArea& reply, int timeoutMs) {
  std::size_t received = 0;
  const bool ok = exchangeInto(sno, request, reply.data(), reply.capacity(), received, timeoutMs);
  // setSize also writes the terminating NUL.
  reply.setSize(received);
  return ok;
}

}  // namespace termlink
