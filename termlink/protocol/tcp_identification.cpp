#include "protocol/tcp_identification.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <thread>

#include "protocol/exchange.h"
#include "transport/net_table.h"
#include "transport/tcp_server.h"

namespace termlink {
namespace {

constexpr int kIdentifyAttempts = 4;
constexpr int kIdentifyPauseMs = 250;
constexpr std::size_t kIdentifyCapacity = 200;

// The serial number that starts right after the "(" of an identification reply; 0 when no digit
// follows.
std::int32_t reportedSerialNumber(const char* reply, std::size_t size) {
  std::uint32_t number = 0;
  for (std::size_t i = 1; i < size && reply[i] >= '0' && reply[i] <= '9'; ++i)
    number = number * 10u + static_cast<std::uint32_t>(reply[i] - '0');
  return static_cast<std::int32_t>(number);
}

}  // namespace

void identifyConnection(int socket) {
  char reply[kIdentifyCapacity + 1];
  std::size_t received = 0;
  bool answered = false;
  for (int attempt = 0; attempt < kIdentifyAttempts && !answered; ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(kIdentifyPauseMs));
    if (netServerStopping()) break;
    if (!tcpExchange(socket, "(0,sysinfo)", reply, kIdentifyCapacity, received))
      return;  // the exchange has closed the socket
    answered = received > 2 && reply[0] == '(';
  }
  const std::int32_t sno = answered ? reportedSerialNumber(reply, received) : 0;
  if (sno == 0 || netServerStopping()) {  // a server being stopped files nothing more
    dropConnection(socket);
    return;
  }
  if (!fileConnection(sno, socket)) keepIdleConnection(socket);
}

}  // namespace termlink
