/*
 * Fills a database with a generated demo company: parameters and leave classes, departments,
 * periods and cycles, holidays, then employees with their cycle assignments, temporary shifts,
 * leaves and punches. DemoWriter::write runs these steps in a fixed order inside one transaction,
 * between two calls to loader::EnsureStartupRows. Later steps use the ids and in-memory row copies
 * that earlier steps stored. Each employee's punches are generated from the planned periods the
 * engine resolves from those copies, so the punches line up with the plan. Every random choice
 * draws from one std::mt19937_64 seeded with settings.seed.
 */
#include "demo_database.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

#include "calc_input.h"
#include "planned_periods.h"
#include "startup_rows.h"

namespace kelvork::demo {

using engine::DayNumber;
using engine::Moment;

namespace {

// ---- Inserting many rows through one prepared statement -------------------------------------

class BulkInsert {
public:
    // Prepares one insert for the whole run, with a named placeholder :Column for each column. A
    // failed prepare stays in status_, and every add then returns false.
    BulkInsert(Database& db, const QString& table, const QStringList& columns)
        : engine_(db.engine())
    {
        QStringList names;
        Params params;
        for (const QString& c : columns) {
            names << QLatin1Char(':') + c;
            params.set(c, QVariant());
        }
        query_ = db.prepare(QStringLiteral("insert into %1 (%2) values (%3)")
                                .arg(table, columns.join(QLatin1Char(',')), names.join(QLatin1Char(','))),
                            params, &status_);
        table_ = table;
    }

    // A yes/no value as the engine stores it.
    QVariant flag(bool value) const
    {
        // PostgreSQL receives the text 'true' or 'false'; every other engine receives 1 or 0.
        if (engine_ == Engine::PostgreSQL)
            return value ? QStringLiteral("true") : QStringLiteral("false");
        return value ? 1 : 0;
    }

    bool add(std::initializer_list<QVariant> values)
    {
        if (!status_.ok())
            return false;
        int i = 0;
        // Values are bound by position, so they must come in the order of the columns given to the
        // constructor.
        for (const QVariant& v : values)
            query_.bindValue(i++, v);
        // The first failed write is kept. Later adds return false without executing, so rows()
        // counts only the rows written before it.
        if (!query_.exec()) {
            status_ =
                DbStatus::failure(QStringLiteral("Writing %1: %2").arg(table_, query_.lastError().text()));
            return false;
        }
        ++rows_;
        return true;
    }

