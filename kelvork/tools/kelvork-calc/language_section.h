#pragma once
// One section of a language file (Kelvork.chs, .en, .cht beside the program), read without the
// screens' text machinery, which kelvork-calc does not link.

#include <map>
#include <string>

namespace kelvork::calc {

// The keys and values of `section` (its name's letter case ignored) of the UTF-8 file `path`: a
// line "key=value" below "[section]" up to the next section; a value enclosed in double quotes
// loses them. Empty when the file or the section is missing.
std::map<std::string, std::string> ReadLanguageSection(const std::string& path, const std::string& section);

} // namespace kelvork::calc
