/*
 * Runs the leave screen's statements through the Database wrapper. Each reader clears the caller's
 * vector, fills it row by row and returns the query's status. saveLeave checks one leave and
 * writes it inside a Transaction, and it reports a business refusal through LeaveRefusal apart
 * from a database failure. Department filters go through inBoundList, so the ids travel as bound
 * parameters rather than as statement text.
 */
#include "leave_store.h"

#include "bound_list.h"

#include <QStringList>

namespace kelvork::leaves {

namespace {

// " in (:D0,:D1,...)" over `deptids`, bound into `params`; an empty list matches nothing.
QString deptCondition(const QString& column, const QList<int>& deptids, Params& params)
{
    // The spaces on both sides let callers place this between "where" or "and" and a following
    // "order by" without the words running together.
    return QLatin1Char(' ') + inBoundList(column, deptids, params) + QLatin1Char(' ');
}

DbStatus statusOf(const Query& q, const char* what)
{
    // The prefix names the table that was read, so the message says which statement failed and
    // adds the driver's error text.
    return q.ok() ? DbStatus::success() : DbStatus::failure(QString::fromLatin1(what) + q.error());
}

} // namespace

DbStatus readLeaveClasses(Database& db, std::vector<LeaveClassRow>& rows)
{
    rows.clear();
    // The loop keeps whatever rows next() produced before a failure, and the returned status still
    // reports that failure.
    Query q = db.query(QStringLiteral("select Classid, Classname, ViewColor from LeaveClass order by Classid"));
    while (q.next())
        rows.push_back({q.integer(QStringLiteral("Classid")), q.text(QStringLiteral("Classname")),
                        q.integer(QStringLiteral("ViewColor"))});
    return statusOf(q, "Reading LeaveClass: ");
}

DbStatus readDeptEmployees(Database& db, const QList<int>& deptids, std::vector<LeaveEmployee>& rows)
{
    rows.clear();
    Params params;
    const QString where = deptCondition(QStringLiteral("Deptid"), deptids, params);
    Query q = db.query(QStringLiteral("select Userid, Name from Userinfo where") + where +
                           QStringLiteral("order by Userid"),
                       params);
    while (q.next())
        rows.push_back({q.text(QStringLiteral("Userid")), q.text(QStringLiteral("Name"))});
    return statusOf(q, "Reading Userinfo: ");
}

DbStatus searchLeaves(Database& db, const LeaveSearch& search, std::vector<LeaveRow>& rows)
{
    rows.clear();
    Params params {{QStringLiteral("Rq1"), search.from}, {QStringLiteral("Rq2"), search.to}};
    QString who;
    // An employee number takes precedence over the department list, so a search for one employee
    // is not narrowed by department.
    if (!search.userid.isEmpty()) {
        who = QStringLiteral(" and l.Userid=:Userid ");
        params.set(QStringLiteral("Userid"), search.userid);
    } else {
        who = QStringLiteral(" and") + deptCondition(QStringLiteral("u.Deptid"), search.deptids, params);
    }
    // Overlap counts touching ends: a leave that ends exactly at :Rq1 or starts exactly at :Rq2 is
    // found. The class join is skipped for class 0, so a business trip gets a null Classname and a
    // null ViewColor.
    Query q = db.query(
        QStringLiteral("select l.Lsh, l.Userid, l.BeginTime, l.EndTime, l.LeaveClassid, l.Whys, u.Name, "
                       "d.Deptname, c.Classname, c.ViewColor from UserLeave l "
                       "left join Userinfo u on u.Userid = l.Userid left join Dept d on d.Deptid = u.Deptid "
                       "left join LeaveClass c on c.Classid = l.LeaveClassid and l.LeaveClassid <> 0 "
                       "where l.EndTime>=:Rq1 and l.BeginTime<=:Rq2") +
            who + QStringLiteral("order by l.Userid, l.BeginTime"),
        params);
    while (q.next()) {
        LeaveRow r;
        r.Lsh = q.integer(QStringLiteral("Lsh"));
        r.Userid = q.text(QStringLiteral("Userid"));
        r.BeginTime = q.text(QStringLiteral("BeginTime"));
        r.EndTime = q.text(QStringLiteral("EndTime"));
        r.LeaveClassid = q.integer(QStringLiteral("LeaveClassid"));
        r.Whys = q.text(QStringLiteral("Whys"));
        r.Username = q.text(QStringLiteral("Name"));
        r.Deptname = q.text(QStringLiteral("Deptname"));
        r.Classname = q.text(QStringLiteral("Classname"));
        // A null colour comes from a business trip or from a class number with no LeaveClass row.
        // It falls back to 0xFFFFFF, the same default LeaveClassRow uses.
        r.ViewColor = q.value(QStringLiteral("ViewColor")).isNull() ? 0xFFFFFF : q.integer(QStringLiteral("ViewColor"));
        rows.push_back(std::move(r));
    }
    return statusOf(q, "Reading UserLeave: ");
}

DbStatus saveLeave(Database& db, LeaveRow& row, LeaveRefusal* refusal)
{
    *refusal = LeaveRefusal::None;
    // Times are fixed-width text, so string order is time order. An end equal to the start, such
    // as 08:00:00 to 08:00:00 on the same day, is refused as well.
    if (row.EndTime <= row.BeginTime) {
        *refusal = LeaveRefusal::EndNotAfterStart;
        return DbStatus::success();
    }
    Transaction tx(db);
    DbStatus st;
    // The table's key is the employee with start and end: a repeated leave is refused by name
    // here, so that any other failure keeps the engine's own message.
    const QVariant repeated = db.scalar(
        QStringLiteral("select count(*) from UserLeave where Userid=:Userid and BeginTime=:B and EndTime=:E "
                       "and Lsh<>:Lsh"),
        {{QStringLiteral("Userid"), row.Userid}, {QStringLiteral("B"), row.BeginTime},
         {QStringLiteral("E"), row.EndTime}, {QStringLiteral("Lsh"), row.Lsh}},
        &st);
    // A failed count returns at once, and the transaction is never committed on this path.
    if (!st.ok())
        return st;
    // The count skips the row's own Lsh, so editing a leave without changing its times does not
    // match the leave itself.
    if (repeated.toInt() > 0) {
        *refusal = LeaveRefusal::Repeated;
        return DbStatus::success();
    }
    const Params values {{QStringLiteral("Userid"), row.Userid}, {QStringLiteral("B"), row.BeginTime},
                         {QStringLiteral("E"), row.EndTime}, {QStringLiteral("C"), row.LeaveClassid},
                         {QStringLiteral("W"), row.Whys},     {QStringLiteral("Lsh"), row.Lsh}};
    // Lsh 0 marks a new leave. The database assigns the number, and it is written back into row
    // only after the insert succeeds.
    if (row.Lsh == 0) {
        st = db.exec(QStringLiteral("insert into UserLeave (Userid, BeginTime, EndTime, LeaveClassid, Whys) "
                                    "values (:Userid, :B, :E, :C, :W)"),
                     values);
        if (st.ok())
            row.Lsh = static_cast<int>(db.lastInsertId());
    } else {
        int changed = 0;
        st = db.exec(QStringLiteral("update UserLeave set Userid=:Userid, BeginTime=:B, EndTime=:E, "
                                    "LeaveClassid=:C, Whys=:W where Lsh=:Lsh"),
                     values, &changed);
        // Zero changed rows means no UserLeave row has this Lsh any more. This is reported as Gone
        // with a successful status, and the transaction is left uncommitted.
        if (st.ok() && changed == 0) {
            *refusal = LeaveRefusal::Gone;
            return DbStatus::success();
        }
    }
    if (!st.ok())
        return st;
    // The commit happens only after the write succeeded, and the commit's status is what the
    // caller receives.
    return tx.commit();
}

DbStatus deleteLeave(Database& db, int lsh)
{
    // The number of deleted rows is not checked, so a missing Lsh simply returns the status of
    // exec.
    return db.exec(QStringLiteral("delete from UserLeave where Lsh=:Lsh"), {{QStringLiteral("Lsh"), lsh}});
}

QString companyName(Database& db)
{
    return db.scalar(QStringLiteral("select Company from BasePara")).toString();
}

} // namespace kelvork::leaves