    const DbStatus& status() const { return status_; }
    long long rows() const { return rows_; }

private:
    Engine engine_;
    QSqlQuery query_;
    QString table_;
    DbStatus status_;
    long long rows_ = 0;
};

QString text(const std::string& s) { return QString::fromStdString(s); }
QString dateText(DayNumber d) { return text(engine::DateText(d)); }
QString momentText(Moment m) { return text(engine::MomentText(m)); }
// The fixed date 1899-12-30 carries a clock time. For example, (18, 30) gives "1899-12-30
// 18:30:00".
QString timeOfDay(int hour, int minute)
{
    return QStringLiteral("1899-12-30 %1:%2:00")
        .arg(hour, 2, 10, QLatin1Char('0'))
        .arg(minute, 2, 10, QLatin1Char('0'));
}

// ---- The company -----------------------------------------------------------------------------

struct PeriodSpec {
    const char* name;
    // Each pair is {hour, minute}. bIn/eIn bound the check-in window and bOut/eOut the check-out
    // window; grace is written to both Latetime and Leavetime.
    int in[2], out[2], bIn[2], eIn[2], bOut[2], eOut[2];
    int grace;
    double workDays;
    int minutes;
    bool mustIn, mustOut, floating, overtime;
};

// Timeid = position + 1.
const std::array<PeriodSpec, 7> kPeriods = {{
    {"白班", {8, 0}, {17, 0}, {7, 0}, {9, 0}, {16, 0}, {18, 0}, 5, 1, 480, true, true, false, false},
    {"早班", {6, 0}, {14, 0}, {5, 0}, {7, 0}, {13, 0}, {15, 0}, 5, 1, 480, true, true, false, false},
    {"中班", {14, 0}, {22, 0}, {13, 0}, {15, 0}, {21, 0}, {23, 0}, 5, 1, 480, true, true, false, false},
    // Passes midnight: belongs to the day it starts on.
    {"夜班", {22, 0}, {6, 0}, {21, 0}, {23, 0}, {5, 0}, {7, 0}, 5, 1, 480, true, true, false, false},
    {"弹性班", {9, 0}, {18, 0}, {9, 0}, {18, 0}, {9, 0}, {18, 0}, 0, 1, 480, false, false, true, false},
    // An overtime period whose punches are not required: a missing one is counted, not absence.
    {"晚加班", {18, 30}, {21, 30}, {18, 0}, {19, 0}, {21, 0}, {22, 0}, 0, 0, 180, false, false, false, true},
    // Overlaps the day shift: the punches choose between them in the automatic cycle.
    {"晚班", {10, 0}, {19, 0}, {9, 0}, {11, 0}, {18, 0}, {20, 0}, 5, 1, 480, true, true, false, false},
}};
// The position in kPeriods plus one, used to index periods_. The Timeid the database assigns is
// read back separately.
enum PeriodId {
    Day = 1,
    Morning = 2,
    Evening = 3,
    Night = 4,
    Floating = 5,
    Overtime = 6,
    Late = 7
};

struct CycleSpec {
    const char* name;
    int cycles, units;
    bool autoClass;
    // The second member of each pair is a PeriodId. periodsAndCycles turns it into the Timeid that
    // was really inserted.
    std::vector<std::pair<int, int>> placements; // (BeginDay, Timeid)
};

std::vector<CycleSpec> cycleSpecs()
{
    // Places one period on days firstDay to lastDay of week `week`, with BeginDay = week*7 + d.
    // For example, week 2 with days 0 to 6 gives 14 to 20.
    auto weekdays = [](int timeid, int week, int firstDay, int lastDay) {
        std::vector<std::pair<int, int>> s;
        for (int d = firstDay; d <= lastDay; ++d)
            s.push_back({week * 7 + d, timeid});
        return s;
    };
    std::vector<CycleSpec> cycles;
    cycles.push_back({"正常班", 1, 1, false, weekdays(Day, 0, 1, 6)});
    // A three-week cycle: week 0 mornings, week 1 evenings, week 2 nights, every day, 21
    // placements.
    CycleSpec three {"三班倒", 3, 1, false, {}};
    const std::array<std::pair<int, int>, 3> crews = {{{0, Morning}, {1, Evening}, {2, Night}}};
    for (auto [week, period] : crews) // the works run every day of the week
        for (auto s : weekdays(period, week, 0, 6))
            three.placements.push_back(s);
    cycles.push_back(three);
    cycles.push_back({"弹性班", 1, 1, false, weekdays(Floating, 0, 1, 5)});
    // Day periods on days 1 to 6, plus the overtime period on days 1 to 5, so those days carry two
    // periods.
    CycleSpec overtime {"正常班加班", 1, 1, false, weekdays(Day, 0, 1, 6)};
    for (int d = 1; d <= 5; ++d)
        overtime.placements.push_back({d, Overtime});
    cycles.push_back(overtime);
    // Day and Late share days 1 to 6 with AutoClass set, leaving the punches to pick one of the
    // two.
    CycleSpec automatic {"自动排班", 1, 1, true, weekdays(Day, 0, 1, 6)};
    for (auto s : weekdays(Late, 0, 1, 6))
        automatic.placements.push_back(s);
    cycles.push_back(automatic);
    return cycles;
}
// Follows the push_back order in cycleSpecs and indexes schids_ as id - 1.
enum CycleId {
    CycleNormal = 1,
    CycleThree = 2,
    CycleFloating = 3,
    CycleOvertime = 4,
    CycleAuto = 5
};

// A text in the three languages of the interface.
struct Names {
    const char* chs;
    const char* en;
    const char* cht;
    // 2 selects English and 3 the traditional form; any other value gives the simplified form.
    const char* in(int language) const { return language == 2 ? en : language == 3 ? cht : chs; }
};

struct DeptSpec {
    Names name;
    // A parent must come before its children: departments() reads deptids_ at the parent's index
    // while inserting.
    int parent; // index into kDepts, -1 for the root
};
// Three levels below the head office: the workshops' shift teams and the administration's
// offices come after the departments the employees' cycles are chosen by (indexes 0 to 8).
const std::array<DeptSpec, 16> kDepts = {{{{"生产部", "Production", "生產部"}, -1},
                                          {{"一车间", "Workshop 1", "一車間"}, 0},
                                          {{"二车间", "Workshop 2", "二車間"}, 0},
                                          {{"三车间", "Workshop 3", "三車間"}, 0},
                                          {{"质检部", "Quality Control", "質檢部"}, -1},
                                          {{"行政部", "Administration", "行政部"}, -1},
                                          {{"财务部", "Finance", "財務部"}, -1},
                                          {{"销售部", "Sales", "銷售部"}, -1},
                                          {{"仓储部", "Warehouse", "倉儲部"}, -1},
                                          {{"一车间甲班", "Workshop 1 Team A", "一車間甲班"}, 1},
                                          {{"一车间乙班", "Workshop 1 Team B", "一車間乙班"}, 1},
                                          {{"二车间甲班", "Workshop 2 Team A", "二車間甲班"}, 2},
                                          {{"二车间乙班", "Workshop 2 Team B", "二車間乙班"}, 2},
                                          {{"人事科", "Human Resources", "人事科"}, 5},
                                          {{"后勤科", "General Services", "後勤科"}, 5},
                                          {{"华东销售处", "Sales East", "華東銷售處"}, 7}}};

const Names kMale {"男", "Male", "男"};
const Names kFemale {"女", "Female", "女"};
const Names kClerk {"职员", "Clerk", "職員"};
const Names kCompany {"总公司", "Head Office", "總公司"};

// The department an employee of department index `index` works in: workshops 1 and 2 split
// their people into two teams, the administration and sales some into their offices. Decided by
// the employee's number alone, so the random choices of the demo stay as they were.
std::size_t workplaceOf(int index, int employee)
{
    switch (index) {
    case 1:
        return employee % 2 == 0 ? 9 : 10;
    case 2:
        return employee % 2 == 0 ? 11 : 12;
    case 5:
        return employee % 3 == 0 ? 5 : employee % 3 == 1 ? 13 : 14;
    case 7:
        return employee % 2 == 0 ? 15 : 7;
    default:
        return static_cast<std::size_t>(index);
    }
}

const std::array<Names, 24> kSurnames = {
    {{"王", "Smith", "王"},    {"李", "Jones", "李"},  {"张", "Taylor", "張"},  {"刘", "Brown", "劉"},
     {"陈", "Wilson", "陳"},   {"杨", "Evans", "楊"},  {"黄", "Thomas", "黃"},  {"赵", "Roberts", "趙"},
     {"吴", "Johnson", "吳"},  {"周", "Walker", "周"}, {"徐", "Wright", "徐"},  {"孙", "Robinson", "孫"},
     {"马", "Thompson", "馬"}, {"朱", "White", "朱"},  {"胡", "Hughes", "胡"},  {"郭", "Edwards", "郭"},
     {"何", "Green", "何"},    {"高", "Hall", "高"},   {"林", "Wood", "林"},    {"罗", "Harris", "羅"},
     {"郑", "Lewis", "鄭"},    {"梁", "Martin", "梁"}, {"谢", "Jackson", "謝"}, {"宋", "Clarke", "宋"}}};
const std::array<Names, 30> kGiven = {
    {{"伟", "James", "偉"},      {"芳", "Mary", "芳"},        {"娜", "Anna", "娜"},
     {"敏", "Emma", "敏"},       {"静", "Grace", "靜"},       {"丽", "Lucy", "麗"},
     {"强", "John", "強"},       {"磊", "Peter", "磊"},       {"军", "David", "軍"},
     {"洋", "Oliver", "洋"},     {"勇", "Jack", "勇"},        {"艳", "Sophie", "艷"},
     {"杰", "Harry", "傑"},      {"娟", "Chloe", "娟"},       {"涛", "George", "濤"},
     {"明", "Daniel", "明"},     {"超", "Charlie", "超"},     {"秀英", "Olivia", "秀英"},
     {"霞", "Ella", "霞"},       {"平", "Paul", "平"},        {"刚", "Mark", "剛"},
     {"桂英", "Emily", "桂英"},  {"建华", "Michael", "建華"}, {"文", "Thomas", "文"},
     {"华", "William", "華"},    {"红", "Ruby", "紅"},        {"玉兰", "Alice", "玉蘭"},
     {"志强", "Robert", "志強"}, {"海燕", "Jessica", "海燕"}, {"建国", "Richard", "建國"}}};

// The cycle of a department's employees: workshops turn in three shifts or choose automatically.
int cycleOfDepartment(int dept, std::mt19937_64& rng)
{
    // Draws once on every call, even for departments that ignore the draw, so later draws do not
    // shift.
    std::uniform_int_distribution<int> pct(0, 99);
    const int p = pct(rng);
    switch (dept) {
    case 1:
    case 2:
    case 3:
        return p < 75 ? CycleThree : CycleAuto; // workshops
    case 4:
        return p < 50 ? CycleAuto : CycleNormal; // quality
    case 7:
        return p < 80 ? CycleFloating : CycleNormal; // sales
    case 8:
        return p < 70 ? CycleOvertime : CycleNormal; // warehouse
    default:
        return CycleNormal;
    }
}

// ---- Punches of one employee -----------------------------------------------------------------

struct Punch {
    Moment time;
    char type;
    bool checked;
};

class PunchMaker {
public:
    explicit PunchMaker(std::mt19937_64& rng)
        : rng_(rng)
    {
    }

    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
    // Both bounds are included.
    int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

