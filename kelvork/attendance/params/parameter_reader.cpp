/*
 * Reads the BasePara row, the Statitems rows and the LeaveClass rows into the core's parameter
 * records. Each reader starts from a fresh row's values and replaces them value by value through
 * ColumnReader. An unreadable value is added to the problems list and the fresh value stays; only
 * a failed query ends a read with a failure status. readAttendanceParameters runs the three loads
 * in order and stops at the first failure. readBasePara and readLeaveClasses read into a local
 * copy and hand it over only when the read worked, so a failed read leaves the caller's record as
 * it was.
 */
#include "parameter_reader.h"

#include "column_reader.h"

#include <array>

namespace kelvork::params {

using engine::RunProblem;
using loader::ColumnReader;

// freshBasePara uses the same name, so a database without a BasePara row and a newly inserted row
// show the same company.
QString defaultCompanyName() { return QStringLiteral("总公司"); }

namespace {

// The item names older databases hold, in the order of kStatItemNames.
const std::array<const char*, engine::StatItemCount> kOldItemNames = {
    "正常", "迟到", "早退", "公出", "请假", "旷工", "外出", "加班", "自由加班"};

// A value of a parameter row that cannot be read: reported, and the fresh row's value kept.
template <typename T>
void keepDefault(ColumnReader& r, T read, T& field, std::vector<RunProblem>& problems,
                 const std::string& what)
{
    // `read` was already taken by the caller, and Usable tells whether that read worked. On
    // failure, the problem names the table and the reader's bad values. BeginRow, the same call
    // each row starts with, is then made before the next column is read.
    if (r.Usable()) {
        field = read;
        return;
    }
    problems.push_back({{}, what, r.BadValues(), "value cannot be read; a new row's value is used"});
    r.BeginRow();
}

// A fresh row: the columns' defaults.
engine::TBasePar freshBasePara()
{
    // The flags Noclockin, Noclockout, Isovertime, IsovertimeIn, DeductIn and DeductOut are not
    // set here and keep what a default-constructed TBasePar holds.
    engine::TBasePar p;
    p.Company = defaultCompanyName().toStdString();
    p.Twoday = 0;
    p.Latetime = 0;
    p.Leavetime = 0;
    p.Overtime = 0;
    p.Workdaylong = 480;
    p.WOvertime = p.HOvertime = p.FOvertime = 1;
    p.OvertimeIn = 0;
    return p;
}

DbStatus loadBasePara(Database& db, engine::TBasePar& p, std::vector<RunProblem>& problems, bool* found)
{
    // The column order of this select fixes the indices 0 to 15 read below, so a column added or
    // moved here must be matched there.
    Query q = db.query(QStringLiteral(
        "select Company, Twoday, Noclockin, Noclockout, Isovertime, Latetime, Leavetime, Overtime, "
        "Workdaylong, "
        "WOvertime, HOvertime, FOvertime, IsovertimeIn, OvertimeIn, DeductIn, DeductOut from BasePara"));
    // Only the first row is read, and any further BasePara rows are ignored.
    const bool has = q.next();
    if (found)
        *found = has;
    if (has) {
        ColumnReader r(q, "BasePara");
        const std::string table = "BasePara";
        // Company is read without keepDefault, so no problem is ever noted for it.
        p.Company = r.Text(0);
        keepDefault(r, r.Integer(1, "Twoday"), p.Twoday, problems, table);
        keepDefault(r, r.Flag(2, "Noclockin"), p.Noclockin, problems, table);
        keepDefault(r, r.Flag(3, "Noclockout"), p.Noclockout, problems, table);
        keepDefault(r, r.Flag(4, "Isovertime"), p.Isovertime, problems, table);
        keepDefault(r, r.Integer(5, "Latetime"), p.Latetime, problems, table);
        keepDefault(r, r.Integer(6, "Leavetime"), p.Leavetime, problems, table);
        keepDefault(r, r.Integer(7, "Overtime"), p.Overtime, problems, table);
        keepDefault(r, r.Integer(8, "Workdaylong"), p.Workdaylong, problems, table);
        keepDefault(r, r.Number(9, "WOvertime"), p.WOvertime, problems, table);
        keepDefault(r, r.Number(10, "HOvertime"), p.HOvertime, problems, table);
        keepDefault(r, r.Number(11, "FOvertime"), p.FOvertime, problems, table);
        keepDefault(r, r.Flag(12, "IsovertimeIn"), p.IsovertimeIn, problems, table);
        keepDefault(r, r.Integer(13, "OvertimeIn"), p.OvertimeIn, problems, table);
        keepDefault(r, r.Flag(14, "DeductIn"), p.DeductIn, problems, table);
        keepDefault(r, r.Flag(15, "DeductOut"), p.DeductOut, problems, table);
    }
    // On a query failure, `p` may already hold the values of the row that was read.
    return q.ok() ? DbStatus::success()
                  : DbStatus::failure(QStringLiteral("Reading BasePara: %1").arg(q.error()));
}

// One Statitems row as stored, kept until the rows are matched to the fixed item slots by name.
struct StoredItem {
    QString name;
    engine::TStatItem item;
    std::string bad; // unreadable values, "" when none
};

DbStatus loadStatItems(Database& db, engine::TStatItems& items, std::vector<RunProblem>& problems)
{
    // Item slots that find no row below keep these defaults.
    items = engine::DefaultStatItems();
    std::vector<StoredItem> stored;
    Query q = db.query(
        QStringLiteral("select Itemname, Units, MinUnit, SRControl, Isaddup, Istimes from Statitems"));
    ColumnReader r(q, "Statitems");
    while (q.next()) {
        r.BeginRow();
        StoredItem s;
        s.name = q.value(0).toString();
        // Each value separately: an unreadable one keeps a new row's value.
        const engine::TStatItem fresh;
        s.item.Units = r.Integer(1, "Units");
        if (!r.Usable()) {
            // Each bad value is followed by a space. For example, two bad columns give "x y ", and
            // the trailing space is removed when the problem is reported.
            s.bad += r.BadValues() + ' ';
            s.item.Units = fresh.Units;
            r.BeginRow();
        }
        s.item.MinUnit = r.Number(2, "MinUnit");
        if (!r.Usable()) {
            s.bad += r.BadValues() + ' ';
            s.item.MinUnit = fresh.MinUnit;
            r.BeginRow();
        }
        s.item.SRControl = r.Integer(3, "SRControl");
        if (!r.Usable()) {
            s.bad += r.BadValues() + ' ';
            s.item.SRControl = fresh.SRControl;
            r.BeginRow();
        }
        s.item.Isaddup = r.Flag(4, "Isaddup");
        if (!r.Usable()) {
            s.bad += r.BadValues() + ' ';
            // The flags fall back to false directly, not to the fresh item's value.
            s.item.Isaddup = false;
            r.BeginRow();
        }
        s.item.Istimes = r.Flag(5, "Istimes");
        if (!r.Usable()) {
            s.bad += r.BadValues() + ' ';
            s.item.Istimes = false;
            r.BeginRow();
        }
        stored.push_back(std::move(s));
    }
    // On a query failure, no row is matched, and `items` keeps the defaults set above.
    if (!q.ok())
        return DbStatus::failure(QStringLiteral("Reading Statitems: %1").arg(q.error()));

    // Finds the first stored row whose name, trimmed and compared without letter case, equals
    // `name`. A stored " ABC " would match a wanted "abc".
    auto find = [&](const char* name) -> const StoredItem* {
        const QString wanted = QString::fromUtf8(name);
        for (const StoredItem& s : stored)
            if (s.name.trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
                return &s;
        return nullptr;
    };
    for (std::size_t i = 0; i < engine::StatItemCount; ++i) {
        const StoredItem* s = find(engine::kStatItemNames[i]);
        // The current name is preferred, and the old name is tried only when no row carries the
        // current one.
        if (s == nullptr)
            s = find(kOldItemNames[i]);
        if (s == nullptr)
            continue;
        items[i] = s->item;
        // The slot always gets the current name, even when the row was found by its old name or
        // with other spacing or case.
        items[i].Itemname = engine::kStatItemNames[i];
        // Bad values are reported only for rows that were matched; a row no slot uses is dropped
        // silently.
        if (!s->bad.empty()) {
            std::string values = s->bad;
            values.pop_back();
            problems.push_back({{},
                                "Statitems",
                                "Itemname=" + std::string(engine::kStatItemNames[i]) + " " + values,
                                "value cannot be read; a new row's value is used"});
        }
    }
    return DbStatus::success();
}

DbStatus loadLeaveClasses(Database& db, std::vector<engine::TLeaveClass>& classes,
                          std::vector<RunProblem>& problems)
{
    classes.clear();
    Query q = db.query(
        QStringLiteral("select Classid, Classname, ViewColor, Showas from LeaveClass order by Classid"));
    ColumnReader r(q, "LeaveClass");
    while (q.next()) {
        r.BeginRow();
        engine::TLeaveClass c;
        // One Usable check follows both reads, so a failure in either column drops the row.
        c.Classid = r.Integer(0, "Classid");
        c.Classname = r.Text(1);
        if (!r.Usable()) {
            // The row is dropped, so every listed class has a readable Classid.
            r.ReportRow(problems, {}, "leave class \"" + c.Classname + "\" left out");
            continue;
        }
        c.ViewColor = r.Integer(2, "ViewColor"); // only shown: 0 when unreadable
        if (!r.Usable())
            r.ReportRow(problems, {}, "leave class \"" + c.Classname + "\" shown without its colour");
        c.Showas = r.Text(3);
        classes.push_back(std::move(c));
    }
    // On a query failure, `classes` may hold the rows read before the error.
    return q.ok() ? DbStatus::success()
                  : DbStatus::failure(QStringLiteral("Reading LeaveClass: %1").arg(q.error()));
}

} // namespace

DbStatus readAttendanceParameters(Database& db, engine::AttendanceParameters& params,
                                  std::vector<RunProblem>& problems)
{
    // The whole record is reset first, so nothing from an earlier load survives a partial read.
    params = engine::AttendanceParameters {};
    params.basePar = freshBasePara();
    // No `found` flag is passed, so a missing row leaves the fresh values in basePar.
    DbStatus st = loadBasePara(db, params.basePar, problems, nullptr);
    // Each later table is read only while the earlier reads succeeded.
    if (st.ok())
        st = loadStatItems(db, params.items, problems);
    if (st.ok())
        st = loadLeaveClasses(db, params.leaveClasses, problems);
    return st;
}

DbStatus readBasePara(Database& db, engine::TBasePar& basePar, bool* found, std::vector<RunProblem>* problems)
{
    std::vector<RunProblem> noted;
    engine::TBasePar read = freshBasePara();
    bool has = false;
    const DbStatus st = loadBasePara(db, read, noted, &has);
    if (found)
        *found = has;
    // The caller's record is overwritten only when the query worked and a row existed.
    if (st.ok() && has)
        basePar = read;
    // Problems are appended even when the read failed.
    if (problems)
        problems->insert(problems->end(), noted.begin(), noted.end());
    return st;
}

DbStatus readLeaveClasses(Database& db, std::vector<engine::TLeaveClass>& classes,
                          std::vector<RunProblem>* problems)
{
    std::vector<RunProblem> noted;
    std::vector<engine::TLeaveClass> read;
    const DbStatus st = loadLeaveClasses(db, read, noted);
    // The caller's list is replaced only after a successful read; after a failure, it keeps its
    // old rows.
    if (st.ok())
        classes = std::move(read);
    if (problems)
        problems->insert(problems->end(), noted.begin(), noted.end());
    return st;
}

} // namespace kelvork::params
