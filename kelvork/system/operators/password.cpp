/*
 * Turns operator passwords into the capital-letter text stored in OPinfo.Pwd and back: the
 * password becomes GB18030 bytes, which a keyed byte chain turns into two letters each.
 */
#include "password.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <cstdint>

namespace kelvork::operators {

namespace {

constexpr std::uint16_t kStartKey = 8273;
constexpr std::uint32_t kC1 = 31589;
constexpr std::uint32_t kC2 = 52943;

// The next key is fed the scrambled byte c, not the plain byte, and the uint16 cast keeps it
// modulo 65536. Both directions feed it the same c, which keeps their keys in step.
std::uint16_t nextKey(std::uint8_t c, std::uint16_t key)
{
    return static_cast<std::uint16_t>((static_cast<std::uint32_t>(c) + key) * kC1 + kC2);
}

const char* const kCodePage = "GB18030";

} // namespace

std::string scrambleBytes(std::string_view plain)
{
    std::string out;
    out.reserve(plain.size() * 2);
    std::uint16_t key = kStartKey;
    for (const char ch : plain) {
        // Only the key's high byte masks the plain byte.
        const auto c = static_cast<std::uint8_t>(static_cast<std::uint8_t>(ch) ^ (key >> 8));
        key = nextKey(c, key);
        // c from 0 to 255 splits into a first letter A to J and a second A to Z; for example, c =
        // 200 gives H and S.
        out.push_back(static_cast<char>('A' + c / 26));
        out.push_back(static_cast<char>('A' + c % 26));
    }
    return out;
}

std::string unscrambleBytes(std::string_view scrambled)
{
    std::string out;
    out.reserve(scrambled.size() / 2);
    std::uint16_t key = kStartKey;
    // The condition i + 1 < size stops before a lone last letter, so an odd length drops it.
    for (std::size_t i = 0; i + 1 < scrambled.size(); i += 2) {
        const int x = static_cast<unsigned char>(scrambled[i]) - 'A';
        const int y = static_cast<unsigned char>(scrambled[i + 1]) - 'A';
        // Letters outside A to Z give values outside 0 to 675, and the cast keeps only the low
        // byte; for example, HS gives 7 * 26 + 18 = 200.
        const auto c = static_cast<std::uint8_t>(x * 26 + y); // kept as a byte
        out.push_back(static_cast<char>(c ^ (key >> 8)));
        key = nextKey(c, key);
    }
    return out;
}

QString scramblePassword(const QString& password)
{
    QStringEncoder encode(kCodePage);
    // Falls back to UTF-8 only when no GB18030 encoder is available.
    const QByteArray bytes = encode.isValid() ? QByteArray(encode(password)) : password.toUtf8();
    const std::string scrambled = scrambleBytes(std::string_view(bytes.constData(), bytes.size()));
    // The output holds only capitals, so Latin-1 maps it one to one.
    return QString::fromLatin1(scrambled.data(), static_cast<qsizetype>(scrambled.size()));
}

QString unscramblePassword(const QString& stored)
{
    const QByteArray letters = stored.toLatin1();
    const std::string bytes = unscrambleBytes(std::string_view(letters.constData(), letters.size()));
    const QByteArray raw(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QStringDecoder decode(kCodePage);
    return decode.isValid() ? QString(decode(raw)) : QString::fromUtf8(raw);
}

} // namespace kelvork::operators