    // The punches of one planned period worked from `on` to `off`.
    void period(Moment on, Moment off, bool floating, bool overtime, bool partlyOnLeave,
                std::vector<Punch>& out)
    {
        // Skips the whole period 10% of the time for overtime and 2.5% otherwise. It never skips
        // when part of the period is on leave.
        if (!partlyOnLeave && chance(overtime ? 0.1 : 0.025))
            return; // absent
        // A check-in punched with the check-out type.
        const bool wrongType = chance(0.02);
        if (!chance(overtime ? 0.1 : 0.02)) { // forgotten check-in otherwise
            // Times are in seconds. A floating period checks in 0 to 90 minutes after its start;
            // others 1 to 30 minutes before, or 6% of the time 1 to 45 minutes late.
            Moment in = floating ? on + between(0, 5400) : on - between(60, 1800);
            if (!floating && chance(0.06))
                in = on + between(60, 2700); // late
            add(out, in, wrongType ? 'O' : 'I');
            if (chance(0.015))
                add(out, in + between(20, 180), 'I'); // punched twice
        }
        if (!floating && !overtime && chance(0.025)) { // going out during work
            // Going out 2 to 4 hours after the start. The return follows after 5 to 25 minutes 20%
            // of the time, otherwise after 35 to 90 minutes.
            const Moment away = on + between(7200, 14400);
            add(out, away, '0');
            add(out, away + (chance(0.2) ? between(300, 1500) : between(2100, 5400)), '1');
        }
        if (!chance(overtime ? 0.1 : 0.02)) { // forgotten check-out otherwise
            // A check-out 0 to 25 minutes after the end, or 5% of the time 1 to 50 minutes before
            // it. A floating period leaves up to 90 minutes before its end.
            Moment leave = floating ? off - between(0, 5400) : off + between(0, 1500);
            if (!floating && chance(0.05))
                leave = off - between(60, 3000); // early
            add(out, leave, 'O');
        }
    }

