// The exports that make terminals reachable and let them go again.
#include "termlink.h"
#include "api/caller_blocks.h"
#include "protocol/com_daemon.h"
#include "protocol/modem.h"
#include "protocol/realtime.h"
#include "protocol/tcp_identification.h"
#include "transport/com_routes.h"
#include "transport/net_table.h"
#include "transport/tcp_server.h"

using namespace termlink;

extern "C" {

int32_t CKT_RegisterSno(int32_t Sno, int32_t port) {
  // A port outside kFirstComPort..kLastComPort returns before anything is registered.
  if (port < kFirstComPort || port > kLastComPort) return CKT_BAD_PORT;
  registerSerialNumber(Sno, port);
  // The registration is kept whether or not a route is then found; the result only says which.
  return findSerialRoute(Sno) != nullptr ? CKT_OK : CKT_FAILED;
}

void CKT_UnregisterSno(int32_t Sno) { unregisterSerialNumber(Sno); }

int32_t CKT_ReportConnections(int32_t** list) {
  const auto numbers = connectedSerialNumbers();
  // A null list asks only for the count, without allocating.
  if (list == nullptr) return static_cast<int32_t>(numbers.size());
  *list = static_cast<int32_t*>(
      copyToCallerBlock(numbers.data(), numbers.size() * sizeof(int32_t)));
  if (*list == nullptr) return 0;  // no connections, or no memory for their list
  return static_cast<int32_t>(numbers.size());
}

int32_t CKT_NetDaemon(void) {
  // Accepted sockets go to identifyConnection, which files them under their reported serial
  // number; each receive pass feeds collectNetRealtime.
  return startNetServer({.accepted = &identifyConnection, .receivePass = &collectNetRealtime});
}

int32_t CKT_ComDaemon(void) { return startComDaemon(); }

void CKT_Disconnect(void) {
  // The collectors stop before the ports and connections they read are closed.
  stopNetServer();
  stopComDaemon();
  closeAllPorts();
  closeAllConnections();
}

int32_t CKT_ConnectModem(int32_t Sno, const char* phone) { return connectModem(Sno, phone); }

int32_t CKT_DisconnectModem(int32_t Sno) { return disconnectModem(Sno); }

}  // extern "C"
