/*
 * Reads everything an attendance run needs into engine::CalcInput from the database. The order is
 * departments, employees, parameters, periods, cycles, shift assignments, temporary shifts,
 * holidays, punches and leaves. makeChoice turns the request into a Choice of everyone, one
 * employee or a department list, and that choice narrows the statements. ChosenSet, built from the
 * loaded employees, then drops rows of employees outside attendance. A row with an unreadable
 * value is reported into problems through ColumnReader and skipped, while a failing statement
 * stops loading with a DbStatus. Punches are converted on a second thread and either stored in the
 * input or, through PunchReader, handed to a caller.
 */
#include "calc_loader.h"

#include <algorithm>
#include <exception>
#include <string_view>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "column_reader.h"
#include "date_time.h"
#include "parameter_loader.h"
#include "row_pipe.h"

namespace kelvork::loader {

using engine::RunProblem;

namespace {

// Up to this many departments are put into the statement as "Deptid in (:D0, :D1, ...)"; a longer
// list is applied while reading instead.
constexpr std::size_t kMaxBoundDepartments = 500;

// The punch rows reserved before reading: this many a day per employee, at most the second figure.
constexpr std::size_t kPunchesADay = 4;
// 1 << 24 is 16777216 rows. This caps the reservation however many employees and days are chosen.
constexpr std::size_t kMostPunchesReserved = std::size_t {1} << 24;

// Days and moments are bound as the text that DateText and MomentText produce, for comparison with
// the stored date and time columns.
QString dateParam(engine::DayNumber day) { return QString::fromStdString(engine::DateText(day)); }
QString momentParam(engine::Moment m) { return QString::fromStdString(engine::MomentText(m)); }

DbStatus failed(const QString& what, const Query& q)
{
    return DbStatus::failure(QStringLiteral("Reading %1: %2").arg(what, q.error()));
}

// Which employees the run reads, and how the statements narrow their rows to them.
struct Choice {
    // Everyone means no narrowing. Departments narrows in the statement only when deptidsBound is
    // set; otherwise the read loop does the narrowing.
    enum class Kind {
        Everyone,
        OneEmployee,
        Departments
    } kind = Kind::Everyone;
    QString userid;
    std::vector<int> deptids;
    bool deptidsBound = false; // the department list is in the statements