    // Free overtime: a pair of punches in the evening, away from every window of the day.
    void freeOvertime(DayNumber day, std::vector<Punch>& out)
    {
        // Starts between 19:30 and 20:00 and lasts 1 to 3 hours. The lowercase types mark the pair
        // as free overtime.
        const Moment start = engine::MomentOf(day, 19 * 3600 + 30 * 60) + between(0, 1800);
        add(out, start, 'i');
        add(out, start + between(3600, 3 * 3600), 'o');
    }

    // Every punch has a 0.5% chance of being marked as checked.
    void add(std::vector<Punch>& out, Moment t, char type) { out.push_back({t, type, chance(0.005)}); }

private:
    std::mt19937_64& rng_;
};

struct LeaveSpec {
    Moment begin, end;
    int classid; // 0 business trip
    const char* why;
};

// ---- Writing ---------------------------------------------------------------------------------

class DemoWriter {
public:
    DemoWriter(Database& db, const DemoSettings& s, DemoSummary& summary)
        : db_(db)
        , s_(s)
        , summary_(summary)
        , rng_(s.seed)
        , last_(s.from + s.days - 1)
    {
    }

    DbStatus write()
    {
        // The company's name follows the chosen language. These rows are written before the
        // transaction starts.
        DbStatus st = loader::EnsureStartupRows(db_, QString::fromUtf8(kCompany.in(s_.language)));
        if (!st.ok())
            return st;
        {
            Transaction tx(db_);
            if (!tx.ok())
                return tx.commit();
            // The order matters. employees reads the leave class ids from parameters, the
            // department ids from departments, and the period, cycle and holiday copies from the
            // two steps before it.
            for (auto step : {&DemoWriter::parameters, &DemoWriter::departments,
                              &DemoWriter::periodsAndCycles, &DemoWriter::holidays, &DemoWriter::employees}) {
                st = (this->*step)();
                if (!st.ok())
                    return st;
            }
            st = tx.commit();
            if (!st.ok())
                return st;
        }
        return loader::EnsureStartupRows(db_); // Admin gets the new departments
    }

private:
    DbStatus parameters()
    {
        // This status guards the loops below: after the first failure, the remaining updates and
        // inserts are skipped.
        DbStatus st = db_.exec(QStringLiteral(
            "update BasePara set Twoday=0, Noclockin=False, Noclockout=False, Isovertime=True, Latetime=60, "
            "Leavetime=60, Overtime=30, Workdaylong=480, WOvertime=1.5, HOvertime=2, FOvertime=3, "
            "IsovertimeIn=False, "
            "OvertimeIn=60, DeductIn=False, DeductOut=True"));
        // Units 0 minutes, 1 hours, 2 workdays; rounding 0 down, 1 up, 2 nearest.
        const std::array<std::tuple<const char*, int, double, int, bool, bool>, 9> items = {{
            {"Normal", 2, 0.5, 2, false, false},
            {"Late", 0, 1, 2, false, false},
            {"Early", 0, 1, 2, false, false},
            {"BLeave", 2, 0.5, 2, false, false},
            {"Leave", 1, 0.5, 1, false, false},
            {"Absent", 2, 0.5, 2, false, false},
            {"Out", 0, 1, 2, false, false},
            {"Overtime", 1, 0.5, 0, true, false},
            {"FreeOT", 1, 0.5, 0, false, false},
        }};
        // Each tuple holds Itemname, then Units, MinUnit, SRControl, Isaddup and Istimes.
        for (const auto& [name, units, minUnit, rounding, addup, times] : items) {
            if (!st.ok())
                break;
            st = db_.exec(
                QStringLiteral("update Statitems set Units=:Units, MinUnit=:MinUnit, SRControl=:SRControl, "
                               "Isaddup=:Isaddup, Istimes=:Istimes where Itemname=:Itemname"),
                {{"Units", units},
                 {"MinUnit", minUnit},
                 {"SRControl", rounding},
                 {"Isaddup", addup},
                 {"Istimes", times},
                 {"Itemname", QString::fromUtf8(name)}});
        }
        const std::array<std::tuple<const char*, int, const char*>, 4> classes = {{{"病假", 0x0000FF, "S"},
                                                                                   {"事假", 0x00A5FF, "P"},
                                                                                   {"年假", 0x008000, "A"},
                                                                                   {"婚假", 0xFF00FF, "M"}}};
        for (const auto& [name, colour, mark] : classes) {
            if (!st.ok())
                break;
            st = db_.exec(
                QStringLiteral("insert into LeaveClass (Classname, ViewColor, Showas) values (:N, :C, :S)"),
                {{"N", QString::fromUtf8(name)}, {"C", colour}, {"S", QString::fromLatin1(mark)}});
            if (st.ok())
                leaveClasses_.push_back(static_cast<int>(db_.lastInsertId()));
        }
        return st;
    }

