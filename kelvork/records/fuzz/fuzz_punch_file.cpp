// The punch-file reader on any bytes: it never reads outside them, numbers its lines from 1 without
// gaps, gives each readable time in the stored form, and every line it reads that the writer can
// write reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "punch_file.h"

using namespace kelvork::records;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    PunchFileReader reader(bytes);
    PunchLine line;
    int expected = 0;
    while (reader.next(line)) {
        if (line.number != ++expected)
            std::abort();
        if (line.raw.data() < bytes.data() || line.raw.data() + line.raw.size() > bytes.data() + bytes.size())
            std::abort();
        if (line.raw.isEmpty() || line.raw.contains('\n'))
            std::abort(); // an empty line ends the file; a line never holds its line end
        if (!line.checktime.isEmpty() &&
            (line.checktime.size() != 19 || readPunchTime(line.checktime) != line.checktime))
            std::abort();
        (void)reader.text(line);

        const PunchRecord record {line.userid, line.checktime, line.sensorid, line.checktype};
        const QByteArray written = formatPunchLine(record);
        // A leading byte-order mark would be taken for the file's own.
        if (written.isEmpty() || line.userid.startsWith(QChar(0xFEFF)))
            continue;
        PunchFileReader again(written);
        PunchLine back, extra;
        if (!again.next(back) || again.next(extra))
            std::abort();
        if (back.userid != line.userid || back.checktime != line.checktime ||
            back.sensorid != line.sensorid || back.checktype != line.checktype)
            std::abort();
    }
    if (reader.position() > reader.size() || reader.size() > bytes.size())
        std::abort();
    return 0;
}
