#pragma once
// The command line of kelvork-report (outside scripts rely on it):
//
//   kelvork-report --db FILE|CONNECTION-STRING --from yyyy-mm-dd --to yyyy-mm-dd
//                  [--from-time HH:mm:ss] [--to-time HH:mm:ss] [--dept DEPTID | --user USERID]
//                  --report totals|abnormal|punches|daily [--lang chs|en|cht] [--operator NAME]
//                  --out FILE.pdf
//
// The run's options are kelvork-calc's and are read by its parser; options take their value as the
// next argument or after '=' (--report=totals).

#include <optional>
#include <string>
#include <vector>

#include "calc_options.h"
#include "result_reports.h"

namespace kelvork::reportcli {

struct ReportOptions {
    bool help = false;
    calc::CalcOptions run; // --db, the span and the choice
    reports::ResultReport report = reports::ResultReport::Totals;
    int language = 1; // the Language value: 1 chs, 2 en, 3 cht
    std::string operatorName;
    std::string out;
};

// Reads `args` (without the program name). On a bad command line returns nullopt and puts one
// line saying what is wrong into `error`.
std::optional<ReportOptions> ParseReportOptions(const std::vector<std::string>& args, std::string& error);

// The usage text shown by --help.
const char* ReportUsage();

} // namespace kelvork::reportcli