    DbStatus departments()
    {
        DbStatus st;
        // The lowest Deptid without a parent becomes the parent of the top departments.
        const QVariant root =
            db_.scalar(QStringLiteral("select Deptid from Dept where SupDeptid=0 order by Deptid"), {}, &st);
        if (!st.ok())
            return st;
        for (const DeptSpec& d : kDepts) {
            const int parent = d.parent < 0 ? root.toInt() : deptids_[static_cast<std::size_t>(d.parent)];
            st = db_.exec(
                QStringLiteral("insert into Dept (Deptname, SupDeptid) values (:Deptname, :SupDeptid)"),
                {{"Deptname", QString::fromUtf8(d.name.in(s_.language))}, {"SupDeptid", parent}});
            if (!st.ok())
                return st;
            deptids_.push_back(static_cast<int>(db_.lastInsertId()));
        }
        // The extra one counts the root department.
        summary_.departments = static_cast<long long>(deptids_.size()) + 1;
        return st;
    }

    DbStatus periodsAndCycles()
    {
        for (std::size_t i = 0; i < kPeriods.size(); ++i) {
            const PeriodSpec& p = kPeriods[i];
            DbStatus st = db_.exec(
                QStringLiteral(
                    "insert into TimeTable (Timename, Intime, Outtime, BIntime, EIntime, BOuttime, EOuttime, "
                    "Latetime, Leavetime, WorkDays, Longtime, MustIn, MustOut, IsFreetime, IsOvertime) "
                    "values "
                    "(:Timename, :Intime, :Outtime, :BIntime, :EIntime, :BOuttime, :EOuttime, :Latetime, "
                    ":Leavetime, :WorkDays, :Longtime, :MustIn, :MustOut, :IsFreetime, :IsOvertime)"),
                {{"Timename", QString::fromUtf8(p.name)},
                 {"Intime", timeOfDay(p.in[0], p.in[1])},
                 {"Outtime", timeOfDay(p.out[0], p.out[1])},
                 {"BIntime", timeOfDay(p.bIn[0], p.bIn[1])},
                 {"EIntime", timeOfDay(p.eIn[0], p.eIn[1])},
                 {"BOuttime", timeOfDay(p.bOut[0], p.bOut[1])},
                 {"EOuttime", timeOfDay(p.eOut[0], p.eOut[1])},
                 {"Latetime", p.grace},
                 {"Leavetime", p.grace},
                 {"WorkDays", p.workDays},
                 {"Longtime", p.minutes},
                 {"MustIn", p.mustIn},
                 {"MustOut", p.mustOut},
                 {"IsFreetime", p.floating},
                 {"IsOvertime", p.overtime}});
            if (!st.ok())
                return st;
            const int timeid = static_cast<int>(db_.lastInsertId());
            // A copy of the inserted row, built from the same text, for the engine's catalog.
            // Latetime and Leavetime are not copied.
            engine::PeriodRow row;
            row.Timeid = timeid;
            row.Timename = p.name;
            row.Intime = timeOfDay(p.in[0], p.in[1]).toStdString();
            row.Outtime = timeOfDay(p.out[0], p.out[1]).toStdString();
            row.BIntime = timeOfDay(p.bIn[0], p.bIn[1]).toStdString();
            row.EIntime = timeOfDay(p.eIn[0], p.eIn[1]).toStdString();
            row.BOuttime = timeOfDay(p.bOut[0], p.bOut[1]).toStdString();
            row.EOuttime = timeOfDay(p.eOut[0], p.eOut[1]).toStdString();
            row.WorkDays = p.workDays;
            row.Longtime = p.minutes;
            row.MustIn = p.mustIn;
            row.MustOut = p.mustOut;
            row.IsFreetime = p.floating;
            row.IsOvertime = p.overtime;
            periods_.push_back(row);
        }
        for (const CycleSpec& c : cycleSpecs()) {
            DbStatus st =
                db_.exec(QStringLiteral("insert into Schedule (Schname, Cycles, Units, AutoClass) values "
                                        "(:Schname, :Cycles, :Units, :AutoClass)"),
                         {{"Schname", QString::fromUtf8(c.name)},
                          {"Cycles", c.cycles},
                          {"Units", c.units},
                          {"AutoClass", c.autoClass}});
            if (!st.ok())
                return st;
            const int schid = static_cast<int>(db_.lastInsertId());
            schids_.push_back(schid);
            for (const auto& [beginDay, period] : c.placements) {
                // Turns the PeriodId into the Timeid the database assigned.
                const int timeid = periods_[static_cast<std::size_t>(period - 1)].Timeid;
                st = db_.exec(
                    QStringLiteral(
                        "insert into SchTime (Schid, BeginDay, Timeid) values (:Schid, :BeginDay, :Timeid)"),
                    {{"Schid", schid}, {"BeginDay", beginDay}, {"Timeid", timeid}});
                if (!st.ok())
                    return st;
                // Mirrors each SchTime row so the catalog sees the cycles as stored.
                cycleRows_.push_back({schid, c.name, c.cycles, c.units, c.autoClass, beginDay, timeid});
            }
        }
        return DbStatus::success();
    }

