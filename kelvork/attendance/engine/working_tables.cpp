/*
 * Builds and maintains the run's in-memory working tables: the column layout of the totals table,
 * emptying, stable orderings and first-match lookups. DefineMemStat fixes which leave classes get
 * a MemStat column before any row is appended. AppendEmployee then sizes each row's LeaveClasses
 * to that layout, and ColumnOfClass maps a class id to its index in it. Every sort orders row
 * positions rather than rows and hands the resulting permutation to ApplyOrder, so each row is
 * moved about once. SortAfterRun applies the four post-run orders, and each lookup scans in the
 * vector's current order.
 */
#include "working_tables.h"

#include "row_order.h"

#include <algorithm>
#include <cctype>
#include <tuple>

#include "row_order.h"

namespace kelvork::engine {

namespace {

// The fixed names before the leave-class columns, in field order. Both FieldNames and
// DefineMemStat read this list, so a name added here becomes a field and also keeps a leave class
// of that name from getting a column.
const std::vector<std::string>& FixedStatFieldsBefore()
{
    static const std::vector<std::string> names = {
        "Lsh",       "Udept",      "Ucode",    "Uname",     "Normal",    "Actual",    "Latetime",
        "Earlytime", "Absenttime", "Overtime", "WOvertime", "HOvertime", "FOvertime", "Freeovertime",
        "Noin",      "Noout",      "Awaytime", "Busyleave", "Leave"};
    return names;
}

const std::vector<std::string>& FixedStatFieldsAfter()
{
    static const std::vector<std::string> names = {"Worktime", "Attrate"};
    return names;
}

// The cast to unsigned char keeps bytes above 127 from reaching tolower as negative values, which
// is undefined behaviour.
std::string Lower(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

std::vector<std::string> MemStatTable::FieldNames() const
{
    // Layout is the 19 fixed names, then one name per leave-class column, then Worktime and
    // Attrate. With two leave classes that gives 23 names.
    std::vector<std::string> names = FixedStatFieldsBefore();
    names.insert(names.end(), leaveClassNames.begin(), leaveClassNames.end());
    names.insert(names.end(), FixedStatFieldsAfter().begin(), FixedStatFieldsAfter().end());
    return names;
}

// Linear search in leaveClassIds, which DefineMemStat keeps parallel to leaveClassNames and so to
// every row's LeaveClasses. A class that DefineMemStat skipped for its name returns nullopt.
std::optional<std::size_t> MemStatTable::ColumnOfClass(int classid) const
{
    for (std::size_t i = 0; i < leaveClassIds.size(); ++i) {
        if (leaveClassIds[i] == classid)
            return i;
    }
    return std::nullopt;
}

MemStatRow& MemStatTable::AppendEmployee(std::string_view ucode, std::string_view udept,
                                         std::string_view uname)
{
    MemStatRow row;
    row.Ucode = ucode;
    row.Udept = udept;
    row.Uname = uname;
    // Sized from the current definition, so every row's figures line up with leaveClassNames.
    // Append sets Lsh.
    row.LeaveClasses.assign(leaveClassNames.size(), 0.0);
    return table.Append(std::move(row));
}

std::vector<MemStatDefinitionProblem> DefineMemStat(MemStatTable& memStat,
                                                    const std::vector<TLeaveClass>& leaveClasses)
{
    std::vector<MemStatDefinitionProblem> problems;
    // Emptying the rows first means no row keeps a LeaveClasses vector sized for an older
    // definition.
    memStat.table.Clear();
    memStat.leaveClassNames.clear();
    memStat.leaveClassIds.clear();
    // Lowercase names already in use, seeded with the 21 fixed names so that a class named "LEAVE"
    // clashes with Leave. Each accepted class adds its own name, so a later class with the same
    // name in any case is reported and the first one keeps the column.
    std::vector<std::string> taken;
    for (const auto& f : FixedStatFieldsBefore())
        taken.push_back(Lower(f));
    for (const auto& f : FixedStatFieldsAfter())
        taken.push_back(Lower(f));
    for (const TLeaveClass& c : leaveClasses) {
        const std::string key = Lower(c.Classname);
        if (c.Classname.empty()) {
            problems.push_back({c.Classid, c.Classname, "a leave class without a name has no column"});
            continue;
        }
        if (std::find(taken.begin(), taken.end(), key) != taken.end()) {
            problems.push_back({c.Classid, c.Classname,
                                "the name is already a field of the totals; the class has no column"});
            continue;
        }
        taken.push_back(key);
        memStat.leaveClassNames.push_back(c.Classname);
        memStat.leaveClassIds.push_back(c.Classid);
    }
    return problems;
}

void WorkingTables::Clear()
{
    // Only MemStat's rows are emptied; leaveClassNames and leaveClassIds stay. The numbered tables
    // restart at Lsh 1.
    MemRecord2.Clear();
    MemUClass.clear();
    MemAbnor.Clear();
    MemStat.table.Clear();
    MemDay.clear();
}

// ---------------------------------------------------------------------------------------------

namespace {

// A stable sort that compares rows but moves each row about once: the rows are ordered through
// their positions, then the order is applied in place.
template <typename Row, typename Less>
void StableSortRows(std::vector<Row>& rows, Less less)
{
    if (std::is_sorted(rows.begin(), rows.end(), less))
        return; // often so: nothing to move
    // Positions are sorted, not rows, and stable_sort keeps equal rows in insertion order. For
    // keys B, A, B the order becomes 1, 0, 2, so position k of the result takes the row that was
    // at order[k].
    std::vector<std::size_t> order(rows.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return less(rows[a], rows[b]); });
    ApplyOrder(rows, order);
}

} // namespace

void SortMemClass(std::vector<MemClassRow>& rows)
{
    StableSortRows(rows, [](const MemClassRow& a, const MemClassRow& b) { return a.OnTime < b.OnTime; });
}

void SortMemTab(std::vector<MemTabRow>& rows)
{
    StableSortRows(rows, [](const MemTabRow& a, const MemTabRow& b) {
        return std::tie(a.UDate, a.OnTime) < std::tie(b.UDate, b.OnTime);
    });
}

void SortMemUClassAfterRun(std::vector<MemUClassRow>& rows)
{
    // The same order as a stable sort on "Udept;Ucode;OnTime", found faster: a run appends the
    // periods employee by employee, so rows come in blocks of equal Udept and Ucode. The blocks
    // are ordered by those two fields, blocks of equal fields are joined, and each joined group
    // is ordered by OnTime (stable, so ties keep their order).
    if (rows.size() < 2)
        return;
    // A run that moved its rows over in this order leaves nothing to do.
    if (std::is_sorted(rows.begin(), rows.end(), [](const MemUClassRow& a, const MemUClassRow& b) {
            return std::tie(a.Udept, a.Ucode, a.OnTime) < std::tie(b.Udept, b.Ucode, b.OnTime);
        }))
        return;
    auto sameOwner = [](const MemUClassRow& a, const MemUClassRow& b) {
        return a.Udept == b.Udept && a.Ucode == b.Ucode;
    };
    // One entry per run of adjacent rows with the same Udept and Ucode. For owners A, A, B, A the
    // block starts are 0, 2, 3.
    std::vector<std::size_t> blockStart;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i == 0 || !sameOwner(rows[i - 1], rows[i]))
            blockStart.push_back(i);
    }
    const std::size_t blocks = blockStart.size();
    // The sentinel lets block b span blockStart[b] up to blockStart[b + 1], the last block
    // included.
    blockStart.push_back(rows.size());
    std::vector<std::size_t> blockOrder(blocks);
    for (std::size_t b = 0; b < blocks; ++b)
        blockOrder[b] = b;
    // Blocks are ordered by their first row's owner, and equal owners keep their relative order.
    // In the example the block order becomes 0, 2, 1 when A sorts before B.
    std::stable_sort(blockOrder.begin(), blockOrder.end(), [&](std::size_t a, std::size_t b) {
        const MemUClassRow& x = rows[blockStart[a]];
        const MemUClassRow& y = rows[blockStart[b]];
        return std::tie(x.Udept, x.Ucode) < std::tie(y.Udept, y.Ucode);
    });
    std::vector<std::size_t> order;
    order.reserve(rows.size());
    for (std::size_t k = 0; k < blocks;) {
        const std::size_t groupBegin = order.size();
        std::size_t next = k;
        // Collects consecutive sorted blocks whose owner equals block k's into one group. In the
        // example, group A takes blocks 0 and 2, giving positions 0, 1, 3, and group B takes
        // position 2.
        do {
            const std::size_t b = blockOrder[next];
            for (std::size_t i = blockStart[b]; i < blockStart[b + 1]; ++i)
                order.push_back(i);
            ++next;
        } while (next < blocks &&
                 sameOwner(rows[blockStart[blockOrder[k]]], rows[blockStart[blockOrder[next]]]));
        const auto byOnTime = [&](std::size_t a, std::size_t b) { return rows[a].OnTime < rows[b].OnTime; };
        const auto group = order.begin() + static_cast<std::ptrdiff_t>(groupBegin);
        // A group drawn from a single block is often already in OnTime order, so the sort is
        // skipped then.
        if (!std::is_sorted(group, order.end(), byOnTime))
            std::stable_sort(group, order.end(), byOnTime);
        k = next;
    }
    ApplyOrder(rows, order);
}