    // " and <prefix>Userid=:Userid" or " and <prefix>Deptid in (:D0, ...)" for the Userinfo
    // columns; empty when the statement is not narrowed.
    QString employeeCondition(const QString& prefix) const
    {
        if (kind == Kind::OneEmployee)
            return QStringLiteral(" and %1Userid=:Userid").arg(prefix);
        if (kind == Kind::Departments && deptidsBound) {
            // Placeholders are numbered from 0, matching the names bind() gives. Three departments
            // with an empty prefix give " and Deptid in (:D0,:D1,:D2)".
            QStringList names;
            for (std::size_t i = 0; i < deptids.size(); ++i)
                names << QStringLiteral(":D%1").arg(i);
            return QStringLiteral(" and %1Deptid in (%2)").arg(prefix, names.join(QLatin1Char(',')));
        }
        return {};
    }
    void bind(Params& params) const
    {
        // This binds exactly the placeholders that employeeCondition writes, so the two must be
        // used together on the same statement.
        if (kind == Kind::OneEmployee)
            params.set(QStringLiteral("Userid"), userid);
        if (kind == Kind::Departments && deptidsBound)
            for (std::size_t i = 0; i < deptids.size(); ++i)
                params.set(QStringLiteral("D%1").arg(i), deptids[i]);
    }
};

Choice makeChoice(const engine::RunRequest& request)
{
    Choice c;
    // An employee number takes precedence, and a department list is used only when no userid is
    // given.
    if (request.userid) {
        c.kind = Choice::Kind::OneEmployee;
        c.userid = QString::fromStdString(*request.userid);
    } else if (request.deptids) {
        c.kind = Choice::Kind::Departments;
        c.deptids = *request.deptids;
        // An empty list, or one with more than 500 ids, is not bound. For example, 600 departments
        // are read without narrowing and then filtered in loadEmployees. An empty list therefore
        // chooses no employee, because the filter set is empty too.
        c.deptidsBound = !c.deptids.empty() && c.deptids.size() <= kMaxBoundDepartments;
    }
    return c;
}

// The numbers of the chosen employees that take part in attendance: only their rows of the
// tables that hold a Userid are read (the run passes the others over).
class ChosenSet {
public:
    // Employees outside attendance (IsAtt false) are left out, so none of their assignments,
    // temporary shifts, punches or leaves are kept.
    explicit ChosenSet(const std::vector<engine::EmployeeRow>& employees)
    {
        // Reserving room for twice the employee count keeps the set from rehashing while the ids
        // are inserted.
        ids_.reserve(employees.size() * 2);
        for (const auto& e : employees)
            if (e.IsAtt)
                ids_.insert(e.Userid);
    }
    bool contains(std::string_view userid) const { return ids_.contains(userid); }
    std::size_t size() const { return ids_.size(); }

private:
    std::unordered_set<std::string_view> ids_; // into the employees, which outlive the set
};

DbStatus loadEmployees(Database& db, const Choice& choice, engine::CalcInput& input,
                       std::vector<RunProblem>& problems)
{
    // Names are reached through pointers into input.departments. The departments must therefore be
    // loaded first and left unchanged while this runs.
    std::unordered_map<int, const std::string*> deptNames;
    for (const auto& d : input.departments)
        deptNames.emplace(d.Deptid, &d.Deptname);
    std::unordered_set<int> chosenDepts;
    if (choice.kind == Choice::Kind::Departments)
        chosenDepts.insert(choice.deptids.begin(), choice.deptids.end());

    Params params;
    choice.bind(params);
    // "where 1=1" lets employeeCondition's text, which starts with " and", be appended or left
    // out.
    Query q = db.query(QStringLiteral("select Userid, Name, Deptid, IsAtt, Isrest from Userinfo where 1=1") +
                           choice.employeeCondition(QString()),
                       params);
    ColumnReader r(q, "Userinfo");
    while (q.next()) {
        r.BeginRow();
        engine::EmployeeRow e;
        e.Userid = r.Text(0);
        e.Name = r.Text(1);
        e.Deptid = r.Integer(2, "Deptid");
        e.IsAtt = r.Flag(3, "IsAtt");
        e.Isrest = r.Flag(4, "Isrest");
        // An unusable row is reported under its Userid and skipped, so that employee is absent
        // from the whole run.
        if (!r.Usable()) {
            r.ReportRow(problems, e.Userid, "employee left out: a value cannot be read");
            continue;
        }
        // With an unbound department list, this is where the narrowing happens. With a bound list,
        // it repeats the statement's own test.
        if (choice.kind == Choice::Kind::Departments && !chosenDepts.contains(e.Deptid))
            continue;
        if (auto it = deptNames.find(e.Deptid); it != deptNames.end())
            e.Deptname = *it->second;
        input.employees.push_back(std::move(e));
    }
    if (!q.ok())
        return failed(QStringLiteral("Userinfo"), q);
    // The statement has no order by, so sorting here is what puts the employees in Userid order.
    std::sort(input.employees.begin(), input.employees.end(),
              [](const engine::EmployeeRow& a, const engine::EmployeeRow& b) { return a.Userid < b.Userid; });
    return DbStatus::success();
}

DbStatus loadPeriods(Database& db, engine::CalcInput& input, std::vector<RunProblem>& problems)
{
    Query q = db.query(QStringLiteral(
        "select Timeid, Timename, Intime, Outtime, BIntime, EIntime, BOuttime, EOuttime, Latetime, "
        "Leavetime, "
        "WorkDays, Longtime, MustIn, MustOut, IsFreetime, IsOvertime from TimeTable order by Timeid"));
    ColumnReader r(q, "TimeTable");
    while (q.next()) {
        r.BeginRow();
        engine::PeriodRow p;
        p.Timeid = r.Integer(0, "Timeid");
        p.Timename = r.Text(1);
        p.Intime = r.Text(2);
        p.Outtime = r.Text(3);
        p.BIntime = r.Text(4);
        p.EIntime = r.Text(5);
        p.BOuttime = r.Text(6);
        p.EOuttime = r.Text(7);
        p.Latetime = r.Integer(8, "Latetime");
        p.Leavetime = r.Integer(9, "Leavetime");
        p.WorkDays = r.Number(10, "WorkDays");
        p.Longtime = r.Integer(11, "Longtime");
        p.MustIn = r.Flag(12, "MustIn");
        p.MustOut = r.Flag(13, "MustOut");
        p.IsFreetime = r.Flag(14, "IsFreetime");
        p.IsOvertime = r.Flag(15, "IsOvertime");
        // Periods belong to no employee, so the problem carries no Userid; the period's name and
        // Timeid identify it.
        if (!r.Usable()) {
            r.ReportRow(problems, {},
                        "period \"" + p.Timename + "\" (Timeid " + std::to_string(p.Timeid) +
                            ") is not planned: a value cannot be read");
            continue;
        }
        input.periods.push_back(std::move(p));
    }
    return q.ok() ? DbStatus::success() : failed(QStringLiteral("TimeTable"), q);
}

DbStatus loadCycles(Database& db, engine::CalcInput& input, std::vector<RunProblem>& problems)
{
    // V_Class has one row per period of a cycle. A bad row therefore removes only that period from
    // its cycle, not the whole cycle.
    Query q = db.query(QStringLiteral("select Schid, Schname, Cycles, Units, AutoClass, BeginDay, Timeid "
                                      "from V_Class order by Schid, BeginDay, Timeid"));
    ColumnReader r(q, "V_Class");
    while (q.next()) {
        r.BeginRow();
        engine::CycleRow c;
        c.Schid = r.Integer(0, "Schid");
        c.Schname = r.Text(1);
        c.Cycles = r.Integer(2, "Cycles");
        c.Units = r.Integer(3, "Units");
        c.AutoClass = r.Flag(4, "AutoClass");
        c.BeginDay = r.Integer(5, "BeginDay");
        c.Timeid = r.Integer(6, "Timeid");
        if (!r.Usable()) {
            r.ReportRow(problems, {}, "cycle \"" + c.Schname + "\": this period of the cycle is left out");
            continue;
        }
        input.cycles.push_back(std::move(c));
    }
    return q.ok() ? DbStatus::success() : failed(QStringLiteral("V_Class"), q);
}

DbStatus loadAssignments(Database& db, const engine::RunRequest& request, const Choice& choice,
                         const ChosenSet& chosen, engine::CalcInput& input, std::vector<RunProblem>& problems)
{
    // Dates are "yyyy-mm-dd" texts: text comparison orders them by date.
    Params params {{QStringLiteral("BeginDate"), dateParam(request.lastDate)},
                   {QStringLiteral("EndDate"), dateParam(request.firstDate)}};
    // Only a single employee is narrowed in the statement; a department choice is filtered through
    // ChosenSet as the rows are read.
    if (choice.kind == Choice::Kind::OneEmployee)
        params.set(QStringLiteral("Userid"), choice.userid);
    // The parameter names cross over: BeginDate holds the last day and EndDate the first. The
    // statement thus reads assignments that start by the last day and end on or after the first.
    // For a run over 1 to 31 March, an assignment from 15 February to 5 March is read.
    Query q = db.query(
        QStringLiteral("select Userid, Schid, BeginDate, EndDate from Usershift "
                       "where BeginDate<=:BeginDate and EndDate>=:EndDate") +
            (choice.kind == Choice::Kind::OneEmployee ? QStringLiteral(" and Userid=:Userid") : QString()),
        params);
    ColumnReader r(q, "Usershift");
    while (q.next()) {
        r.BeginRow();
        engine::AssignmentRow a;
        a.Userid = r.Text(0);
        // Userid is checked before the other columns are read, so rows of unchosen employees cost
        // no conversion and raise no problems.
        if (!chosen.contains(a.Userid))
            continue;
        a.Schid = r.Integer(1, "Schid");
        a.BeginDate = r.Text(2);
        a.EndDate = r.Text(3);
        if (!r.Usable()) {
            r.ReportRow(problems, a.Userid, "assignment " + a.BeginDate + " ... " + a.EndDate + " left out");
            continue;
        }
        input.assignments.push_back(std::move(a));
    }
    return q.ok() ? DbStatus::success() : failed(QStringLiteral("Usershift"), q);
}

DbStatus loadTempShifts(Database& db, const engine::RunRequest& request, const Choice& choice,
                        const ChosenSet& chosen, engine::CalcInput& input, std::vector<RunProblem>& problems)
{
    // Here the window is the run's own dates, inclusive at both ends, so a temporary shift on
    // firstDate or on lastDate is read.
    Params params {{QStringLiteral("Rq1"), dateParam(request.firstDate)},
                   {QStringLiteral("Rq2"), dateParam(request.lastDate)}};
    if (choice.kind == Choice::Kind::OneEmployee)
        params.set(QStringLiteral("Userid"), choice.userid);
    Query q = db.query(
        QStringLiteral("select Userid, Timeid, Workdate from UserTempshift "
                       "where Workdate>=:Rq1 and Workdate<=:Rq2") +
            (choice.kind == Choice::Kind::OneEmployee ? QStringLiteral(" and Userid=:Userid") : QString()),
        params);
    ColumnReader r(q, "UserTempshift");
    while (q.next()) {
        r.BeginRow();
        engine::TempShiftRow t;
        t.Userid = r.Text(0);
        if (!chosen.contains(t.Userid))
            continue;
        t.Timeid = r.Integer(1, "Timeid");
        t.Workdate = r.Text(2);
        if (!r.Usable()) {
            r.ReportRow(problems, t.Userid, "temporary shift of " + t.Workdate + " left out");
            continue;
        }
        input.tempShifts.push_back(std::move(t));
    }
    return q.ok() ? DbStatus::success() : failed(QStringLiteral("UserTempshift"), q);
}

DbStatus loadHolidays(Database& db, engine::CalcInput& input, std::vector<RunProblem>& problems)
{
    // Holidays are read whatever the span, ordered by start date and then by Holidayid.
    Query q = db.query(
        QStringLiteral("select Holidayid, Name, BDate, Days from Holiday order by BDate, Holidayid"));
    ColumnReader r(q, "Holiday");
    while (q.next()) {
        r.BeginRow();
        engine::HolidayRow h;
        h.Holidayid = r.Integer(0, "Holidayid");
        h.Name = r.Text(1);
        h.BDate = r.Text(2);
        h.Days = r.Integer(3, "Days");
        if (!r.Usable()) {
            r.ReportRow(problems, {}, "holiday \"" + h.Name + "\" left out");
            continue;
        }
        input.holidays.push_back(std::move(h));
    }
    return q.ok() ? DbStatus::success() : failed(QStringLiteral("Holiday"), q);
}

// Whether the run chooses every employee of Userinfo (then the punch statement needs no join).
bool choosesEveryone(Database& db, const Choice& choice, const engine::CalcInput& input, DbStatus& status)
{
    if (choice.kind == Choice::Kind::Everyone)
        return true;
    if (choice.kind == Choice::Kind::OneEmployee)
        return false;
    // For a department choice, the number of rows in Userinfo is compared with the employees
    // loaded. For example, 120 in Userinfo and 120 loaded means the join would narrow nothing, so
    // it is skipped.
    const QVariant count = db.scalar(QStringLiteral("select count(*) from Userinfo"), {}, &status);
    // A failed count returns false and leaves the failure in status for the caller.
    return status.ok() && count.toLongLong() == static_cast<qlonglong>(input.employees.size());
}

// Turns kept rows of Userid, Checktime, Checktype, Sensorid, Checked, WorkType into punches of the
// chosen employees, handed to `take` in the order they were read; one batch after another.
template <typename Take>
class PunchConverter {
public:
    // The converter holds references only, so chosen, problems and take must outlive it. Convert
    // is called from one thread at a time.
    PunchConverter(const ChosenSet& chosen, std::vector<RunProblem>& problems, Take& take)
        : chosen_(chosen)
        , problems_(problems)
        , take_(take)
    {
    }