    DbStatus holidays()
    {
        auto add = [&](const char* name, DayNumber first, int days) {
            engine::HolidayRow h;
            h.Name = name;
            h.BDate = engine::MomentText(engine::MomentOf(first, 0));
            h.Days = days;
            holidays_.push_back(h);
            return db_.exec(
                QStringLiteral("insert into Holiday (Name, BDate, Days) values (:Name, :BDate, :Days)"),
                {{"Name", QString::fromUtf8(name)}, {"BDate", text(h.BDate)}, {"Days", days}});
        };
        // Years from ten days before the first day through the last day. For example, a start on
        // 2004-01-05 begins with 2003.
        const int firstYear = engine::CivilFromDay(s_.from - 10).year;
        const int lastYear = engine::CivilFromDay(last_).year;
        bool inSpan = false;
        for (int y = firstYear; y <= lastYear; ++y) {
            const std::array<std::tuple<const char*, int, int, int>, 3> fixed = {
                {{"元旦", 1, 1, 1}, {"劳动节", 5, 1, 3}, {"国庆节", 10, 1, 7}}};
            for (const auto& [name, month, day, days] : fixed) {
                const DayNumber first = engine::DayFromCivil(y, month, day);
                if (DbStatus st = add(name, first, days); !st.ok())
                    return st;
                // A holiday touches the span if it starts on or before the last day and ends after
                // the first. For example, 10-01 with 7 days covers 10-01 to 10-07.
                inSpan = inSpan || (first + days > s_.from && first <= last_);
            }
        }
        if (!inSpan) { // every demo shows a holiday: a company day off on the first Friday after a week
            // Starts a week in, or at the last day for spans under eight days, then walks to the
            // first Friday. It stops at the last day, which may not be a Friday.
            DayNumber d = s_.from + std::min(7, s_.days - 1);
            while (engine::WeekdayOf(d) != 5 && d < last_)
                ++d;
            if (DbStatus st = add("公司假日", d, 1); !st.ok())
                return st;
        }
        return DbStatus::success();
    }

