/*
 * Runs the scheduling screen's SQL: reads of Userinfo with each employee's current cycle worked
 * out by subqueries on Usershift, and writes to Usershift and UserTempshift. Reads go through
 * readWhere, which adds a department filter from inBoundList after the caller's condition. Bulk
 * deletes go through execForEmployees in chunks of employee numbers. Bulk inserts reuse one
 * prepared statement through RepeatedInsert. Every multi-row write opens a Transaction first and
 * reaches tx.commit() only when every step succeeded; any failure returns before the commit.
 */
#include "uclass_store.h"

#include "bound_list.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace kelvork::uclass {

namespace {

// The form dates are stored in, so text comparison in SQL orders them by date.
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

// The cycle applying today and how many assignments cover today, per employee, inside the one
// statement of the list: of overlapping assignments the one that began last applies.
const QString kColumns = QStringLiteral(
    "select u.Userid, u.Name, u.Deptid, u.Isrest, d.Deptname, "
    "(select s.Schname from Usershift a left join Schedule s on s.Schid = a.Schid "
    "  where a.Userid = u.Userid and a.BeginDate <= :Today and a.EndDate >= :Today "
    "  order by a.BeginDate desc limit 1) as UserClass, "
    "(select max(a.BeginDate) from Usershift a "
    "  where a.Userid = u.Userid and a.BeginDate <= :Today and a.EndDate >= :Today) as ClassBegin, "
    "(select count(*) from Usershift a "
    "  where a.Userid = u.Userid and a.BeginDate <= :Today and a.EndDate >= :Today) as Covering "
    "from Userinfo u left join Dept d on d.Deptid = u.Deptid where ");

// The leading " and " requires a caller condition before it, which is why readUclassEmployees
// passes "1=1".
QString deptCondition(const QList<int>& deptids, Params& params)
{
    return QStringLiteral(" and ") + inBoundList(QStringLiteral("u.Deptid"), deptids, params);
}

DbStatus readWhere(Database& db, const QString& condition, Params params, const QList<int>& deptids,
                   std::vector<UclassEmployee>& rows)
{
    // Cleared first, so rows never mix an earlier result with this one.
    rows.clear();
    const QString where = condition + deptCondition(deptids, params);
    // params is this function's own copy, so the placeholders added for the department list never
    // reach the caller's Params.
    Query q = db.query(kColumns + where + QStringLiteral(" order by u.Userid"), params);
    while (q.next()) {
        UclassEmployee e;
        e.Userid = q.text(QStringLiteral("Userid"));
        e.Name = q.text(QStringLiteral("Name"));
        e.Deptid = q.integer(QStringLiteral("Deptid"));
        e.Isrest = q.flag(QStringLiteral("Isrest"));
        e.Deptname = q.text(QStringLiteral("Deptname"));
        e.UserClass = q.text(QStringLiteral("UserClass"));
        e.ClassBegin = q.text(QStringLiteral("ClassBegin"));
        e.coveringToday = q.integer(QStringLiteral("Covering"));
        rows.push_back(std::move(e));
    }
    // A failure still leaves in rows whatever was read before it.
    return q.ok() ? DbStatus::success() : DbStatus::failure(QStringLiteral("Reading Userinfo: ") + q.error());
}

// `text` for a LIKE with escape character '!': its own %, _ and ! match only themselves.
QString likeContaining(const QString& text)
{
    // Example: "50%" becomes "%50!%%", which matches names containing the literal text "50%".
    QString escaped;
    for (const QChar c : text) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('!'))
            escaped += QLatin1Char('!');
        escaped += c;
    }
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

// Shared by addAssignment and by the re-inserts in deleteAssignment.
DbStatus insertAssignment(Database& db, const QString& userid, const Assignment& row)
{
    return db.exec(QStringLiteral("insert into Usershift (Userid, Schid, BeginDate, EndDate) "
                                  "values (:Userid, :Schid, :BeginDate, :EndDate)"),
                   {{QStringLiteral("Userid"), userid},
                    {QStringLiteral("Schid"), row.Schid},
                    {QStringLiteral("BeginDate"), row.BeginDate},
                    {QStringLiteral("EndDate"), row.EndDate}});
}

// Up to this many employees go into one "Userid in (...)" statement.
constexpr qsizetype kIdsPerStatement = 500;

