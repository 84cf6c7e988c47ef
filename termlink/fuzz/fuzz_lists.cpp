// Whole person and clocking-record lists, as a blocking download hands them to the parser; the
// hand-written reader of clocking-record lines against the pattern it stands for; and the reader
// of plain clocking-record lines against the hand-written one.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "api/caller_blocks.h"
#include "protocol/list_format.h"
#include "protocol/text_scan.h"
#include "termlink.h"

using namespace termlink;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const ListFormat* format : {&personList(), &clockingList()}) {
    std::int32_t count = -1;
    void* records = nullptr;
    const bool ok = parseWholeList(text, 5, *format, callerBlocks(), &count, &records);
    if (ok && (count < 0 || (count > 0) != (records != nullptr))) std::abort();
    if (!ok && records != nullptr) std::abort();
    releaseCallerBlock(records);
  }

  ClockingRecord byPattern{};
  int consumed = -1;
  const bool patternReads = scanText(text, "%d,%19[^,],%d)%n", &byPattern.PersonID, byPattern.Time,
                                     &byPattern.Value, &consumed) == 3 && consumed > 0;
  byPattern.Sno = 5;
  ClockingRecord byHand{};
  const std::size_t used = clockingList().parseRecord(text, 5, &byHand);
  if (patternReads != (used > 0)) std::abort();
  if (patternReads && (used != static_cast<std::size_t>(consumed) ||
                       std::memcmp(&byHand, &byPattern, sizeof byHand) != 0))
    std::abort();

  // Every line the plain reader takes reads the same by hand, within its line (which ends in
  // CR LF right after the values) and with all the text after it.
  constexpr std::string_view prefix = "(5,kq,";
  ClockingRecord plain[8];
  std::size_t plainUsed = 0;
  const std::size_t n = clockingList().readPlainLines(text, prefix, 5, plain, 8, plainUsed);
  std::size_t pos = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (text.substr(pos, prefix.size()) != prefix) std::abort();
    const std::size_t lf = text.find('\n', pos);
    if (lf == std::string_view::npos) std::abort();
    const std::string_view line = text.substr(pos, lf + 1 - pos);
    ClockingRecord inLine{}, withRest{};
    const std::size_t inLineUsed = clockingList().parseRecord(line.substr(prefix.size()), 5, &inLine);
    const std::size_t withRestUsed =
        clockingList().parseRecord(text.substr(pos + prefix.size()), 5, &withRest);
    if (inLineUsed == 0 || line.substr(prefix.size() + inLineUsed) != "\r\n" ||
        withRestUsed != inLineUsed || std::memcmp(&inLine, &plain[i], sizeof inLine) != 0 ||
        std::memcmp(&withRest, &plain[i], sizeof withRest) != 0)
      std::abort();
    pos += line.size();
  }
  if (pos != plainUsed) std::abort();
  return 0;
}