    DbStatus employees()
    {
        BulkInsert users(db_, "Userinfo",
                         {"Userid", "Name", "Sex", "Deptid", "EmployDate", "Duty", "IsAtt", "Isovertime",
                          "Isrest", "MgFlag", "Groupid", "Cardnum"});
        BulkInsert shifts(db_, "Usershift", {"Userid", "Schid", "BeginDate", "EndDate"});
        BulkInsert temps(db_, "UserTempshift", {"Userid", "Timeid", "Workdate", "Isovertime"});
        BulkInsert leaves(db_, "UserLeave", {"Userid", "BeginTime", "EndTime", "LeaveClassid", "Whys"});
        BulkInsert punches(db_, "Checkinout",
                           {"Userid", "Checktime", "Checktype", "Sensorid", "Checked", "WorkType"});
        // A failed prepare ends the step before any employee is written.
        for (const BulkInsert* b : {&users, &shifts, &temps, &leaves, &punches})
            if (!b->status().ok())
                return b->status();

        std::vector<engine::RunProblem> problems;
        const engine::PlanCatalog catalog(periods_, cycleRows_, holidays_, problems);
        PunchMaker maker(rng_);
        // Weeks of the three-shift cycle count from the Monday on or before the first day; three
        // crews start one week apart so that every shift is manned.
        DayNumber monday = s_.from;
        while (engine::WeekdayOf(monday) != 1)
            --monday;
        // A year past the last day, so every assignment outlasts the span.
        const QString farEnd = dateText(last_ + 365);
        std::vector<Punch> dayPunches;
        std::vector<engine::AssignmentRow> assignments;
        std::vector<engine::TempShiftRow> tempRows;

        for (int n = 1; n <= s_.employees; ++n) {
            const std::string userid = std::to_string(n);
            const QString uid = text(userid);
            // Every tenth employee goes to one of indexes 5 to 8; the rest to any of 0 to 8.
            const int deptIndex = n % 10 == 0 ? 5 + maker.between(0, 3) : maker.between(0, 8);
            const int deptid = deptids_[workplaceOf(deptIndex, n)];
            const Names& surname = kSurnames[static_cast<std::size_t>(maker.between(0, 23))];
            const Names& given = kGiven[static_cast<std::size_t>(maker.between(0, 29))];
            // In English the given name comes first, after a space. Otherwise the surname and
            // given name are joined with no space.
            const std::string name = s_.language == 2
                ? std::string(given.en) + " " + surname.en
                : std::string(surname.in(s_.language)) + given.in(s_.language);
            const bool isAtt = !maker.chance(0.01);
            const bool isRest = !maker.chance(0.05);
            const bool male = maker.chance(0.5);
            users.add({uid, text(name), text(male ? kMale.in(s_.language) : kFemale.in(s_.language)), deptid,
                       momentText(engine::MomentOf(s_.from - maker.between(30, 4000), 0)),
                       text(kClerk.in(s_.language)), users.flag(isAtt), users.flag(true), users.flag(isRest),
                       1, 1, QString()});

            // Assignments: one cycle, or for some a change of cycle in the middle of the span.
            assignments.clear();
            const int cycle = cycleOfDepartment(deptIndex, rng_);
            // Three-shift crews start 0, 7 or 14 days before that Monday, set by n % 3, so each
            // crew is a different week into the cycle. Others start 0 to 200 days before the first
            // day.
            DayNumber begin = cycle == CycleThree ? monday - 7 * (n % 3) : s_.from - maker.between(0, 200);
            // For spans over 14 days, 4% of employees start on the normal cycle and switch on the
            // middle day. For example, with 30 days the change falls on from + 15.
            if (s_.days > 14 && maker.chance(0.04)) {
                const DayNumber change = s_.from + s_.days / 2;
                assignments.push_back({userid, schids_[CycleNormal - 1], engine::DateText(begin),
                                       engine::DateText(change - 1)});
                begin = change;
            }
            assignments.push_back({userid, schids_[static_cast<std::size_t>(cycle - 1)],
                                   engine::DateText(begin), farEnd.toStdString()});
            for (const auto& a : assignments)
                shifts.add({uid, a.Schid, text(a.BeginDate), text(a.EndDate)});

            // Temporary shifts: a day off, or a day on another period.
            tempRows.clear();
            for (DayNumber d = s_.from; d <= last_; ++d) {
                if (!maker.chance(0.006))
                    continue;
                // 40% of temporary shifts are a day off with Timeid -1. The rest use the day,
                // morning or evening period.
                const int timeid =
                    maker.chance(0.4) ? -1 : periods_[static_cast<std::size_t>(maker.between(0, 2))].Timeid;
                tempRows.push_back({userid, timeid, engine::DateText(d)});
                temps.add({uid, timeid, dateText(d), temps.flag(false)});
            }

            // The plan holds pointers into assignments and tempRows. Those vectors must stay
            // unchanged until ResolvePlannedPeriods returns; they are cleared for the next
            // employee.
            engine::EmployeePlan plan {userid, {}, name, isRest, {}, {}};
            for (const auto& a : assignments)
                plan.assignments.push_back(&a);
            for (const auto& t : tempRows)
                plan.tempShifts.push_back(&t);
            std::vector<engine::MemTabRow> planned =
                engine::ResolvePlannedPeriods(catalog, plan, s_.from, last_, 0, problems);

            // Leaves and trips, laid on planned periods.
            std::vector<LeaveSpec> employeeLeaves = makeLeaves(maker, planned);
            for (const LeaveSpec& l : employeeLeaves)
                leaves.add(
                    {uid, momentText(l.begin), momentText(l.end), l.classid, QString::fromUtf8(l.why)});

            // Punches of every planned period; of two periods of an automatic cycle on one date the
            // employee works one.
            dayPunches.clear();
            std::string autoDate;
            for (const engine::MemTabRow& p : planned) {
                // On a date with automatic periods, a period is worked unless a 30% draw hits. A
                // hit clears autoDate, and the next period of that date draws the same way. Once
                // one period is worked, the others on that date are skipped.
                if (p.AutoClass) {
                    if (autoDate == p.UDate.str())
                        continue;
                    if (maker.chance(0.3)) { // works the later of the two: skip this one
                        autoDate.clear();
                        continue;
                    }
                    autoDate = p.UDate.str();
                }
                const Moment on = *engine::ParseMoment(p.OnTime.view());
                const Moment off = *engine::ParseMoment(p.OffTime.view());
                bool wholeLeave = false, partLeave = false;
                for (const LeaveSpec& l : employeeLeaves) {
                    // A leave covering the whole period means no punches. A leave covering part of
                    // it only stops the period being skipped as absent.
                    if (l.begin <= on && l.end >= off)
                        wholeLeave = true;
                    else if (l.begin < off && l.end > on)
                        partLeave = true;
                }
                if (wholeLeave)
                    continue;
                maker.period(on, off, p.IsFreeTime, p.IsOverTime, partLeave, dayPunches);
            }
            // Only employees on the normal or floating cycle get free overtime, with a 2% chance
            // each day.
            if (cycle == CycleNormal || cycle == CycleFloating) {
                for (DayNumber d = s_.from; d <= last_; ++d)
                    if (maker.chance(0.02))
                        maker.freeOvertime(d, dayPunches);
            }
            std::sort(dayPunches.begin(), dayPunches.end(),
                      [](const Punch& a, const Punch& b) { return a.time < b.time; });
            // After sorting, punches in the same second keep only the first.
            dayPunches.erase(std::unique(dayPunches.begin(), dayPunches.end(),
                                         [](const Punch& a, const Punch& b) { return a.time == b.time; }),
                             dayPunches.end());
            for (const Punch& p : dayPunches) {
                // Sensor ids 1 to 4, chosen by n % 4.
                punches.add({uid, momentText(p.time), QString(QLatin1Char(p.type)),
                             QString::number(1 + n % 4), punches.flag(p.checked), 0});
            }
            summary_.leaves += static_cast<long long>(employeeLeaves.size());
        }
        // A failed add stops only further adds to its own table. The error is returned here, after
        // the loop over employees has ended.
        for (const BulkInsert* b : {&users, &shifts, &temps, &leaves, &punches})
            if (!b->status().ok())
                return b->status();
        summary_.employees = users.rows();
        summary_.punches = punches.rows();
        summary_.tempShifts = temps.rows();
        return DbStatus::success();
    }

