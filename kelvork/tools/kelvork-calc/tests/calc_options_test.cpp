// The command line of kelvork-calc: what it accepts, and the one line it gives for what it refuses.
#include "calc_options.h"

#include <gtest/gtest.h>

namespace kelvork::calc {
namespace {

// Lets a case leave out the message; the message is copied out even when parsing succeeds.
std::optional<CalcOptions> parse(const std::vector<std::string>& args, std::string* error = nullptr)
{
    std::string e;
    auto o = ParseCalcOptions(args, e);
    if (error)
        *error = e;
    return o;
}

TEST(CalcOptions, RunWithDefaultsAndWithEveryOption)
{
    // The smallest run line: times default to 1 (00:00:01) and 86399 (23:59:59), the table to
    // MemStat and the format to CSV.
    auto o = parse({"--db", "a.db", "--from", "2004-01-01", "--to", "2004-01-31"});
    ASSERT_TRUE(o);
    EXPECT_EQ(o->db, "a.db");
    EXPECT_EQ(o->from, *engine::ParseDateText("2004-01-01"));
    EXPECT_EQ(o->to, *engine::ParseDateText("2004-01-31"));
    EXPECT_EQ(o->fromTime, 1);
    EXPECT_EQ(o->toTime, 86399);
    EXPECT_EQ(o->table, TableName::MemStat);
    EXPECT_EQ(o->format, OutputFormat::Csv);
    EXPECT_FALSE(o->dept || o->user || o->out);

    // Mixes "--name=value" with a separate value and uses a lowercase table name. "12:30:05" reads
    // as 12*3600+30*60+5 = 45005.
    o = parse({"--db=a.db", "--from=2004-01-01", "--to", "2004-01-01", "--from-time", "00:00:00",
               "--to-time=12:30:05", "--dept", "3", "--table", "memrecord2", "--format", "json", "--out",
               "r.json"});
    ASSERT_TRUE(o);
    // 00:00:00 is accepted and gives 0, below the default of 1.
    EXPECT_EQ(o->fromTime, 0);
    EXPECT_EQ(o->toTime, 12 * 3600 + 30 * 60 + 5);
    EXPECT_EQ(o->dept, 3);
    EXPECT_EQ(o->table, TableName::MemRecord2);
    EXPECT_EQ(o->format, OutputFormat::Json);
    EXPECT_EQ(o->out, "r.json");

    // --init needs no dates.
    o = parse({"--db", "a.db", "--init"});
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->init);

    // --explain defaults to chs text.
    o = parse({"--db", "a.db", "--explain", "--user", "7", "--from", "2004-01-01", "--to", "2004-01-01"});
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->explain);
    EXPECT_EQ(o->lang, "chs");
    EXPECT_FALSE(o->explainJson);
    // With --explain, --format json sets explainJson and leaves the table format alone.
    o = parse({"--db", "a.db", "--explain", "--user", "7", "--from", "2004-01-01", "--to", "2004-01-01",
               "--lang", "cht", "--format", "json"});
    ASSERT_TRUE(o);
    EXPECT_EQ(o->lang, "cht");
    EXPECT_TRUE(o->explainJson);
}

