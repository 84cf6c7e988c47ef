#include "protocol/list_format.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "protocol/reply_tests.h"
#include "protocol/text_scan.h"
#include "termlink.h"

namespace termlink {
namespace {

std::size_t parsePerson(std::string_view text, std::int32_t, void* out) {
  PersonInfo p{};
  int consumed = -1;
  if (scanText(text, "%d,%15[^,],%d,%d,%d,%d,%d)%n", &p.PersonID, p.Name, &p.Value1, &p.Value2,
               &p.Value3, &p.Value4, &p.Value5, &consumed) != 7 ||
      consumed <= 0) {
    p = PersonInfo{};
    consumed = -1;
    if (scanText(text, "%d,,%d,%d,%d,%d,%d)%n", &p.PersonID, &p.Value1, &p.Value2, &p.Value3,
                 &p.Value4, &p.Value5, &consumed) != 6 ||
        consumed <= 0)
      return 0;
  }
  std::memcpy(out, &p, sizeof p);
  return static_cast<std::size_t>(consumed);
}

// What the pattern "%d,%19[^,],%d)" reads, by hand: this runs once per record of lists of a
// hundred thousand, where a pattern interpreter costs more than the transfer of the line.
std::size_t parseClocking(std::string_view text, std::int32_t sno, void* out) {
  ClockingRecord r{};
  std::size_t pos = 0;
  if (!scanDecimal(text, pos, r.PersonID) || pos >= text.size() || text[pos] != ',') return 0;
  ++pos;
  // The time: 1 to 19 bytes up to a comma; a longer text then fails on the comma.
  const std::size_t room = std::min(text.size() - pos, sizeof r.Time - 1);
  const char* start = text.data() + pos;
  const void* comma = std::memchr(start, ',', room);
  const std::size_t n = comma != nullptr ? static_cast<std::size_t>(static_cast<const char*>(comma) - start) : room;
  if (n == 0) return 0;
  std::memcpy(r.Time, start, n);  // r.Time[n] stays NUL
  pos += n;
  if (pos >= text.size() || text[pos] != ',') return 0;
  ++pos;
  if (!scanDecimal(text, pos, r.Value) || pos >= text.size() || text[pos] != ')') return 0;
  r.Sno = sno;
  std::memcpy(out, &r, sizeof r);
  return pos + 1;
}

// The bytes of 8 that are zero, as the high bit of each (exact for "is there one").
constexpr std::uint64_t kOnes = 0x0101010101010101u;
inline std::uint64_t zeroBytes(std::uint64_t v) { return (v - kOnes) & ~v & (kOnes * 0x80u); }

// The 8 or 4 bytes at `p` as a number.
inline std::uint64_t loadWord(const char* p, std::size_t size) {
  if (size == 8) {
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
  }
  std::uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

// True when one of the 8 bytes at `p` is a comma or a line feed.
inline bool commaOrLineFeed(const char* p) {
  const std::uint64_t v = loadWord(p, 8);
  return (zeroBytes(v ^ (kOnes * ',')) | zeroBytes(v ^ (kOnes * '\n'))) != 0;
}

inline bool isDigit(char c) { return static_cast<unsigned char>(c - '0') <= 9; }

// The plain clocking-record line: the prefix, digits, a comma, a time of 1 to 19 bytes with no
// comma or line feed, a comma, digits and ")\r\n". Numbers without blanks or signs read as
// scanDecimal reads them (their low 32 bits); the time is what parseClocking takes, since it
// stops at the comma, or at 19 bytes where the comma then follows. The terminals' own time text
// is 19 bytes: it is looked at 8 bytes at a time and copied whole.
std::size_t readPlainClocking(std::string_view text, std::string_view prefix, std::int32_t sno,
                              void* records, std::size_t room, std::size_t& used) {
  used = 0;
  const void* lastLf = text.empty() ? nullptr : ::memrchr(text.data(), '\n', text.size());
  if (lastLf == nullptr) return 0;
  const char* const begin = text.data();
  // Only complete lines are read: the line feed at end[-1] stops every search for a non-digit,
  // a comma or a line feed, so those need no test of the end.
  const char* const end = static_cast<const char*>(lastLf) + 1;
  const std::size_t prefixSize = prefix.size();
  // The prefix is compared as two words, overlapping where it is shorter than both together.
  const std::size_t word = prefixSize >= 8 ? 8 : 4;
  if (prefixSize < word) return 0;  // "(0,kq," at the least: never
  const std::uint64_t head = loadWord(prefix.data(), word);
  const std::uint64_t tail = loadWord(prefix.data() + prefixSize - word, word);
  auto* out = static_cast<ClockingRecord*>(records);
  const char* p = begin;
  std::size_t n = 0;
  for (; n < room; ++n) {
    // The shortest line is the prefix and "0,t,0)\r\n".
    if (static_cast<std::size_t>(end - p) < prefixSize + 8 || loadWord(p, word) != head ||
        loadWord(p + prefixSize - word, word) != tail)
      break;
    const char* q = p + prefixSize;
    if (!isDigit(*q)) break;
    std::uint32_t person = 0;
    do person = person * 10u + static_cast<std::uint32_t>(*q++ - '0');
    while (isDigit(*q));
    if (*q != ',') break;
    const char* const time = ++q;
    std::size_t timeSize = 0;
    if (end - q >= 20 && q[19] == ',' && !commaOrLineFeed(q) && !commaOrLineFeed(q + 8) &&
        !commaOrLineFeed(q + 11)) {
      timeSize = 19;
    } else {
      while (timeSize < 19 && q[timeSize] != ',' && q[timeSize] != '\n') ++timeSize;
      if (timeSize == 0 || q[timeSize] != ',') break;
    }
    q += timeSize + 1;
    if (!isDigit(*q)) break;
    std::uint32_t value = 0;
    do value = value * 10u + static_cast<std::uint32_t>(*q++ - '0');
    while (isDigit(*q));
    if (end - q < 3 || q[0] != ')' || q[1] != '\r' || q[2] != '\n') break;
    ClockingRecord& r = out[n];
    r.Sno = sno;
    r.PersonID = static_cast<std::int32_t>(person);
    r.Value = static_cast<std::int32_t>(value);
    if (timeSize == 19) {
      std::memcpy(r.Time, time, 19);
      r.Time[19] = '\0';
    } else {
      std::memset(r.Time, 0, sizeof r.Time);
      std::memcpy(r.Time, time, timeSize);
    }
    p = q + 3;
  }
  used = static_cast<std::size_t>(p - begin);
  return n;
}

}  // namespace

const ListFormat& personList() {
  static const ListFormat format{"(%u,ygdata)",  "ygdataend)\r\n",      "(%d,ygdata,%d)",
                                 "(%u,yg,",      "(%u,ygdataend)\r\n", sizeof(PersonInfo),
                                 &parsePerson,   nullptr};
  return format;
}

const ListFormat& clockingList() {
  static const ListFormat format{"(%u,kqdata)",  "kqdataend)\r\n",      "(%d,kqdata,%d)",
                                 "(%u,kq,",      "(%u,kqdataend)\r\n", sizeof(ClockingRecord),
                                 &parseClocking, &readPlainClocking};
  return format;
}

bool parseWholeList(std::string_view text, std::int32_t serial, const ListFormat& format,
                    const BlockAllocator& blocks, std::int32_t* count, void** records) {
  int repliedSno = 0;
  int announced = 0;
  if (scanText(text, format.header, &repliedSno, &announced) != 2) return false;
  *count = announced;
  if (announced == 0) {
    *records = nullptr;
    return true;
  }
  *records = nullptr;
  if (announced < 0) return false;

  const std::string linePrefix = formatText(format.linePrefix, sno(serial));
  const std::string prefix = "\r\n" + linePrefix;
  const std::string endText = "\r\n" + formatText(format.endLine, sno(serial));
  // Every record takes the line break before it, its prefix and at least a byte of values, and
  // the end line follows them: a text too short for the count announced is not the list, and
  // the room needed stays bounded by the text, whatever count the header announces.
  const auto wanted = static_cast<std::uint64_t>(announced);
  if (wanted * (prefix.size() + 1) + endText.size() > text.size()) return false;
  auto* out = static_cast<unsigned char*>(
      blocks.resize(nullptr, static_cast<std::size_t>(announced) * format.recordSize));
  if (out == nullptr) return false;
  // The plain lines are read up to the last line feed, all at once; any other record by itself.
  const std::size_t lastLf = text.rfind('\n');
  std::size_t pos = text.find("\r\n");
  for (std::int32_t i = 0; i < announced;) {
    if (format.readPlainLines != nullptr && pos != std::string_view::npos && pos + 2 <= lastLf) {
      std::size_t used = 0;
      const std::size_t plain = format.readPlainLines(
          text.substr(pos + 2, lastLf + 1 - (pos + 2)), linePrefix, serial,
          out + static_cast<std::size_t>(i) * format.recordSize,
          static_cast<std::size_t>(announced - i), used);
      if (plain > 0) {
        i += static_cast<std::int32_t>(plain);
        pos += used;  // at the line break that ends the last of them
        continue;
      }
    }
    const std::size_t used =
        pos == std::string_view::npos || text.substr(pos, prefix.size()) != prefix
            ? 0
            : format.parseRecord(text.substr(pos + prefix.size()), serial,
                                 out + static_cast<std::size_t>(i) * format.recordSize);
    if (used == 0) {
      blocks.release(out);
      return false;
    }
    pos += prefix.size() + used;
    ++i;
  }
  if (text.substr(pos) != endText) {
    blocks.release(out);
    return false;
  }
  *records = out;
  return true;
}

}  // namespace termlink