    // Some employees take a leave of a few hours or of whole days, some travel on business.
    std::vector<LeaveSpec> makeLeaves(PunchMaker& maker, const std::vector<engine::MemTabRow>& planned)
    {
        std::vector<LeaveSpec> result;
        std::vector<const engine::MemTabRow*> usable;
        // Leaves go only on periods that are neither overtime nor part of an automatic cycle.
        for (const auto& p : planned)
            if (!p.IsOverTime && !p.AutoClass)
                usable.push_back(&p);
        if (usable.empty())
            return result;
        auto pick = [&] {
            return usable[static_cast<std::size_t>(maker.between(0, static_cast<int>(usable.size()) - 1))];
        };
        const int classes = static_cast<int>(leaveClasses_.size());
        if (maker.chance(0.12)) { // a few hours
            const engine::MemTabRow* p = pick();
            const Moment on = *engine::ParseMoment(p->OnTime.view());
            // Starts two hours into a chosen period and lasts two hours.
            result.push_back({on + 2 * 3600, on + 4 * 3600,
                              leaveClasses_[static_cast<std::size_t>(maker.between(0, 1))], "看病"});
        }
        if (maker.chance(0.08)) { // whole days
            // Covers one to three consecutive usable periods, cut off at the last one. It is
            // dropped if it overlaps the few-hour leave.
            const std::size_t first =
                static_cast<std::size_t>(maker.between(0, static_cast<int>(usable.size()) - 1));
            const std::size_t last =
                std::min(usable.size() - 1, first + static_cast<std::size_t>(maker.between(0, 2)));
            const Moment on = *engine::ParseMoment(usable[first]->OnTime.view());
            const Moment off = *engine::ParseMoment(usable[last]->OffTime.view());
            if (result.empty() || result.back().end <= on || result.back().begin >= off)
                result.push_back({on, off,
                                  leaveClasses_[static_cast<std::size_t>(maker.between(0, classes - 1))],
                                  "家中有事"});
        }
        // Spans two to four usable periods, with classid 0. It is dropped if it overlaps any leave
        // already chosen.
        if (maker.chance(0.04)) { // a business trip of two to four days
            const std::size_t first =
                static_cast<std::size_t>(maker.between(0, static_cast<int>(usable.size()) - 1));
            const std::size_t last =
                std::min(usable.size() - 1, first + static_cast<std::size_t>(maker.between(1, 3)));
            const Moment on = *engine::ParseMoment(usable[first]->OnTime.view());
            const Moment off = *engine::ParseMoment(usable[last]->OffTime.view());
            bool overlaps = false;
            for (const LeaveSpec& l : result)
                overlaps = overlaps || (l.begin < off && l.end > on);
            if (!overlaps)
                result.push_back({on, off, 0, "出差"});
        }
        return result;
    }

    Database& db_;
    const DemoSettings& s_;
    DemoSummary& summary_;
    std::mt19937_64 rng_;
    DayNumber last_;
    std::vector<int> deptids_;
    std::vector<int> schids_;
    std::vector<int> leaveClasses_;
    std::vector<engine::PeriodRow> periods_;
    std::vector<engine::CycleRow> cycleRows_;
    std::vector<engine::HolidayRow> holidays_;
};

} // namespace

DayNumber DefaultDemoStart(DayNumber today)
{
    engine::CivilDate c = engine::CivilFromDay(today);
    // The first of the month two months back. For example, a day in February 2004 gives month 0,
    // which wraps to 2003-12-01.
    c.month -= 2;
    if (c.month < 1) {
        c.month += 12;
        c.year -= 1;
    }
    return engine::DayFromCivil(c.year, c.month, 1);
}

DbStatus WriteDemoDatabase(Database& db, const DemoSettings& settings, DemoSummary& summary)
{
    // The summary is reset, then filled step by step. After a failure it holds only the counts
    // written before it.
    summary = DemoSummary {};
    DemoWriter writer(db, settings, summary);
    return writer.write();
}

} // namespace kelvork::demo
