/*
 * Reads the tab-separated state file line by line into a StateFile. It strips a trailing '\r' and
 * skips empty lines and '#' lines. Every other line must be a P line with a positive id and a
 * name, or an R line with a person, a 19-character time and a value. The first bad line stops
 * reading with an error giving the path, the line number and the line itself. Entries appended
 * before that stay in `out`.
 */
#include "state_file.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace termsim {
namespace {

std::vector<std::string> splitTabs(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', start);
    // Every tab ends a field, so "P\t1\t" gives three fields, the last one empty.
    fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) return fields;
    start = tab + 1;
  }
}

bool toInt(const std::string& text, std::int32_t& value) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars refuses a leading '+', spaces and values outside int32, and the whole text must be
  // consumed, so "12x" fails.
  return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

// "yyyy-mm-dd HH:MM:SS": the form the terminal stores and sends.
bool isTime(const std::string& text) {
  if (text.size() != 19) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Positions 4 and 7 hold '-', 10 a space, 13 and 16 ':', and the rest digits. Only the shape
    // is checked, so "9999-99-99 99:99:99" passes.
    const char expected = i == 4 || i == 7 ? '-' : i == 10 ? ' ' : i == 13 || i == 16 ? ':' : '0';
    if (expected == '0' ? (c < '0' || c > '9') : c != expected) return false;
  }
  return true;
}

}  // namespace

bool readStateFile(const std::string& path, StateFile& out, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = path + ": cannot be read";
    return false;
  }
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> f = splitTabs(line);
    auto fail = [&](const char* why) {
      std::ostringstream text;
      text << path << ":" << number << ": " << why << ": " << line;
      error = text.str();
      return false;
    };
    if (f[0] == "P") {
      Person p;
      // An empty name is accepted, and a name cannot contain a tab.
      if (f.size() != 3 || !toInt(f[1], p.id) || p.id <= 0) return fail("a person line is P, number, name");
      p.name = f[2];
      out.persons.push_back(std::move(p));
    } else if (f[0] == "R") {
      ClockingRecord r;
      // A record's person is not checked against the persons, and its value may be negative.
      if (f.size() != 4 || !toInt(f[1], r.personId) || !isTime(f[2]) || !toInt(f[3], r.value))
        return fail("a record line is R, person, yyyy-mm-dd HH:MM:SS, value");
      r.time = f[2];
      out.records.push_back(std::move(r));
    } else {
      return fail("a line starts with P or R");
    }
  }
  return true;
}

}  // namespace termsim
