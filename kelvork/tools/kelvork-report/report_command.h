#pragma once
// What kelvork-report does once its command line is read: run the calculation as kelvork-calc does
// and write the chosen result report as a PDF, in the chosen language. Needs a QGuiApplication
// (the report's fonts).

#include <ostream>

#include "report_options.h"

namespace kelvork::reportcli {

// Runs `options`; the exit statuses are kelvork-calc's (calc_run.h). Failures print one line to
// `err`; rows the run could not use are listed there as warnings and the report is still written.
// The PDF replaces options.out only when it was written completely.
int RunReportCommand(const ReportOptions& options, std::ostream& err);

} // namespace kelvork::reportcli