TEST(CalcOptions, BadCommandLinesSayWhatIsWrong)
{
    // Each case pairs a command line with its exact message. The order of checks shows: "--from"
    // without "--to" reports that both are required, not a date error. 2004-02-30 fails as a date
    // that does not exist, "2004-1-31" fails for lacking a zero, and 24:00:00 lies past the last
    // time of a day.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{}, "--db FILE is required"},
        {{"--db", "a.db"}, "--from and --to are required (or --init)"},
        {{"--db", "a.db", "--from", "2004-01-01"}, "--from and --to are required (or --init)"},
        {{"--db", "a.db", "--from", "2004-02-30", "--to", "2004-03-01"},
         "--from is not a date yyyy-mm-dd: 2004-02-30"},
        {{"--db", "a.db", "--from", "2004-01-01", "--to", "2004-1-31"},
         "--to is not a date yyyy-mm-dd: 2004-1-31"},
        {{"--db", "a.db", "--from", "2004-01-02", "--to", "2004-01-01"},
         "--from 2004-01-02 is after --to 2004-01-01"},
        {{"--db", "a.db", "--from", "2004-01-01", "--to", "2004-01-01", "--from-time", "24:00:00"},
         "--from-time is not a time HH:mm:ss: 24:00:00"},
        {{"--db", "a.db", "--from", "2004-01-01", "--to", "2004-01-01", "--to-time", "8:00"},
         "--to-time is not a time HH:mm:ss: 8:00"},
        {{"--db", "a.db", "--from", "2004-01-01", "--to", "2004-01-01", "--dept", "x"},
         "--dept is not a department number: x"},
        {{"--db", "a.db", "--from", "2004-01-01", "--to", "2004-01-01", "--dept", "1", "--user", "7"},
         "--dept and --user exclude each other"},
        {{"--db", "a.db", "--from", "2004-01-01", "--to", "2004-01-01", "--table", "MemTab"},
         "--table must be MemRecord2, MemUClass, MemAbnor, MemStat or MemDay: MemTab"},
        {{"--db", "a.db", "--from", "2004-01-01", "--to", "2004-01-01", "--format", "xml"},
         "--format must be csv or json: xml"},
        {{"--db", "a.db", "--init", "--from", "2004-01-01"}, "--init takes only --db"},
        {{"--db", "a.db", "--db", "b.db"}, "--db is given twice"},
        {{"--db"}, "--db needs a value"},
        {{"--db", "a.db", "--verbose"}, "unknown argument --verbose (see --help)"},
        {{"a.db"}, "unknown argument a.db (see --help)"},
        {{"--db", "a.db", "--explain", "--from", "2004-01-01", "--to", "2004-01-01"},
         "--explain needs --user USERID"},
        {{"--db", "a.db", "--explain", "--user", "7", "--from", "2004-01-01", "--to", "2004-01-01", "--table",
          "MemStat"},
         "--explain writes the trace of one employee: no --table or --dept"},
        {{"--db", "a.db", "--explain", "--user", "7", "--from", "2004-01-01", "--to", "2004-01-01",
          "--format", "csv"},
         "--format must be text or json with --explain: csv"},
        {{"--db", "a.db", "--explain=yes"}, "--explain takes no value"},
        {{"--db", "a.db", "--from", "2004-01-01", "--to", "2004-01-01", "--format", "text"},
         "--format must be csv or json: text"},
        {{"--db", "a.db", "--from", "2004-01-01", "--to", "2004-01-01", "--lang", "en"},
         "--lang goes with --explain"},
        {{"--db", "a.db", "--explain", "--user", "7", "--from", "2004-01-01", "--to", "2004-01-01", "--lang",
          "fr"},
         "--lang must be chs, en or cht: fr"},
    };
    // The expected text is streamed into the failure so a failing case can be identified.
    for (const auto& [args, expected] : cases) {
        std::string error;
        EXPECT_FALSE(parse(args, &error)) << expected;
        EXPECT_EQ(error, expected);
    }
}

// NumberText is tested here, although it belongs to the table output.
TEST(CalcOptions, ShortestRoundTripNumbers)
{
    EXPECT_EQ(NumberText(0.25), "0.25");
    EXPECT_EQ(NumberText(16), "16");
    EXPECT_EQ(NumberText(5.5), "5.5");
    EXPECT_EQ(NumberText(-0.0), "0");
    // Shows that the shortest round-trip text keeps all 17 digits here, rather than rounding to
    // 0.3.
    EXPECT_EQ(NumberText(0.1 + 0.2), "0.30000000000000004");
    EXPECT_EQ(NumberText(-3), "-3");
}

} // namespace
} // namespace kelvork::calc