void SortMemAbnorAfterRun(std::vector<MemAbnorRow>& rows)
{
    StableSortRows(rows, [](const MemAbnorRow& a, const MemAbnorRow& b) {
        return std::tie(a.Udept, a.Ucode, a.Begintime) < std::tie(b.Udept, b.Ucode, b.Begintime);
    });
}

void SortMemStatAfterRun(std::vector<MemStatRow>& rows)
{
    StableSortRows(rows, [](const MemStatRow& a, const MemStatRow& b) {
        return std::tie(a.Udept, a.Ucode) < std::tie(b.Udept, b.Ucode);
    });
}

void SortMemDayAfterRun(std::vector<MemDayRow>& rows)
{
    StableSortRows(rows, [](const MemDayRow& a, const MemDayRow& b) {
        return std::tie(a.Udept, a.Ucode) < std::tie(b.Udept, b.Ucode);
    });
}

void SortAfterRun(WorkingTables& tables)
{
    SortMemAbnorAfterRun(tables.MemAbnor.rows);
    SortMemStatAfterRun(tables.MemStat.table.rows);
    SortMemUClassAfterRun(tables.MemUClass);
    SortMemDayAfterRun(tables.MemDay);
}

// Linear scan: when keys repeat, the row returned depends on the vector's current order, which a
// sort changes.
MemTabRow* FindMemTab(std::vector<MemTabRow>& rows, std::string_view udate, std::string_view timeName)
{
    for (auto& r : rows) {
        if (r.UDate == udate && r.TimeName == timeName)
            return &r;
    }
    return nullptr;
}

