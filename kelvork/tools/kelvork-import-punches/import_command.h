#pragma once
// kelvork-import-punches: the punch-file import for scheduled jobs (outside scripts rely on it):
//
//   kelvork-import-punches --db FILE|CONNECTION-STRING PUNCHFILE [PUNCHFILE...]
//
// Standard output: one line per refused line, "FILE:LINE: REASON: TEXT" (LINE from 1; REASON one of
// "unknown employee", "duplicate", "unreadable time", "field too long"; TEXT the line as read), then
// per file "FILE: N lines, M imported". Exit status 0 when every file was read (whatever was
// refused), 1 when the database or a file cannot be opened or read, 2 for bad arguments; each
// failure is one line on standard error. One operation-log entry per imported file, operator 0.

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace kelvork::importpunches {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitArguments = 2;

struct ImportOptions {
    bool help = false;
    std::string db;                 // a SQLite file or a whole connection string ("Provider=...")
    std::vector<std::string> files; // in the order given
};

// Reads `args` (without the program name); nullopt with one line in `error` for a bad command line.
std::optional<ImportOptions> ParseImportOptions(const std::vector<std::string>& args, std::string& error);

const char* ImportUsage();

// Imports every file in turn into the database, writing the report to `out` and failures to `err`.
// Returns the exit status.
int RunImportCommand(const ImportOptions& options, std::ostream& out, std::ostream& err);

} // namespace kelvork::importpunches
