// Who a new TCP connection is: the terminal is asked for its identity, and the connection is
// filed in NetTable under the serial number it reports.
#pragma once

namespace termlink {

// Runs on the TCP server's accept thread for each new non-blocking connection, which it takes
// over. Up to 4 attempts, 250 ms apart, send "(0,sysinfo)"; a reply of more than 2 bytes starting
// with "(" names the serial number in the digits after it. The connection is then filed, or kept
// idle when that serial number is already filed; without an answer, with serial number 0, or
// while the server is being stopped it is closed.
void identifyConnection(int socket);

}  // namespace termlink
