/*
 * Builds and reads framed template files, and names, writes, reads and removes them on disk.
 * frameTemplate writes the payload in two frames, and unframeTemplate scans for the first frame
 * that readFrame accepts, so a damaged first copy leaves the second one readable.
 * removeTemplateFiles builds its paths through templateFilePath, so removal passes the same number
 * checks as writing.
 */
#include "template_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace kelvork::fingerprint {

namespace {

constexpr char kFrameEnd = char(0xC0);
constexpr char kEscape = char(0xDB);
constexpr quint8 kFrameKinds[] = {2, 8};

// Escapes the two bytes that would otherwise end or escape a frame; every other byte passes
// through unchanged.
void appendStuffed(QByteArray& out, char byte)
{
    if (byte == kFrameEnd)
        out.append(kEscape).append(char(0xDC));
    else if (byte == kEscape)
        out.append(kEscape).append(char(0xDD));
    else
        out.append(byte);
}

// One frame from `at`: its payload when well formed; `at` moves past it.
std::optional<QByteArray> readFrame(const QByteArray& file, qsizetype& at)
{
    // Eight header bytes must be present: frame end, kind, five zero bytes and the length, which
    // must equal kFramedPayloadBytes. Any kind byte is accepted here; it only enters the checksum.
    if (at + 8 > file.size() || file[at] != kFrameEnd)
        return std::nullopt;
    const quint8 kind = quint8(file[at + 1]);
    for (int i = 2; i < 7; ++i)
        if (file[at + i] != 0)
            return std::nullopt;
    if (quint8(file[at + 7]) != kFramedPayloadBytes)
        return std::nullopt;
    QByteArray data; // the payload and the two checksum bytes, unstuffed
    qsizetype i = at + 8;
    while (i < file.size() && file[i] != kFrameEnd) {
        if (file[i] == kEscape) {
            if (i + 1 >= file.size())
                return std::nullopt;
            const quint8 code = quint8(file[i + 1]);
            if (code != 0xDC && code != 0xDD)
                return std::nullopt;
            data.append(code == 0xDC ? kFrameEnd : kEscape);
            i += 2;
        } else {
            data.append(file[i++]);
        }
    }
    // The frame must close with a frame end byte and unstuff to exactly the payload plus two
    // checksum bytes; a frame cut off by the end of the file fails.
    if (i >= file.size() || data.size() != kFramedPayloadBytes + 2)
        return std::nullopt;
    // The sum is at most 255 + 169 + 169 * 255 = 43519, so it fits the two checksum bytes, which
    // are compared high byte first.
    int sum = kind + kFramedPayloadBytes;
    for (int k = 0; k < kFramedPayloadBytes; ++k)
        sum += quint8(data[k]);
    if (quint8(data[kFramedPayloadBytes]) != ((sum >> 8) & 0xFF)
        || quint8(data[kFramedPayloadBytes + 1]) != (sum & 0xFF))
        return std::nullopt;
    // Only an accepted frame moves `at`, past its closing frame end byte; on failure the caller
    // searches onward from the unchanged position.
    at = i + 1;
    return data.left(kFramedPayloadBytes);
}

} // namespace

QByteArray frameTemplate(const QByteArray& payload)
{
    Q_ASSERT(payload.size() == kFramedPayloadBytes);
    QByteArray file;
    for (quint8 kind : kFrameKinds) {
        file.append(kFrameEnd).append(char(kind)).append(5, '\0').append(char(kFramedPayloadBytes));
        int sum = kind + kFramedPayloadBytes;
        for (char byte : payload) {
            sum += quint8(byte);
            appendStuffed(file, byte);
        }
        appendStuffed(file, char((sum >> 8) & 0xFF));
        appendStuffed(file, char(sum & 0xFF));
        file.append(kFrameEnd);
    }
    return file;
}

std::optional<QByteArray> unframeTemplate(const QByteArray& file)
{
    if (file.size() > kFramedFileLimit)
        return std::nullopt;
    qsizetype at = 0;
    while (at < file.size()) {
        if (auto payload = readFrame(file, at))
            return payload;
        // Not a frame here: look for the next frame start after this byte.
        at = file.indexOf(kFrameEnd, at + 1);
        if (at < 0)
            break;
    }
    return std::nullopt;
}

QString templateFilePath(const QString& folder, const QString& userid, int finger, QString* error)
{
    const QString number = userid.trimmed();
    const auto refuse = [&](const QString& why) {
        if (error)
            *error = why;
        return QString();
    };
    if (number.isEmpty())
        return refuse(QStringLiteral("the employee number is empty"));
    if (number.contains(QLatin1Char('/')) || number.contains(QLatin1Char('\\')) || number == QLatin1String(".")
        || number == QLatin1String(".."))
        return refuse(QStringLiteral("the employee number \"%1\" cannot name a file").arg(number));
    if (finger != 0 && finger != 1)
        return refuse(QStringLiteral("no finger %1").arg(finger));
    // For the number " 456 " and finger 0, this gives folder/456_0.qvf.
    return QDir(folder).filePath(QStringLiteral("%1_%2.qvf").arg(number).arg(finger));
}

void removeTemplateFiles(const QString& folder, const QString& userid)
{
    for (int finger : {0, 1}) {
        const QString path = templateFilePath(folder, userid, finger);
        if (!path.isEmpty())
            QFile::remove(path);
    }
}

bool writeTemplateFile(const QString& path, const QByteArray& bytes, QString* error)
{
    // The mkpath result is not checked; a folder that cannot be made shows up as a failed open
    // below, with its error string.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path); // a scratch file renamed over the target on commit
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

std::optional<QByteArray> readTemplateFile(const QString& path, qint64 limit)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > limit)
        return std::nullopt;
    // Reading limit + 1 bytes catches a file that grew after the size check: with a limit of 512,
    // a 513th byte makes the result nothing.
    const QByteArray bytes = file.read(limit + 1);
    if (bytes.size() > limit)
        return std::nullopt;
    return bytes;
}

} // namespace kelvork::fingerprint
