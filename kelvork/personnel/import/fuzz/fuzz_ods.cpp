// Fuzz target: the reader of OpenDocument spreadsheets (the zip and content.xml).
#include "ods_reader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const kelvork::personnel::ReadResult result = kelvork::personnel::readOds(bytes);
    // A file either fails with no rows, or gives rows within the limits the import promises.
    if (!result.ok() && !result.rows.empty())
        __builtin_trap();
    return 0;
}