// Runs `sqlStart` + " Userid in (:U0,...)" + `sqlEnd` over `userids`, a chunk at a time; one
// statement per chunk instead of one per employee (the table has no index on Userid).
DbStatus execForEmployees(Database& db, const QString& sqlStart, const QString& sqlEnd, const QStringList& userids,
                          Params params = {})
{
    // Example: 1200 ids run as three statements of 500, 500 and 200 ids. An empty list runs no
    // statement and succeeds. The loop stops at the first failing chunk, after the earlier chunks
    // have already run.
    for (qsizetype first = 0; first < userids.size(); first += kIdsPerStatement) {
        // Each chunk starts again from the caller's params, so one chunk's id placeholders never
        // carry over into the next.
        Params chunk = params;
        const QString chosen = inBoundList(QStringLiteral("Userid"), userids.mid(first, kIdsPerStatement), chunk);
        // sqlEnd is appended directly, so it must begin with its own space.
        const DbStatus st = db.exec(sqlStart + QLatin1Char(' ') + chosen + sqlEnd, chunk);
        if (!st.ok())
            return st;
    }
    return DbStatus::success();
}

// One insert statement prepared once and run for many rows (values bound in placeholder order).
class RepeatedInsert {
public:
    // db.prepare reports through &status_, so status_ must exist before query_ is built.
    RepeatedInsert(Database& db, const QString& sql, const Params& names)
        : query_(db.prepare(sql, names, &status_))
    {
    }
    const DbStatus& status() const { return status_; }
    bool run(std::initializer_list<QVariant> values)
    {
        // Values are bound by position and must follow the order of the placeholders in the SQL.
        int i = 0;
        for (const QVariant& v : values)
            query_.bindValue(i++, v);
        if (query_.exec())
            return true;
        // The error replaces status_, which callers read through status().
        status_ = DbStatus::failure(query_.lastError().text());
        return false;
    }

private:
    // Declared before query_ so that it is constructed before the prepare in the initializer
    // writes to it.
    DbStatus status_;
    QSqlQuery query_;
};

} // namespace

DbStatus readUclassEmployees(Database& db, const QList<int>& deptids, const QString& today,
                             std::vector<UclassEmployee>& rows)
{
    // "1=1" lets the department condition's " and ..." follow without a special case.
    return readWhere(db, QStringLiteral("1=1"), {{QStringLiteral("Today"), today}}, deptids, rows);
}

DbStatus searchUclassEmployees(Database& db, const QString& text, const QList<int>& permitted,
                               const QString& today, std::vector<UclassEmployee>& rows)
{
    if (text.isEmpty())
        return readUclassEmployees(db, permitted, today, rows);
    // T must equal the number exactly, while P is the escaped "contains" pattern used for name,
    // telephone and duty.
    return readWhere(db,
                     QStringLiteral("(u.Userid = :T or u.Name like :P escape '!' or u.Telephone like :P escape '!' "
                                    "or u.Duty like :P escape '!')"),
                     {{QStringLiteral("Today"), today}, {QStringLiteral("T"), text},
                      {QStringLiteral("P"), likeContaining(text)}},
                     permitted, rows);
}

DbStatus readAssignments(Database& db, const QString& userid, std::vector<Assignment>& rows)
{
    rows.clear();
    // There is no order by, so rows come in whatever order the database returns them.
    Query q = db.query(QStringLiteral("select a.Schid, a.BeginDate, a.EndDate, s.Schname from Usershift a "
                                      "left join Schedule s on s.Schid = a.Schid where a.Userid=:Userid"),
                       {{QStringLiteral("Userid"), userid}});
    while (q.next())
        rows.push_back({q.integer(QStringLiteral("Schid")), q.text(QStringLiteral("BeginDate")),
                        q.text(QStringLiteral("EndDate")), q.text(QStringLiteral("Schname"))});
    return q.ok() ? DbStatus::success() : DbStatus::failure(QStringLiteral("Reading Usershift: ") + q.error());
}

DbStatus addAssignment(Database& db, const QString& userid, const Assignment& row)
{
    return insertAssignment(db, userid, row);
}

DbStatus deleteAssignment(Database& db, const QString& userid, const Assignment& row)
{
    // Usershift has no key: identical rows are told apart by nothing, so all of them go and all
    // but one come back.
    const Params match {{QStringLiteral("Userid"), userid},
                        {QStringLiteral("Schid"), row.Schid},
                        {QStringLiteral("BeginDate"), row.BeginDate},
                        {QStringLiteral("EndDate"), row.EndDate}};
    Transaction tx(db);
    int deleted = 0;
    DbStatus st = db.exec(QStringLiteral("delete from Usershift where Userid=:Userid and Schid=:Schid "
                                         "and BeginDate=:BeginDate and EndDate=:EndDate"),
                          match, &deleted);
    // Example: three identical rows are all deleted, then two are inserted again, leaving one
    // fewer. With nothing deleted the loop is skipped and the empty transaction commits.
    for (int i = 1; st.ok() && i < deleted; ++i)
        st = insertAssignment(db, userid, row);
    return st.ok() ? tx.commit() : st;
}

