// The TCP server: a listening socket, the accept thread that hands each new connection on, and
// the receive thread that runs a pass over the filed connections. What is said over them is the
// caller's: the server only accepts, and runs the handlers it is given.
#pragma once

namespace termlink {

struct NetServerHandlers {
  // Takes over a new connection, already non-blocking; runs on the accept thread, so the next
  // connection waits in the backlog until it returns.
  void (*accepted)(int socket);
  // One pass of the receive thread, repeated every 30 ms while the server runs.
  void (*receivePass)();
};

inline constexpr int kDefaultTcpPort = 5010;

// The port the server listens on: $TERMLINK_TCP_PORT, else 5010.
int tcpServerPort();

// Starts listening on every local address and starts both threads (CKT_NetDaemon): 1 started,
// 0 failed (nothing is left running), -1 already running. Connections left from an earlier run
// are closed.
int startNetServer(const NetServerHandlers& handlers);

// Shuts the listening socket down; the accept thread then closes it, marks the server stopped
// and ends, and the receive thread ends after its pass. Returns at once.
void stopNetServer();

// True from a successful start until the accept thread has ended.
bool netServerRunning();

// True once stopNetServer was called on the running server: a connection being taken over is
// then not kept.
bool netServerStopping();

// Stops the server and waits for both threads (library unload).
void joinNetServer();

}  // namespace termlink
