/*
 * Parses kelvork-report's command line in one pass. The report's own options are checked and
 * stored here, while the run's options are collected as name then value and handed afterwards to
 * calc::ParseCalcOptions, whose failure and error text become this parser's. Each option may
 * appear once and takes its value after '=' or as the next argument; --help stops parsing at once.
 * Required options are checked only after the loop, so the first missing one in the order --db,
 * --from/--to, --report, --out is the one reported.
 */
#include "report_options.h"

#include <set>

namespace kelvork::reportcli {

const char* ReportUsage()
{
    return "usage: kelvork-report --db FILE|CONNECTION-STRING --from yyyy-mm-dd --to yyyy-mm-dd\n"
           "                      [--from-time HH:mm:ss] [--to-time HH:mm:ss] [--dept DEPTID | --user USERID]\n"
           "                      --report totals|abnormal|punches|daily [--lang chs|en|cht] [--operator NAME]\n"
           "                      --out FILE.pdf\n";
}

std::optional<ReportOptions> ParseReportOptions(const std::vector<std::string>& args, std::string& error)
{
    // The run's options go to kelvork-calc's parser as they were given.
    static const std::set<std::string> runOptions = {"--db",      "--from", "--to",  "--from-time",
                                                     "--to-time", "--dept", "--user"};
    static const std::set<std::string> ownOptions = {"--report", "--lang", "--operator", "--out"};
    ReportOptions o;
    std::vector<std::string> runArgs;
    std::set<std::string> seen;
    auto fail = [&](const std::string& text) -> std::optional<ReportOptions> {
        error = text;
        return std::nullopt;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> value;
        // Only an argument starting with "--" is split at its first '=': "--report=totals" becomes
        // name "--report" with value "totals", and "--out=" gives an empty value.
        if (const auto eq = name.find('='); name.starts_with("--") && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name.resize(eq);
        }
        // Help returns at once with whatever was read so far; later arguments, even unknown ones,
        // are never looked at.
        if (name == "--help" || name == "-h") {
            o.help = true;
            return o;
        }
        if (!runOptions.contains(name) && !ownOptions.contains(name))
            return fail("unknown argument " + args[i] + " (see --help)");
        // Duplicates are compared by name after the '=' split, so "--out a --out=b" fails as well.
        if (!seen.insert(name).second)
            return fail(name + " is given twice");
        if (!value) {
            if (i + 1 >= args.size())
                return fail(name + " needs a value");
            // The next argument is taken as the value even when it starts with "--".
            value = args[++i];
        }
        const std::string& v = *value;
        if (runOptions.contains(name)) {
            runArgs.push_back(name);
            runArgs.push_back(v);
        } else if (name == "--report") {
            if (v == "totals")
                o.report = reports::ResultReport::Totals;
            else if (v == "abnormal")
                o.report = reports::ResultReport::Abnormal;
            else if (v == "punches")
                o.report = reports::ResultReport::Punches;
            else if (v == "daily")
                o.report = reports::ResultReport::Daily;
            else
                return fail("--report must be totals, abnormal, punches or daily: " + v);
        } else if (name == "--lang") {
            // These numbers are the Language values listed beside ReportOptions::language.
            if (v == "chs")
                o.language = 1;
            else if (v == "en")
                o.language = 2;
            else if (v == "cht")
                o.language = 3;
            else
                return fail("--lang must be chs, en or cht: " + v);
        } else if (name == "--operator") {
            o.operatorName = v;
        } else if (name == "--out") {
            if (v.empty())
                return fail("--out needs a file");
            o.out = v;
        }
    }
    if (!seen.contains("--db"))
        return fail("--db FILE is required");
    if (!seen.contains("--from") || !seen.contains("--to"))
        return fail("--from and --to are required");
    if (!seen.contains("--report"))
        return fail("--report totals|abnormal|punches|daily is required");
    if (!seen.contains("--out"))
        return fail("--out FILE.pdf is required");
    // The run's own checks happen only here, after all of the report's options have passed; the
    // error text comes from the calculation's parser.
    const auto run = calc::ParseCalcOptions(runArgs, error);
    if (!run)
        return std::nullopt;
    o.run = *run;
    return o;
}

} // namespace kelvork::reportcli
