#pragma once
// The finger on libfprint's virtual image device: hands it images through the socket that
// FP_VIRTUAL_IMAGE names (each image: width and height as native 32-bit integers, then one grey
// byte per pixel).

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QString>

#include <cstdint>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace kelvork::fingerprint::test {

class VirtualFinger {
public:
    explicit VirtualFinger(const QString& socketPath) : path_(socketPath.toLocal8Bit()) {}
    ~VirtualFinger()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool place(const QImage& source)
    {
        if (fd_ < 0 && !connectSocket())
            return false;
        const QImage image = source.convertToFormat(QImage::Format_Grayscale8);
        const std::int32_t size[2] = {image.width(), image.height()};
        QByteArray bytes(reinterpret_cast<const char*>(size), sizeof size);
        for (int y = 0; y < image.height(); ++y)
            bytes.append(reinterpret_cast<const char*>(image.constScanLine(y)), image.width());
        qsizetype sent = 0;
        while (sent < bytes.size()) {
            const ssize_t n = ::send(fd_, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            sent += n;
        }
        return true;
    }

private:
    bool connectSocket()
    {
        fd_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path_.constData(), size_t(path_.size()) + 1);
        return ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    QByteArray path_;
    int fd_ = -1;
};

// Runs the event loop until `done` or the time is up.
template <class Predicate>
bool waitFor(Predicate done, int milliseconds = 30000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

} // namespace kelvork::fingerprint::test
