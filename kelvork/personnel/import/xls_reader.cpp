#include "xls_reader.h"

#include "cell_text.h"
#include "sheet_collector.h"

#include <QFile>
#include <QTemporaryFile>

#include <freexl.h>

#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kelvork::personnel {

namespace {

// libfreexl misreads some damaged files: fuzzing found a stack buffer underflow in its string
// conversion inside freexl_open. The workbook is therefore read in a child process, so that such a
// file ends as an unreadable workbook instead of taking the program (and its open database) down.
// The child uses only the library and plain bytes (no Qt): it writes one message to a pipe,
//   'E' + text                       the library refused the file
//   'R' + cells                      each: row u32, column u16, kind u8, value
// with values as double (8 bytes), int32 (4 bytes) or text (length u32 + UTF-8 bytes).
constexpr int kReadSeconds = 60; // a file that keeps the library busy longer is given up

enum CellKind : std::uint8_t {
    kInt,
    kDouble,
    kText,
    kDateTime
};

template <typename T>
void put(std::string& out, T value)
{
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

std::string refusal(const char* text, int rc)
{
    return std::string("E") + text + " (libfreexl error " + std::to_string(rc) + ")";
}

// Runs in the child: the cells of the first worksheet within the rows and columns the import reads.
std::string readCells(const char* path)
{
    const void* handle = nullptr;
    int rc = freexl_open(path, &handle);
    if (rc != FREEXL_OK)
        return refusal("not a readable .xls workbook", rc);
    std::string out;
    unsigned int info = 0;
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_get_info(handle, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED)
        out = "Ethe workbook is protected by a password";
    else if (freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &info) != FREEXL_OK || info == 0)
        out = "Ethe workbook has no worksheet";
    else if ((rc = freexl_select_active_worksheet(handle, 0)) != FREEXL_OK ||
             (rc = freexl_worksheet_dimensions(handle, &rows, &columns)) != FREEXL_OK)
        out = refusal("the first worksheet cannot be read", rc);
    if (!out.empty()) {
        freexl_close(handle);
        return out;
    }
    out = "R";
    const unsigned int lastRow = std::min<unsigned int>(rows, kLastSheetRow + 1);
    const unsigned short lastColumn = std::min<unsigned short>(columns, kSheetColumns);
    for (unsigned int r = 0; r < lastRow; ++r) {
        for (unsigned short c = 0; c < lastColumn; ++c) {
            FreeXL_CellValue v;
            if ((rc = freexl_get_cell_value(handle, r, c, &v)) != FREEXL_OK) {
                freexl_close(handle);
                return refusal("a cell cannot be read", rc);
            }
            if (v.type == FREEXL_CELL_NULL)
                continue;
            put(out, std::uint32_t(r + 1));
            put(out, std::uint16_t(c));
            if (v.type == FREEXL_CELL_INT) {
                put(out, kInt);
                put(out, std::int32_t(v.value.int_value));
            } else if (v.type == FREEXL_CELL_DOUBLE) {
                put(out, kDouble);
                put(out, v.value.double_value);
            } else {
                const char* text = v.value.text_value ? v.value.text_value : "";
                put(out, v.type == FREEXL_CELL_DATETIME ? kDateTime : kText);
                put(out, std::uint32_t(std::strlen(text)));
                out.append(text);
            }
        }
    }
    freexl_close(handle);
    return out;
}

[[noreturn]] void runChild(const char* path, int fd)
{
    const std::string out = readCells(path);
    for (size_t done = 0; done < out.size();) {
        const ssize_t n = ::write(fd, out.data() + done, out.size() - done);
        if (n <= 0)
            _exit(2);
        done += size_t(n);
    }
    _exit(0);
}

// Reads the child's message; false when it ends abnormally or takes too long (it is then killed).
bool collect(pid_t child, int fd, QByteArray& message)
{
    char buffer[65536];
    bool timedOut = false;
    for (;;) {
        pollfd p {fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, kReadSeconds * 1000);
        if (ready == 0) {
            timedOut = true;
            break;
        }
        if (ready < 0 && errno == EINTR)
            continue;
        const ssize_t n = ready > 0 ? ::read(fd, buffer, sizeof buffer) : -1;
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        message.append(buffer, qsizetype(n));
    }
    if (timedOut)
        ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) { }
    return !timedOut && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

template <typename T>
bool take(const QByteArray& m, qsizetype& at, T& value)
{
    if (m.size() - at < qsizetype(sizeof value))
        return false;
    std::memcpy(&value, m.constData() + at, sizeof value);
    at += qsizetype(sizeof value);
    return true;
}

ReadResult parseMessage(const QByteArray& m)
{
    if (m.startsWith('E'))
        return ReadResult::failure(QString::fromUtf8(m.mid(1)));
    if (!m.startsWith('R'))
        return ReadResult::failure(QStringLiteral("the workbook cannot be read"));
    SheetCollector cells;
    for (qsizetype at = 1; at < m.size();) {
        std::uint32_t row = 0;
        std::uint16_t column = 0;
        std::uint8_t kind = 0;
        if (!take(m, at, row) || !take(m, at, column) || !take(m, at, kind))
            return ReadResult::failure(QStringLiteral("the workbook cannot be read"));
        QString text;
        if (kind == kInt) {
            std::int32_t v = 0;
            if (!take(m, at, v))
                return ReadResult::failure(QStringLiteral("the workbook cannot be read"));
            text = QString::number(v);
        } else if (kind == kDouble) {
            double v = 0;
            if (!take(m, at, v))
                return ReadResult::failure(QStringLiteral("the workbook cannot be read"));
            text = numberText(v);
        } else {
            std::uint32_t length = 0;
            if (!take(m, at, length) || m.size() - at < qsizetype(length))
                return ReadResult::failure(QStringLiteral("the workbook cannot be read"));
            text = QString::fromUtf8(m.constData() + at, qsizetype(length));
            at += qsizetype(length);
            if (kind == kDateTime && text.endsWith(QLatin1String(" 00:00:00")))
                text.chop(9); // a date shown without its midnight
        }
        cells.set(int(row), column, text);
    }
    return cells.finish();
}

} // namespace

ReadResult readXls(const QString& path)
{
    if (!QFile::exists(path))
        return ReadResult::failure(QStringLiteral("%1: no such file").arg(path));
    const QByteArray nativePath = QFile::encodeName(path);
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return ReadResult::failure(QString::fromLocal8Bit(std::strerror(errno)));
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return ReadResult::failure(QString::fromLocal8Bit(std::strerror(errno)));
    }
    if (child == 0) {
        ::close(fds[0]);
        runChild(nativePath.constData(), fds[1]);
    }
    ::close(fds[1]);
    QByteArray message;
    const bool finished = collect(child, fds[0], message);
    ::close(fds[0]);
    if (!finished)
        return ReadResult::failure(QStringLiteral("the workbook cannot be read (the reader failed on it)"));
    return parseMessage(message);
}

ReadResult readXlsBytes(const QByteArray& bytes)
{
    QTemporaryFile scratch;
    if (!scratch.open() || scratch.write(bytes) != bytes.size() || !scratch.flush())
        return ReadResult::failure(scratch.errorString());
    return readXls(scratch.fileName());
}

} // namespace kelvork::personnel
