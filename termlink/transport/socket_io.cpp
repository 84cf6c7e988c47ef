/*
 * Wraps send, poll and recv for non-blocking sockets, repeating any call a signal interrupts.
 * sendAll loops until every byte is sent and waits for room only when the socket's buffer is full.
 * waitReadable and receiveNow keep waiting apart from receiving: a caller waits first, then takes
 * what has arrived without blocking.
 */
#include "transport/socket_io.h"

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>

namespace termlink {

bool sendAll(int socket, std::string_view data, int stallMs) {
  while (!data.empty()) {
    // MSG_NOSIGNAL turns a send on a closed connection into an error return instead of SIGPIPE.
    const ssize_t sent = ::send(socket, data.data(), data.size(), MSG_NOSIGNAL);
    if (sent > 0) {
      data.remove_prefix(static_cast<std::size_t>(sent));
      continue;
    }
    if (sent < 0 && errno == EINTR) continue;
    if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return false;
    pollfd p{socket, POLLOUT, 0};
    const int r = ::poll(&p, 1, stallMs);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0 || (p.revents & (POLLERR | POLLNVAL | POLLHUP)) != 0) return false;
  }
  return true;
}

SocketWait waitReadable(int socket, int ms) {
  for (;;) {
    pollfd p{socket, POLLIN, 0};
    const int r = ::poll(&p, 1, ms);
    if (r < 0 && errno == EINTR) continue;
    // POLLNVAL means the descriptor is not open. POLLHUP and POLLERR count as readable, so the
    // following receive reports them.
    if (r < 0 || (r > 0 && (p.revents & POLLNVAL) != 0)) return SocketWait::failed;
    return r > 0 ? SocketWait::readable : SocketWait::quiet;
  }
}

Receipt receiveNow(int socket, char* buffer, std::size_t capacity) {
  for (;;) {
    const ssize_t got = ::recv(socket, buffer, capacity, MSG_DONTWAIT);
    if (got > 0) return {Receipt::bytes, static_cast<std::size_t>(got)};
    // A zero result means the peer closed the connection in an orderly way.
    if (got == 0) return {Receipt::closed, 0};
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) return {Receipt::nothing, 0};
    return {Receipt::failed, 0};
  }
}

}  // namespace termlink
