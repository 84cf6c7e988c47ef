/*
 * Turns the manual punch screens' type list into stored codes: the entries come from the text
 * resource, split into one entry per line, and the position of an entry picks the code at that
 * same index.
 */
#include "punch_types.h"

#include "texts.h"

#include <array>

namespace kelvork::records {

QStringList manualPunchTypeNames()
{
    return texts::resource(
               QStringLiteral("UType"),
               QStringLiteral("上班签到\\r\\n下班签退\\r\\n加班到\\r\\n加班退\\r\\n外出\\r\\n外出回"))
        .split(QLatin1Char('\n'));
}

QString manualPunchTypeCode(int index)
{
    static const std::array<const char*, 6> codes {"I", "O", "i", "o", "0", "1"};
    // Negative or past-the-end indexes give an empty code instead of reading outside the array.
    if (index < 0 || index >= static_cast<int>(codes.size()))
        return {};
    return QString::fromLatin1(codes[static_cast<std::size_t>(index)]);
}

} // namespace kelvork::records
