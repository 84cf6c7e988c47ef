/*
 * Reads one "[section]" of an INI-style language file into a key-to-value map, one line at a time.
 * Trimmed and SameIgnoringCase are its helpers: one cuts the blanks around a line or value, the
 * other matches the section name.
 */
#include "language_section.h"

#include <algorithm>
#include <cctype>
#include <fstream>

namespace kelvork::calc {

namespace {

std::string Trimmed(const std::string& s)
{
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    // The length runs from the first to the last kept character: "  ab \r" gives first 2, last 3,
    // length 2, "ab".
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

bool SameIgnoringCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                   std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

std::map<std::string, std::string> ReadLanguageSection(const std::string& path, const std::string& section)
{
    std::map<std::string, std::string> values;
    // A file that cannot be opened makes the first getline fail, so the map comes back empty.
    std::ifstream file(path, std::ios::binary);
    std::string line;
    bool inside = false;
    bool firstLine = true;
    while (std::getline(file, line)) {
        // Only the first line can carry the mark.
        if (firstLine && line.starts_with("\xEF\xBB\xBF"))
            line.erase(0, 3); // a byte-order mark
        firstLine = false;
        line = Trimmed(line);
        if (line.starts_with('[')) {
            // A header without a closing ']' closes the section, and a second header with the same
            // name reopens it.
            inside = line.ends_with(']') && SameIgnoringCase(line.substr(1, line.size() - 2), section);
            continue;
        }
        const auto eq = line.find('=');
        if (!inside || line.starts_with(';') || eq == std::string::npos)
            continue;
        std::string value = Trimmed(line.substr(eq + 1));
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        // emplace keeps the first value of a repeated key, even across a reopened section.
        values.emplace(Trimmed(line.substr(0, eq)), value);
    }
    return values;
}

} // namespace kelvork::calc
