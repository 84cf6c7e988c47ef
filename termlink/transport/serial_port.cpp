/*
 * Opens, configures and drives a serial device through a non-blocking descriptor. open either
 * returns a fully configured port or closes the descriptor and returns null. write loops over
 * partial writes in pieces and waits with poll only when the line takes nothing. read gathers
 * bytes until the buffer fills or the line stays quiet for kQuietMs, so the end of a reply is
 * found by silence.
 */
#include "transport/serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace termlink {
namespace {

// Pseudo-terminals and some adapters have no modem lines; that is no reason to refuse the port.
bool tolerable(int err) { return err == ENOTTY || err == EINVAL || err == ENOTSUP; }

bool configure(int fd) {
  // TIOCEXCL makes further opens of the device fail. flock with LOCK_NB fails at once if another
  // descriptor already holds the lock, so two openers cannot share the line.
  if (::ioctl(fd, TIOCEXCL) != 0 && !tolerable(errno)) return false;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) return false;

  termios tio{};
  if (::tcgetattr(fd, &tio) != 0) return false;
  ::cfmakeraw(&tio);
  tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS | HUPCL);
  tio.c_cflag |= CS8 | CREAD | CLOCAL;
  tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY | INPCK | IGNPAR | PARMRK);
  tio.c_iflag |= IGNBRK;
  // VMIN and VTIME of 0, together with O_NONBLOCK, make a read return at once with whatever is
  // there; all waiting is done by poll.
  tio.c_cc[VMIN] = 0;
  tio.c_cc[VTIME] = 0;
  if (::cfsetispeed(&tio, B9600) != 0 || ::cfsetospeed(&tio, B9600) != 0) return false;
  if (::tcsetattr(fd, TCSANOW, &tio) != 0) return false;

  int lines = TIOCM_DTR | TIOCM_RTS;
  if (::ioctl(fd, TIOCMBIS, &lines) != 0 && !tolerable(errno)) return false;

  ::tcflush(fd, TCIOFLUSH);
  return true;
}

}  // namespace

std::unique_ptr<SerialPort> SerialPort::open(const std::string& device) {
  const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  if (!configure(fd)) {
    ::close(fd);
    return nullptr;
  }
  return std::unique_ptr<SerialPort>(new SerialPort(fd));
}

SerialPort::~SerialPort() { ::close(fd_); }

std::size_t SerialPort::bytesWaiting() const {
  int n = 0;
  // A failed query counts as nothing waiting.
  if (::ioctl(fd_, FIONREAD, &n) != 0 || n < 0) return 0;
  return static_cast<std::size_t>(n);
}

void SerialPort::purgeInput() { ::tcflush(fd_, TCIFLUSH); }

bool SerialPort::write(const char* data, std::size_t n) {
  while (n > 0) {
    // For example, 700 bytes go out as 300, 300 and 100 when each write is taken whole.
    const std::size_t piece = n < kWritePiece ? n : kWritePiece;
    const ssize_t w = ::write(fd_, data, piece);
    if (w > 0) {
      data += w;
      n -= static_cast<std::size_t>(w);
      continue;
    }
    if (w < 0 && errno == EINTR) continue;
    // A zero result, EAGAIN or EWOULDBLOCK means the output is full. Only then does it wait up to
    // kWriteStallMs for room; a timeout or an error condition fails the write.
    if (w < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return false;
    pollfd p{fd_, POLLOUT, 0};
    const int r = ::poll(&p, 1, kWriteStallMs);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0 || (p.revents & (POLLERR | POLLNVAL | POLLHUP)) != 0) return false;
  }
  return true;
}

std::size_t SerialPort::read(char* buffer, std::size_t capacity) {
  std::size_t total = 0;
  while (total < capacity) {
    // Give a few bytes the chance to gather instead of reading them one by one.
    if (bytesWaiting() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    pollfd p{fd_, POLLIN, 0};
    const int r = ::poll(&p, 1, kQuietMs);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;  // quiet for kQuietMs: the reply has ended
    // Reads at most the room left, so total never exceeds capacity.
    const ssize_t got = ::read(fd_, buffer + total, capacity - total);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    total += static_cast<std::size_t>(got);
  }
  return total;
}

std::string comDeviceName(int port) {
  const std::string variable = "TERMLINK_COM" + std::to_string(port);
  if (const char* device = std::getenv(variable.c_str()); device != nullptr && *device != '\0')
    return device;
  // For example, port 1 maps to /dev/ttyS0 when TERMLINK_COM1 is unset or empty.
  return "/dev/ttyS" + std::to_string(port - 1);
}

}  // namespace termlink
