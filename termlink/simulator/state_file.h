// A terminal's persons and clocking records read from a text file, so that a demonstration can
// give a simulated terminal the staff and punches of a real-looking site. One entry a line, fields
// separated by tabs:
//
//   P <tab> 1001 <tab> Name              an enrolled person
//   R <tab> 1001 <tab> 2026-11-02 08:57:12 <tab> 0     a clocking record: person, time, Value
//
// Empty lines and lines starting with '#' are skipped.
#pragma once

#include <string>
#include <vector>

#include "terminal_state.h"

namespace termsim {

struct StateFile {
  std::vector<Person> persons;
  std::vector<ClockingRecord> records;
};

// Reads `path`. Returns false with `error` naming the file and line when a line cannot be read:
// a demonstration with half its punches would look complete and be wrong.
bool readStateFile(const std::string& path, StateFile& out, std::string& error);

}  // namespace termsim