MemRecordRow* FindMemRecordByLsh(std::vector<MemRecordRow>& rows, int lsh)
{
    // Rows are appended in Lsh order, so the number usually is the position.
    if (lsh >= 1 && static_cast<std::size_t>(lsh) <= rows.size() && rows[lsh - 1].Lsh == lsh) {
        return &rows[lsh - 1];
    }
    // Fallback for a table whose positions no longer match Lsh, for example Lsh 5 sitting at index
    // 3 after two rows were removed.
    for (auto& r : rows) {
        if (r.Lsh == lsh)
            return &r;
    }
    return nullptr;
}

MemRecordRow* FindMemRecord(std::vector<MemRecordRow>& rows, std::string_view ucode,
                            std::string_view checktime)
{
    for (auto& r : rows) {
        if (r.Ucode == ucode && r.Checktime == checktime)
            return &r;
    }
    return nullptr;
}

// Matches on Ucode alone and returns the first such row.
MemStatRow* FindMemStat(std::vector<MemStatRow>& rows, std::string_view ucode)
{
    for (auto& r : rows) {
        if (r.Ucode == ucode)
            return &r;
    }
    return nullptr;
}

MemDayRow* FindMemDay(std::vector<MemDayRow>& rows, std::string_view ucode)
{
    for (auto& r : rows) {
        if (r.Ucode == ucode)
            return &r;
    }
    return nullptr;
}

} // namespace kelvork::engine
