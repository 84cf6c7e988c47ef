// The two list texts a terminal sends (persons and clocking records) and how to read them.
//
// A list is a header line "(" Sno "," word "," count ")", one line per record
// "(" Sno "," tag "," values ")", and an end line "(" Sno "," word "end)", each ending in CR LF.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "protocol/block_allocator.h"

namespace termlink {

struct ListFormat {
  const char* request;        // "(%u,ygdata)"
  const char* endMarker;      // "ygdataend)\r\n": the text is complete when it ends with this
  const char* header;         // "(%d,ygdata,%d)": replied serial number and record count
  const char* linePrefix;     // "(%u,yg,", formatted with the requested serial number
  const char* endLine;        // "(%u,ygdataend)\r\n", formatted likewise
  std::size_t recordSize;     // bytes of one record handed out
  // Reads the values of one record line after its prefix, up to and including its ")", into
  // `record`; returns the bytes read, 0 when the text does not match.
  std::size_t (*parseRecord)(std::string_view text, std::int32_t sno, void* record);
  // Reads record lines of the everyday shape one after another from the start of `text`, each
  // `prefix`, the values in their plainest spelling and ")\r\n", at most `room` of them into
  // `records`. Stops before the first line of any other shape or not complete in `text`, and
  // returns the records read; `used` gets the bytes of their lines. A line read this way gives
  // what parseRecord reads after its prefix, within the line or with more text after it, so the
  // list readers take such lines at this speed and leave every other line to parseRecord. Null
  // for a list that has no such reader.
  std::size_t (*readPlainLines)(std::string_view text, std::string_view prefix, std::int32_t sno,
                                void* records, std::size_t room, std::size_t& used);
};

// Persons: PersonInfo records.
const ListFormat& personList();
// Clocking records: ClockingRecord records, Sno set to the requested serial number.
const ListFormat& clockingList();

// Reads a whole list text (a finished blocking download) for serial number `sno`.
// Returns false, leaving *count and *records untouched, when the header does not read; else
// stores the announced count in *count, and on success hands out a new array of that many
// records in *records (from `blocks`; null when the count is 0). A record line
// that does not read, one of another serial number, or anything but the exact end line after the
// records fails the list: *records is set to null and false returned (the count stays).
bool parseWholeList(std::string_view text, std::int32_t sno, const ListFormat& format,
                    const BlockAllocator& blocks, std::int32_t* count, void** records);

}  // namespace termlink
