/*
 * Checks the row tables' building blocks: text fields that cut values to a width in characters and
 * share long texts among copies, the MemStat column layout built from leave classes, the sort
 * orders of three tables and lookups by running number or key. The sort tests generate many rows
 * with repeated keys from a fixed seed and record each row's input position, so the result must
 * match std::stable_sort row for row.
 */
#include "working_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

namespace kelvork::engine {
namespace {

TEST(WorkingTables, TextFieldsHoldAtMostTheirWidthInCharacters)
{
    MemTabRow row;
    // Fields cut by characters, not bytes: 50 ASCII characters keep 20, and 21 three-byte
    // characters keep 20 whole ones, 60 bytes; Utype keeps one character.
    row.Udept = std::string(50, 'D');
    EXPECT_EQ(row.Udept.str(), std::string(20, 'D'));
    // Twenty-one Chinese characters (three bytes each) keep twenty whole characters.
    std::string name;
    for (int i = 0; i < 21; ++i)
        name += "部";
    row.TimeName = name;
    EXPECT_EQ(row.TimeName.str().size(), 60u);
    MemRecordRow rec;
    rec.Utype = "IO";
    EXPECT_EQ(rec.Utype, "I");
    // A broken sequence is cut byte by byte and never leaves half a character it kept.
    EXPECT_EQ(FitText("ab\xE9\x83", 3), "ab\xE9");
    EXPECT_EQ(FitText("a部b", 2), "a部");
    EXPECT_EQ(FitText("", 0), "");
    // Long texts live outside the field; copies, moves and self-assignment keep them whole.
    Text<30> a = std::string(60, 'x');
    Text<30> b = a;
    Text<30> c = std::move(b);
    // c takes part of its own text: the new block is filled before the old one is released.
    c = c.view().substr(2, 25);
    // Three bytes go inline; the word is built before the block is released, and the release frees
    // it, as c has already moved to a new block.
    a = a.view().substr(0, 3);
    EXPECT_EQ(c.str(), std::string(25, 'x'));
    EXPECT_EQ(a.str(), "xxx");
    EXPECT_TRUE(b.empty());
    c = a;
    EXPECT_EQ(c, a);
    // Copies share a long text; giving either a new value leaves the other as it was, at every
    // length around the seven bytes a text holds inside itself.
    for (std::size_t n : {0u, 6u, 7u, 8u, 19u}) {
        // 7 is the last length held inline and 8 the first kept in a block, so both forms and the
        // switch between them are covered.
        Text<20> first = std::string(n, 'a');
        Text<20> second = first;
        first = std::string(n, 'b');
        EXPECT_EQ(second.str(), std::string(n, 'a'));
        const Text<20>& same = second;
        // Self-assignment retains before it releases, so a shared block survives.
        second = same;
        EXPECT_EQ(second.str(), std::string(n, 'a'));
        // A wider field's text is cut when it does not fit a narrower one.
        Text<6> narrow = second;
        EXPECT_EQ(narrow.str(), std::string(std::min<std::size_t>(n, 6), 'a'));
    }
}

TEST(WorkingTables, MemStatHasOneColumnPerLeaveClassAfterLeave)
{
    MemStatTable stat;
    // Classes 3 and 1 become columns in the given order; 4 differs from the fixed Leave column
    // only by case, 5 repeats A and 6 has no name, so each is reported by Classid and gets no
    // column.
    std::vector<TLeaveClass> classes = {
        {3, "A", 0, "a"}, {1, "B", 0, "b"}, {4, "leave", 0, "x"}, {5, "A", 0, "y"}, {6, "", 0, ""}};
    auto problems = DefineMemStat(stat, classes);
    auto names = stat.FieldNames();
    std::vector<std::string> tail(names.end() - 5, names.end());
    EXPECT_EQ(tail, (std::vector<std::string> {"Leave", "A", "B", "Worktime", "Attrate"}));
    EXPECT_EQ(names.front(), "Lsh");
    ASSERT_EQ(problems.size(), 3u); // a fixed name in other letter case, a repeated name, no name
    EXPECT_EQ(problems[0].Classid, 4);
    EXPECT_EQ(problems[1].Classid, 5);
    EXPECT_EQ(problems[2].Classid, 6);
    // ColumnOfClass counts among the leave-class columns, A being 0 and B 1; a rejected class has
    // none.
    EXPECT_EQ(stat.ColumnOfClass(1), 1u);
    EXPECT_FALSE(stat.ColumnOfClass(4).has_value());
    // Rows are numbered from 1 as appended and carry one zero per accepted leave class.
    MemStatRow& row = stat.AppendEmployee("7", "Dept", "Ann");
    EXPECT_EQ(row.Lsh, 1);
    EXPECT_EQ(row.LeaveClasses, (std::vector<double> {0, 0}));
    EXPECT_EQ(stat.AppendEmployee("8", "Dept", "Bob").Lsh, 2);
    // Redefining the columns drops all rows, and numbering starts again at 1.
    DefineMemStat(stat, {});
    EXPECT_TRUE(stat.table.rows.empty());
    EXPECT_EQ(stat.AppendEmployee("9", "", "").Lsh, 1);
}

TEST(WorkingTables, OrdersAreStableAndCompareAsText)
{
    std::vector<MemTabRow> tab(4);
    // Sorted by date then start time, both as text; b and d have equal keys and keep their input
    // order, giving c b d a.
    const char* data[][3] = {{"2004-01-06", "2004-01-06 08:00", "a"},
                             {"2004-01-05", "2004-01-05 08:00", "b"},
                             {"2004-01-05", "2004-01-04 22:00", "c"},
                             {"2004-01-05", "2004-01-05 08:00", "d"}};
    for (std::size_t i = 0; i < tab.size(); ++i) {
        tab[i].UDate = data[i][0];
        tab[i].OnTime = data[i][1];
        tab[i].TimeName = data[i][2];
    }
    SortMemTab(tab);
    std::string order;
    for (const auto& r : tab)
        order += r.TimeName.str();
    EXPECT_EQ(order, "cbda");

    std::vector<MemStatRow> stat(3);
    stat[0].Udept = "B";
    stat[0].Ucode = "1";
    stat[1].Udept = "A";
    stat[1].Ucode = "9";
    stat[2].Udept = "A";
    stat[2].Ucode = "10"; // text order: "10" before "9"
    // Sorted by department then code as text: A's 10 and 9, then B's 1.
    SortMemStatAfterRun(stat);
    EXPECT_EQ(stat[0].Ucode, "10");
    EXPECT_EQ(stat[1].Ucode, "9");
    EXPECT_EQ(stat[2].Ucode, "1");
}

TEST(WorkingTables, LargeTablesSortLikeAStableSort)
{
    std::vector<MemStatRow> rows(2000);
    // A fixed seed makes the rows the same each run; five departments and fifty codes over 2000
    // rows repeat keys often.
    unsigned seed = 12345;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        seed = seed * 1103515245u + 12345u;
        rows[i].Udept = std::string(1, static_cast<char>('A' + (seed >> 16) % 5));
        rows[i].Ucode = std::to_string((seed >> 8) % 50);
        rows[i].Lsh = static_cast<int>(i);
    }
    std::vector<MemStatRow> expected = rows;
    std::stable_sort(expected.begin(), expected.end(), [](const MemStatRow& a, const MemStatRow& b) {
        return std::tie(a.Udept, a.Ucode) < std::tie(b.Udept, b.Ucode);
    });
    SortMemStatAfterRun(rows);
    for (std::size_t i = 0; i < rows.size(); ++i)
        ASSERT_EQ(rows[i].Lsh, expected[i].Lsh) << i;
}

TEST(WorkingTables, PeriodListSortsLikeAStableSort)
{
    // Blocks of one employee, an employee appearing in two separate blocks, equal start times.
    std::vector<MemUClassRow> rows;
    unsigned seed = 777;
    // Sixty blocks of one to five rows share a department and code; a pair can come again in a
    // later block, and start times take three values, so ties are common.
    for (int block = 0; block < 60; ++block) {
        seed = seed * 1103515245u + 12345u;
        const std::string dept(1, static_cast<char>('A' + (seed >> 16) % 3));
        const std::string code = std::to_string((seed >> 8) % 20);
        for (int k = 0; k < 1 + static_cast<int>((seed >> 4) % 5); ++k) {
            MemUClassRow r;
            r.Udept = dept;
            r.Ucode = code;
            seed = seed * 1103515245u + 12345u;
            r.OnTime = "2004-01-0" + std::to_string(1 + (seed >> 16) % 3) + " 08:00";
            r.TimeID = static_cast<int>(rows.size());
            rows.push_back(r);
        }
    }
    std::vector<MemUClassRow> expected = rows;
    std::stable_sort(expected.begin(), expected.end(), [](const MemUClassRow& a, const MemUClassRow& b) {
        return std::tie(a.Udept, a.Ucode, a.OnTime) < std::tie(b.Udept, b.Ucode, b.OnTime);
    });
    SortMemUClassAfterRun(rows);
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        ASSERT_EQ(rows[i].TimeID, expected[i].TimeID) << i;
}

TEST(WorkingTables, LookupsByIndex)
{
    NumberedTable<MemRecordRow> rec;
    for (const char* t : {"2004-01-05 08:00:00", "2004-01-05 17:00:00"}) {
        MemRecordRow r;
        r.Ucode = "7";
        r.Checktime = t;
        rec.Append(r);
    }
    // Rows are numbered from 1, so Lsh 2 is the second punch; FindMemRecord matches Ucode and
    // Checktime, and an unknown code gives nullptr.
    EXPECT_EQ(FindMemRecordByLsh(rec.rows, 2)->Checktime, "2004-01-05 17:00:00");
    EXPECT_EQ(FindMemRecord(rec.rows, "7", "2004-01-05 08:00:00")->Lsh, 1);
    EXPECT_EQ(FindMemRecord(rec.rows, "8", "2004-01-05 08:00:00"), nullptr);
    rec.Clear();
    MemRecordRow r;
    EXPECT_EQ(rec.Append(r).Lsh, 1);

    std::vector<MemTabRow> tab(2);
    tab[0].UDate = "2004-01-05";
    tab[0].TimeName = "A";
    tab[1].UDate = "2004-01-05";
    tab[1].TimeName = "B";
    // FindMemTab matches date and period name together.
    EXPECT_EQ(FindMemTab(tab, "2004-01-05", "B"), &tab[1]);
    EXPECT_EQ(FindMemTab(tab, "2004-01-06", "B"), nullptr);
}

} // namespace
} // namespace kelvork::engine