DbStatus copyAssignments(Database& db, const std::vector<Assignment>& rows, const QStringList& userids,
                         const std::function<void(int)>& progress)
{
    Transaction tx(db);
    // Every existing assignment of the chosen employees goes first; an empty rows list therefore
    // leaves them with none.
    DbStatus st = execForEmployees(db, QStringLiteral("delete from Usershift where"), QString(), userids);
    if (!st.ok())
        return st;
    // The Params only name the placeholders; run() binds the real values by position.
    RepeatedInsert insert(db,
                          QStringLiteral("insert into Usershift (Userid, Schid, BeginDate, EndDate) "
                                         "values (:Userid, :Schid, :BeginDate, :EndDate)"),
                          {{QStringLiteral("Userid"), QString()}, {QStringLiteral("Schid"), 0},
                           {QStringLiteral("BeginDate"), QString()}, {QStringLiteral("EndDate"), QString()}});
    if (!insert.status().ok())
        return insert.status();
    for (qsizetype i = 0; i < userids.size(); ++i) {
        // The index is passed before that employee's inserts, so the last call is userids.size() -
        // 1.
        if (progress)
            progress(static_cast<int>(i));
        for (const Assignment& r : rows)
            if (!insert.run({userids[i], r.Schid, r.BeginDate, r.EndDate}))
                return insert.status(); // rolled back: no employee half-assigned
    }
    return tx.commit();
}

DbStatus saveTempPlan(Database& db, const QStringList& userids, const QDate& from, const std::vector<PlanDay>& days)
{
    // An empty plan touches nothing and does not open a transaction.
    if (days.empty())
        return DbStatus::success();
    // Example: 7 days from D end on D+6, and the delete below uses that inclusive range.
    const QString to = from.addDays(static_cast<qint64>(days.size()) - 1).toString(kDateFormat);
    Transaction tx(db);
    // Only temporary shifts dated inside the plan's range are replaced; other dates stay.
    DbStatus st = execForEmployees(db, QStringLiteral("delete from UserTempshift where"),
                                   QStringLiteral(" and Workdate>=:Rq1 and Workdate<=:Rq2"), userids,
                                   {{QStringLiteral("Rq1"), from.toString(kDateFormat)}, {QStringLiteral("Rq2"), to}});
    if (!st.ok())
        return st;
    // The rows of one employee, the same for every employee.
    std::vector<std::pair<int, QString>> plan;
    // The plan is built once and inserted unchanged for every employee.
    for (std::size_t d = 0; d < days.size(); ++d) {
        const QString workdate = from.addDays(static_cast<qint64>(d)).toString(kDateFormat);
        bool any = false;
        for (int timeid : days[d])
            if (timeid > 0) {
                plan.emplace_back(timeid, workdate);
                any = true;
            }
        if (!any)
            plan.emplace_back(-1, workdate); // the date has no period, whatever the cycle says
    }
    RepeatedInsert insert(db,
                          QStringLiteral("insert into UserTempshift (Userid, Timeid, Workdate, Isovertime) "
                                         "values (:Userid, :Timeid, :Workdate, :Isovertime)"),
                          {{QStringLiteral("Userid"), QString()}, {QStringLiteral("Timeid"), 0},
                           {QStringLiteral("Workdate"), QString()}, {QStringLiteral("Isovertime"), false}});
    if (!insert.status().ok())
        return insert.status();
    // The inserts are employees times plan rows, e.g. 3 employees and 10 rows make 30 inserts, all
    // under one prepared statement.
    for (const QString& userid : userids)
        for (const auto& [timeid, workdate] : plan)
            if (!insert.run({userid, timeid, workdate, false}))
                return insert.status();
    return tx.commit();
}

DbStatus deleteTempPlans(Database& db, const QStringList& userids, const QDate& from, const QDate& to)
{
    Transaction tx(db);
    // Both ends are included, since the bounds are compared with >= and <=.
    const DbStatus st = execForEmployees(db, QStringLiteral("delete from UserTempshift where"),
                                         QStringLiteral(" and Workdate>=:Rq1 and Workdate<=:Rq2"), userids,
                                         {{QStringLiteral("Rq1"), from.toString(kDateFormat)},
                                          {QStringLiteral("Rq2"), to.toString(kDateFormat)}});
    return st.ok() ? tx.commit() : st;
}

} // namespace kelvork::uclass
