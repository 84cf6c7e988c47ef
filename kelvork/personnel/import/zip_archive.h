#pragma once
// Read access to the members of a zip file held in memory (the container of .xlsx and .ods).

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

struct zip;

namespace kelvork::personnel {

class ZipArchive {
public:
    // Opens the archive in `bytes`, which must outlive this object. isOpen() tells whether it is a
    // readable zip file; error() says why not.
    explicit ZipArchive(const QByteArray& bytes);
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    bool isOpen() const { return archive_ != nullptr; }
    const QString& error() const { return error_; }

    bool contains(const QString& name) const;
    // The whole content of member `name`; nullopt (and error() set) when it is missing, encrypted,
    // damaged or larger than a worksheet can sensibly be.
    std::optional<QByteArray> read(const QString& name);

private:
    zip* archive_ = nullptr;
    QString error_;
};

} // namespace kelvork::personnel
