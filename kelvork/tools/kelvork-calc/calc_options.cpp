/*
 * Turns kelvork-calc's argument list into CalcOptions or one error text. ParseCalcOptions reads
 * the list in one pass, taking each option as "--name value" or "--name=value". It checks each
 * value as it comes and records which names were seen. The checks that link options run once the
 * whole list is read: what --init and --explain allow, the required dates and their order, and
 * --dept against --user. ParseClock and ParseWhole are the strict number readers it uses.
 */
#include "calc_options.h"

#include <charconv>
#include <set>

namespace kelvork::calc {

namespace {

// "HH:mm:ss" exactly, a real time of day: seconds after midnight.
std::optional<int> ParseClock(const std::string& text)
{
    // Only the exact shape passes: "08:30:00" does, while "8:30:00" (seven characters) or
    // "08-30-00" fails before any digit is read.
    if (text.size() != 8 || text[2] != ':' || text[5] != ':')
        return std::nullopt;
    int parts[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        const char* begin = text.data() + i * 3;
        // The pairs start at offsets 0, 3 and 6, and from_chars must consume both characters of
        // each, so a space or a plus sign fails.
        auto [end, ec] = std::from_chars(begin, begin + 2, parts[i]);
        if (ec != std::errc() || end != begin + 2)
            return std::nullopt;
    }
    if (parts[0] > 23 || parts[1] > 59 || parts[2] > 59)
        return std::nullopt;
    // For example, 08:30:15 gives 8*3600 + 30*60 + 15 = 30615.
    return parts[0] * 3600 + parts[1] * 60 + parts[2];
}

std::optional<int> ParseWhole(const std::string& text)
{
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be read as an int. "12" gives 12, "12a" fails because end stops short,
    // and a number beyond int's range fails with result_out_of_range.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace

// Lists three forms: --init, a table run and an --explain trace of one employee.
const char* CalcUsage()
{
    return "usage: kelvork-calc --db FILE --init\n"
           "       kelvork-calc --db FILE --from yyyy-mm-dd --to yyyy-mm-dd [--from-time HH:mm:ss] "
           "[--to-time HH:mm:ss]\n"
           "                    [--dept DEPTID | --user USERID] [--table "
           "MemRecord2|MemUClass|MemAbnor|MemStat|MemDay]\n"
           "                    [--format csv|json] [--out FILE]\n"
           "       kelvork-calc --db FILE --explain --user USERID --from yyyy-mm-dd --to yyyy-mm-dd\n"
           "                    [--from-time HH:mm:ss] [--to-time HH:mm:ss] [--lang chs|en|cht] "
           "[--format text|json] [--out FILE]\n";
}

std::optional<CalcOptions> ParseCalcOptions(const std::vector<std::string>& args, std::string& error)
{
    // Only these names take a value; --help, --init and --explain are handled before this set is
    // consulted.
    static const std::set<std::string> valued = {"--db",      "--from", "--to",   "--from-time",
                                                 "--to-time", "--dept", "--user", "--table",
                                                 "--format",  "--out",  "--lang"};
    CalcOptions o;
    std::set<std::string> seen;
    std::optional<std::string> from, to, format;
    // fail stores the message for the caller and yields an empty result, so each error is a single
    // return.
    auto fail = [&](const std::string& text) -> std::optional<CalcOptions> {
        error = text;
        return std::nullopt;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> value;
        // Only arguments starting with "--" are split, at the first '='. For example, --out=a=b
        // gives --out with the value "a=b". A value taken from the next argument is never split.
        if (const auto eq = name.find('='); name.starts_with("--") && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name.resize(eq);
        }
        // --help returns at once, so arguments after it are not examined; errors before it have
        // already failed.
        if (name == "--help" || name == "-h") {
            o.help = true;
            return o;
        }
        if (name == "--init" || name == "--explain") {
            if (value)
                return fail(name + " takes no value");
            (name == "--init" ? o.init : o.explain) = true;
            // The flags go into seen as well, which the --init count after the loop relies on.
            seen.insert(name);
            continue;
        }
        if (!valued.contains(name))
            return fail("unknown argument " + args[i] + " (see --help)");
        // seen.insert reports a repeat, so each valued option may appear only once.
        if (!seen.insert(name).second)
            return fail(name + " is given twice");
        if (!value) {
            if (i + 1 >= args.size())
                return fail(name + " needs a value");
            // The next argument is taken as the value whatever it holds, so "--out --db" gives the
            // file name "--db".
            value = args[++i];
        }
        const std::string& v = *value;
        if (name == "--db") {
            if (v.empty())
                return fail("--db needs a file");
            o.db = v;
        } else if (name == "--from") {
            from = v;
        } else if (name == "--to") {
            to = v;
        } else if (name == "--from-time" || name == "--to-time") {
            const auto t = ParseClock(v);
            if (!t)
                return fail(name + " is not a time HH:mm:ss: " + v);
            (name == "--from-time" ? o.fromTime : o.toTime) = *t;
        } else if (name == "--dept") {
            const auto d = ParseWhole(v);
            if (!d)
                return fail("--dept is not a department number: " + v);
            o.dept = *d;
        } else if (name == "--user") {
            if (v.empty())
                return fail("--user needs an employee number");
            o.user = v;
        } else if (name == "--table") {
            const auto t = ParseTableName(v);
            if (!t)
                return fail("--table must be MemRecord2, MemUClass, MemAbnor, MemStat or MemDay: " + v);
            o.table = *t;
        } else if (name == "--format") {
            // text is accepted here although it suits only --explain. The final choice waits until
            // after the loop, because --explain may come after --format; only the message already
            // depends on it.
            if (v != "csv" && v != "json" && v != "text")
                return fail(o.explain ? "--format must be text or json with --explain: " + v
                                      : "--format must be csv or json: " + v);
            format = v;
        } else if (name == "--lang") {
            if (v != "chs" && v != "en" && v != "cht")
                return fail("--lang must be chs, en or cht: " + v);
            o.lang = v;
        } else if (name == "--out") {
            if (v.empty())
                return fail("--out needs a file");
            o.out = v;
        }
    }
    // --db is required in every mode, including --init.
    if (o.db.empty())
        return fail("--db FILE is required");
    if (o.init) {
        // seen already holds --db and --init, so any third name means another option came with
        // --init, --explain included.
        if (seen.size() > 2)
            return fail("--init takes only --db");
        return o;
    }
    if (o.explain) {
        if (!o.user)
            return fail("--explain needs --user USERID");
        if (seen.contains("--table") || seen.contains("--dept"))
            return fail("--explain writes the trace of one employee: no --table or --dept");
        // Checked again with the final --explain setting, which refuses a csv given before
        // --explain.
        if (format && *format != "text" && *format != "json")
            return fail("--format must be text or json with --explain: " + *format);
        o.explainJson = format && *format == "json";
    } else {
        if (seen.contains("--lang"))
            return fail("--lang goes with --explain");
        // Without --format, the default in CalcOptions stays. text is refused here because it goes
        // only with --explain.
        if (format == "csv")
            o.format = OutputFormat::Csv;
        else if (format == "json")
            o.format = OutputFormat::Json;
        else if (format)
            return fail("--format must be csv or json: " + *format);
    }
    // The dates are checked only after the mode checks, so --init never needs them.
    if (!from || !to)
        return fail("--from and --to are required (or --init)");
    const auto f = engine::ParseDateText(*from);
    if (!f)
        return fail("--from is not a date yyyy-mm-dd: " + *from);
    const auto t = engine::ParseDateText(*to);
    if (!t)
        return fail("--to is not a date yyyy-mm-dd: " + *to);
    // A single day, with --from equal to --to, passes; only a reversed range fails.
    if (*f > *t)
        return fail("--from " + *from + " is after --to " + *to);
    // With --explain, --dept was already refused above, so this matters for table runs.
    if (o.dept && o.user)
        return fail("--dept and --user exclude each other");
    // o.from and o.to are set only once every check has passed.
    o.from = *f;
    o.to = *t;
    return o;
}

} // namespace kelvork::calc
