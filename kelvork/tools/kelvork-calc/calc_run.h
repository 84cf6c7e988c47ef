#pragma once
// One calculation run from the command line, as kelvork-calc and kelvork-report make it: open the
// database the options name, load what the run reads, run it with every department permitted.

#include <ostream>
#include <string>
#include <string_view>

#include <QString>

#include "calc_options.h"
#include "calc_texts.h"
#include "calc_trace.h"
#include "parameters.h"
#include "working_tables.h"

namespace kelvork::calc {

// Exit statuses.
inline constexpr int kExitOk = 0;
inline constexpr int kExitDatabase = 1; // the database cannot be opened, made or read
inline constexpr int kExitArguments = 2;

// A --db value as a connection string: a connection string as it is, a file as a SQLite database.
QString ConnectionString(const std::string& db);
// The database as messages name it: a connection string without its password.
std::string ShownDatabase(const std::string& db);
// True when `db` names a file rather than a connection string.
bool IsFileDatabase(const std::string& db);
// An engine's message on one line.
std::string OneLine(const QString& message);

// Runs the calculation over the span and choice of `options` (--from, --to, the times, --dept or
// --user) on the database `options.db`, its output fields worded by `texts`. Fills `tables` and
// `parameters` (the attendance parameters the run used) and returns kExitOk; rows the run could
// not use and an empty choice are listed on `err` as warnings, "PROGRAM: warning: ...". A
// database that cannot be opened or read gives kExitDatabase after one line on `err`. With `trace`,
// the periods of the employee --user names are traced into it.
int RunOnDatabase(const CalcOptions& options, const engine::CalcTexts& texts, std::string_view program,
                  engine::WorkingTables& tables, engine::AttendanceParameters& parameters, std::ostream& err,
                  engine::CalcTrace* trace = nullptr);

} // namespace kelvork::calc