    void Convert(const RowCells& batch)
    {
        for (std::size_t row = 0; row < batch.Rows(); ++row) {
            r_.BeginRow(batch, row);
            engine::CompactText userid = r_.CompactText(0);
            // Consecutive rows of the same employee reuse the last lookup. A run of 500 punches
            // from one employee therefore costs a single set lookup.
            if (!haveLast_ || userid != lastUserid_) {
                lastChosen_ = chosen_.contains(userid.view());
                lastUserid_ = std::move(userid);
                haveLast_ = true;
            }
            if (!lastChosen_)
                continue;
            engine::PunchRow p;
            p.Userid = lastUserid_;
            p.Checktime = r_.CompactText(1);
            p.Checktype = r_.CompactText(2);
            p.Sensorid = r_.CompactText(3);
            p.Checked = r_.Flag(4, "Checked");
            // This checks the five columns read so far, and an unreadable one drops the punch.
            if (!r_.Usable()) {
                r_.ReportRow(problems_, p.Userid.str(), "punch " + p.Checktime.str() + " left out");
                continue;
            }
            // The work code is only shown: an unreadable one is reported and shown as 0.
            p.WorkType = r_.Integer(5, "WorkType");
            if (!r_.Usable())
                r_.ReportRow(problems_, p.Userid.str(),
                             "punch " + p.Checktime.str() + " kept with work code 0");
            // loadPunches appends the punch to input.punches; PunchReader hands it to its caller's
            // function.
            take_(std::move(p));
        }
    }

private:
    const ChosenSet& chosen_;
    std::vector<RunProblem>& problems_;
    Take& take_;
    // This reader takes its cells from batches through BeginRow with a batch and a row, not from
    // the query, because the rows may be converted on another thread.
    ColumnReader r_ {"Checkinout"};
    // An employee's punches mostly come one after another: the last answer is kept, and the
    // employee's number is shared by the rows.
    engine::CompactText lastUserid_;
    bool lastChosen_ = false;
    bool haveLast_ = false;
};

// Steps `q` on this thread while a second one turns its rows into punches; on this thread alone
// when no second one can be started.
template <typename Take>
void stepAndConvertPunches(Query& q, PunchConverter<Take>& converter)
{
    // Six columns, matching the select lists in readPunches.
    constexpr int kColumns = 6;
    RowPipe rows(kColumns);
    std::exception_ptr convertingFailed;
    std::thread converting;
    try {
        // The converting thread takes batches until Next returns null. An exception there is kept,
        // and the pipe is abandoned.
        converting = std::thread([&] {
            try {
                while (const RowCells* batch = rows.Next())
                    converter.Convert(*batch);
            } catch (...) {
                convertingFailed = std::current_exception();
                rows.Abandon();
            }
        });
    } catch (const std::system_error&) {
        // When no thread can be started, the rows are stepped and converted here one at a time,
        // reusing a single RowCells.
        RowCells row(kColumns); // one row at a time, here
        while (q.next()) {
            row.Clear();
            row.Add(q);
            converter.Convert(row);
        }
        return;
    }
    // Stepping ends when the query runs out or when Add turns a row away. Finish then lets the
    // converter take what is left, and join waits for it.
    while (q.next() && rows.Add(q)) { }
    rows.Finish();
    converting.join();
    // A conversion failure is rethrown on the calling thread, and only after the converting thread
    // has been joined.
    if (convertingFailed)
        std::rethrow_exception(convertingFailed);
}

// Reads the punches of the run, handing each row of a chosen employee to `take`.
template <typename Take>
DbStatus readPunches(Database& db, const engine::RunRequest& request, const Choice& choice,
                     const ChosenSet& chosen, const engine::CalcInput& input,
                     std::vector<RunProblem>& problems, Take&& take)
{
    DbStatus status;
    const bool everyone = choosesEveryone(db, choice, input, status);
    if (!status.ok())
        return status;
    // PunchLoadFrom and PunchLoadTo turn the run's first and last days into the moments punches
    // are read between; "between" includes both ends.
    Params params {{QStringLiteral("Rq1"), momentParam(engine::PunchLoadFrom(request.firstDate))},
                   {QStringLiteral("Rq2"), momentParam(engine::PunchLoadTo(request.lastDate))}};
    QString sql;
    // The statement takes one of three forms. One employee is narrowed by Userid. When everyone is
    // chosen or the department list is unbound, all punches of the span are read and ChosenSet
    // filters them. Otherwise a join to Userinfo is narrowed by the bound departments.
    if (choice.kind == Choice::Kind::OneEmployee) {
        sql =
            QStringLiteral("select Userid, Checktime, Checktype, Sensorid, Checked, WorkType from Checkinout "
                           "where Userid=:Userid and Checktime between :Rq1 and :Rq2");
        params.set(QStringLiteral("Userid"), choice.userid);
    } else if (everyone || !choice.deptidsBound) {
        sql =
            QStringLiteral("select Userid, Checktime, Checktype, Sensorid, Checked, WorkType from Checkinout "
                           "where Checktime between :Rq1 and :Rq2");
    } else {
        sql = QStringLiteral("select Checkinout.Userid, Checkinout.Checktime, Checkinout.Checktype, "
                             "Checkinout.Sensorid, Checkinout.Checked, Checkinout.WorkType "
                             "from Checkinout inner join Userinfo on Userinfo.Userid = Checkinout.Userid "
                             "where Checkinout.Checktime between :Rq1 and :Rq2") +
            choice.employeeCondition(QStringLiteral("Userinfo."));
        choice.bind(params);
    }
    Query q = db.query(sql, params);
    // The converter gets the chosen set, so even the unnarrowed forms keep only punches of
    // attendance employees.
    PunchConverter converter(chosen, problems, take);
    stepAndConvertPunches(q, converter);
    return q.ok() ? DbStatus::success() : failed(QStringLiteral("Checkinout"), q);
}

DbStatus loadPunches(Database& db, const engine::RunRequest& request, const Choice& choice,
                     const ChosenSet& chosen, engine::CalcInput& input, std::vector<RunProblem>& problems)
{
    // Room for a few punches a day of every employee: only the room the rows fill is ever touched,
    // and the rows are not moved as they come.
    const auto days = static_cast<std::size_t>(std::max(0, request.lastDate - request.firstDate) + 3);
    // A 31-day run has lastDate minus firstDate equal to 30, so days is 33. For 100 chosen
    // employees that reserves 100 × 33 × 4 = 13200 rows, well under the cap. A reversed span
    // counts as 0 days, which gives 3.
    input.punches.reserve(std::min<std::size_t>(chosen.size() * days * kPunchesADay, kMostPunchesReserved));
    return readPunches(db, request, choice, chosen, input, problems,
                       [&](engine::PunchRow&& p) { input.punches.push_back(std::move(p)); });
}

DbStatus loadLeaves(Database& db, const engine::RunRequest& request, const Choice& choice,
                    const ChosenSet& chosen, engine::CalcInput& input, std::vector<RunProblem>& problems)
{
    // Every leave that may touch the span's days; the core applies the exact rule with the times.
    Params params {{QStringLiteral("Rq1"), momentParam(engine::MomentOf(request.firstDate, 0))},
                   {QStringLiteral("Rq2"), momentParam(engine::MomentOf(request.lastDate, 86399))}};
    if (choice.kind == Choice::Kind::OneEmployee)
        params.set(QStringLiteral("Userid"), choice.userid);
    // Rq1 is second 0 of the first day and Rq2 is second 86399 of the last day, 23:59:59. Any
    // leave touching a day of the run is read.
    Query q = db.query(
        QStringLiteral("select Lsh, Userid, BeginTime, EndTime, LeaveClassid, Whys from UserLeave "
                       "where BeginTime<=:Rq2 and EndTime>=:Rq1") +
            (choice.kind == Choice::Kind::OneEmployee ? QStringLiteral(" and Userid=:Userid") : QString()) +
            QStringLiteral(" order by Lsh"),
        params);
    ColumnReader r(q, "UserLeave");
    while (q.next()) {
        r.BeginRow();
        engine::LeaveRow l;
        l.Userid = r.Text(1);
        if (!chosen.contains(l.Userid))
            continue;
        l.Lsh = r.Integer(0, "Lsh");
        l.BeginTime = r.Text(2);
        l.EndTime = r.Text(3);
        l.LeaveClassid = r.Integer(4, "LeaveClassid");
        l.Whys = r.Text(5);
        if (!r.Usable()) {
            r.ReportRow(problems, l.Userid, "leave " + l.BeginTime + " ... " + l.EndTime + " left out");
            continue;
        }
        input.leaves.push_back(std::move(l));
    }
    return q.ok() ? DbStatus::success() : failed(QStringLiteral("UserLeave"), q);
}

} // namespace

DbStatus LoadDepartments(Database& db, std::vector<engine::DepartmentRow>& departments,
                         std::vector<RunProblem>& problems)
{
    departments.clear();
    // Departments are read in full, whatever the choice, because they also supply the names that
    // loadEmployees attaches.
    Query q = db.query(QStringLiteral("select Deptid, Deptname, SupDeptid from Dept order by Deptid"));
    ColumnReader r(q, "Dept");
    while (q.next()) {
        r.BeginRow();
        engine::DepartmentRow d;
        d.Deptid = r.Integer(0, "Deptid");
        d.Deptname = r.Text(1);
        d.SupDeptid = r.Integer(2, "SupDeptid");
        if (!r.Usable()) {
            r.ReportRow(problems, {}, "department \"" + d.Deptname + "\" left out");
            continue;
        }
        departments.push_back(std::move(d));
    }
    return q.ok() ? DbStatus::success() : failed(QStringLiteral("Dept"), q);
}

namespace {

// Everything but the punches; with `punchesToo`, the punches in their place (before the leaves).
DbStatus loadInput(Database& db, const engine::RunRequest& request, engine::CalcInput& input,
                   std::vector<RunProblem>& problems, bool punchesToo)
{
    // The input is reset first, so nothing from a previous run survives, even when loading stops
    // early.
    input = engine::CalcInput {};
    const Choice choice = makeChoice(request);
    DbStatus st = LoadDepartments(db, input.departments, problems);
    if (st.ok())
        st = loadEmployees(db, choice, input, problems);
    // Everything that follows needs the employees, so any failure up to this point stops loading
    // here.
    if (!st.ok())
        return st;
    // chosen views into input.employees. No step below adds employees, so those views stay valid.
    const ChosenSet chosen(input.employees);
    if (st.ok())
        st = LoadAttendanceParameters(db, input.parameters, problems);
    if (st.ok())
        st = loadPeriods(db, input, problems);
    if (st.ok())
        st = loadCycles(db, input, problems);
    if (st.ok())
        st = loadAssignments(db, request, choice, chosen, input, problems);
    if (st.ok())
        st = loadTempShifts(db, request, choice, chosen, input, problems);
    if (st.ok())
        st = loadHolidays(db, input, problems);
    // Without punchesToo, input.punches stays empty; PunchReader can read the punches against this
    // input.
    if (st.ok() && punchesToo)
        st = loadPunches(db, request, choice, chosen, input, problems);
    if (st.ok())
        st = loadLeaves(db, request, choice, chosen, input, problems);
    return st;
}

} // namespace

DbStatus LoadCalcInput(Database& db, const engine::RunRequest& request, engine::CalcInput& input,
                       std::vector<RunProblem>& problems)
{
    return loadInput(db, request, input, problems, true);
}

DbStatus LoadCalcInputWithoutPunches(Database& db, const engine::RunRequest& request,
                                     engine::CalcInput& input, std::vector<RunProblem>& problems)
{
    return loadInput(db, request, input, problems, false);
}

// The reader keeps references to the database, the request and the input, and all three must
// outlive it.
PunchReader::PunchReader(Database& db, const engine::RunRequest& request, const engine::CalcInput& input)
    : db_(db)
    , request_(request)
    , input_(input)
{
}

bool PunchReader::Read(const std::function<void(engine::PunchRow&&)>& take, std::vector<RunProblem>& problems)
{
    // The choice and the chosen set are rebuilt on each Read from the stored request and
    // input.employees, so the input must already hold the loaded employees.
    const Choice choice = makeChoice(request_);
    const ChosenSet chosen(input_.employees);
    // The status is kept in status_, so a failure remains available after Read returns false.
    status_ = readPunches(db_, request_, choice, chosen, input_, problems, take);
    return status_.ok();
}

DbStatus LoadPlanInput(Database& db, const QString& userid, const engine::RunRequest& request,
                       engine::CalcInput& input, std::vector<RunProblem>& problems)
{
    input = engine::CalcInput {};
    // The request is copied and forced to this one employee, with any department list dropped, so
    // every statement below narrows by Userid.
    engine::RunRequest one = request;
    one.userid = userid.toStdString();
    one.deptids.reset();
    const Choice choice = makeChoice(one);
    // Departments are not loaded here, so each employee's Deptname stays empty.
    DbStatus st = loadEmployees(db, choice, input, problems);
    if (!st.ok())
        return st;
    // The plan is shown for employees outside attendance too.
    std::vector<engine::EmployeeRow> planned = input.employees;
    for (auto& e : planned)
        e.IsAtt = true;
    // chosen views into planned, the local copy, which lives until the function returns.
    const ChosenSet chosen(planned);
    st = loadPeriods(db, input, problems);
    if (st.ok())
        st = loadCycles(db, input, problems);
    if (st.ok())
        st = loadAssignments(db, one, choice, chosen, input, problems);
    if (st.ok())
        st = loadTempShifts(db, one, choice, chosen, input, problems);
    if (st.ok())
        st = loadHolidays(db, input, problems);
    // A plan reads no parameters, punches or leaves.
    return st;
}

} // namespace kelvork::loader
