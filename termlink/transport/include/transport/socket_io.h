// Bytes over the terminals' connected TCP sockets, which are non-blocking. A send never raises
// SIGPIPE; an interrupted call is repeated.
#pragma once

#include <cstddef>
#include <string_view>

namespace termlink {

// Sends every byte; false when the socket fails, or accepts nothing for `stallMs`.
bool sendAll(int socket, std::string_view data, int stallMs);

enum class SocketWait { readable, quiet, failed };
// Waits up to `ms` for something to receive. A closed peer or a reset connection counts as
// readable: its receive then tells. Failed when the wait itself fails or the socket is invalid.
SocketWait waitReadable(int socket, int ms);

// What one receive found: `size` bytes, nothing waiting yet, a peer that closed the connection,
// or an error.
struct Receipt {
  enum Kind { bytes, nothing, closed, failed } kind;
  std::size_t size;
};
// Receives what is waiting, up to `capacity` bytes, without waiting for more.
Receipt receiveNow(int socket, char* buffer, std::size_t capacity);

}  // namespace termlink
