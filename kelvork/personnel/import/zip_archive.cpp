/*
 * Wraps libzip over a workbook held in memory. The constructor opens the bytes as an archive
 * source and keeps libzip's reason when that fails. contains and read look members up by their
 * UTF-8 name, and read unpacks one whole member into a QByteArray, setting error_ whenever it
 * returns nullopt. The destructor discards the archive without writing anything.
 */
#include "zip_archive.h"

#include <zip.h>

namespace kelvork::personnel {

namespace {
// A worksheet of 20,000 employees is some tens of megabytes; far larger members are refused
// rather than unpacked (a small file may claim to inflate to gigabytes).
constexpr zip_uint64_t kMaxMemberSize = 256u * 1024u * 1024u;
} // namespace

ZipArchive::ZipArchive(const QByteArray& bytes)
{
    zip_error_t err;
    zip_error_init(&err);
    // The final 0 tells libzip not to free the buffer; the source reads the QByteArray's data in
    // place.
    zip_source_t* source = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &err);
    if (source) {
        archive_ = zip_open_from_source(source, ZIP_RDONLY, &err);
        // When opening fails, the source still belongs to this code and is freed here; once the
        // archive is open, it owns the source.
        if (!archive_)
            zip_source_free(source);
    }
    if (!archive_)
        error_ = QString::fromUtf8(zip_error_strerror(&err));
    zip_error_fini(&err);
}

ZipArchive::~ZipArchive()
{
    if (archive_)
        zip_discard(archive_);
}

bool ZipArchive::contains(const QString& name) const
{
    return archive_ && zip_name_locate(archive_, name.toUtf8().constData(), 0) >= 0;
}

std::optional<QByteArray> ZipArchive::read(const QString& name)
{
    if (!archive_)
        return std::nullopt;
    const QByteArray utf8Name = name.toUtf8();
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(archive_, utf8Name.constData(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) {
        error_ = QStringLiteral("%1: %2").arg(name, QString::fromUtf8(zip_strerror(archive_)));
        return std::nullopt;
    }
    // This is the size the archive's directory states, checked before anything is inflated.
    if (st.size > kMaxMemberSize) {
        error_ = QStringLiteral("%1: too large").arg(name);
        return std::nullopt;
    }
    zip_file_t* file = zip_fopen(archive_, utf8Name.constData(), 0);
    if (!file) {
        error_ = QStringLiteral("%1: %2").arg(name, QString::fromUtf8(zip_strerror(archive_)));
        return std::nullopt;
    }
    QByteArray content;
    content.resize(qsizetype(st.size));
    zip_int64_t total = 0;
    // zip_fread may return fewer bytes than asked, so the loop gathers until the stated size. A
    // result of 0 or an error ends it early, and the member then counts as incomplete.
    while (total < zip_int64_t(st.size)) {
        const zip_int64_t n = zip_fread(file, content.data() + total, st.size - zip_uint64_t(total));
        if (n <= 0)
            break;
        total += n;
    }
    const bool complete = total == zip_int64_t(st.size);
    if (!complete)
        error_ = QStringLiteral("%1: %2").arg(name, QString::fromUtf8(zip_file_strerror(file)));
    zip_fclose(file);
    if (!complete)
        return std::nullopt;
    return content;
}

} // namespace kelvork::personnel
