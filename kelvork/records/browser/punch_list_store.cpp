/*
 * Builds and runs the record browser's SQL: the employee lists for the pickers, the count of a
 * search, and its punches one keyed page at a time. countPunches and readPunchPage both take their
 * filter from searchCondition, so the total and the pages always cover the same punches. Given the
 * key of the previous page's last row, searchCondition adds a range that resumes right after it in
 * (Userid, Checktime) order. Each reader clears the caller's vector, fills it row by row, and
 * turns the query's outcome into a DbStatus whose message starts with the table read.
 */
#include "punch_list_store.h"

#include "bound_list.h"

#include <QStringList>

namespace kelvork::records::browser {

namespace {

// " in (:D0,:D1,...)" over `deptids`, bound into `params`; an empty list matches nothing.
QString deptCondition(const QString& column, const QList<int>& deptids, Params& params)
{
    // The spaces on both sides let the condition be glued between " where" and whatever text
    // follows it without running words together.
    return QLatin1Char(' ') + inBoundList(column, deptids, params) + QLatin1Char(' ');
}

// The search's condition on Checkinout c, its values bound into `params`; with `after`, only the
// punches that follow that one in the list's order.
QString searchCondition(const PunchSearch& search, const std::optional<PunchKey>& after, Params& params)
{
    // Both ends are bound and compared with "between", so both are included: a span of 2024-03-01
    // 00:00:01 to 23:59:59 takes a punch at 23:59:59 but not one at 00:00:00.
    params.set(QStringLiteral("Rq1"), search.from);
    params.set(QStringLiteral("Rq2"), search.to);
    QString where = QStringLiteral(" where (c.Checktime between :Rq1 and :Rq2) ");
    if (after) {
        // LastUserid and LastTime are bound before the employee branch because both the department
        // subquery and the key range below use them. With after = ("1", "2024-03-01 08:00:00"),
        // the range keeps employee "1" from 08:00:01 on and every punch of employee "3", and it
        // drops "1" at or before 08:00:00.
        params.set(QStringLiteral("LastUserid"), after->Userid);
        params.set(QStringLiteral("LastTime"), after->CheckTime);
    }
    // A single employee wins over the department list, which is then ignored. With neither an
    // employee nor a list, the search filters on the span alone.
    if (!search.userid.isEmpty()) {
        where += QStringLiteral(" and c.Userid=:Userid ");
        params.set(QStringLiteral("Userid"), search.userid);
    } else if (search.deptids) {
        // The employees list starts at the page's first employee too: the engine walks the
        // list's employees in order, and each page then walks only those still to come.
        where += QStringLiteral(" and c.Userid in (select Userid from Userinfo where") +
            deptCondition(QStringLiteral("Deptid"), *search.deptids, params) +
            (after ? QStringLiteral(" and Userid>=:LastUserid) ") : QStringLiteral(") "));
    }
    // A range on the table's key (employee, time), so every page costs the same however far
    // down the list it lies.
    if (after)
        where +=
            QStringLiteral(" and c.Userid>=:LastUserid and (c.Userid>:LastUserid or c.Checktime>:LastTime) ");
    return where;
}

// The status is taken after the rows are read, so a query that fails mid-read still reports
// failure; the message is the prefix followed by the query's error.
DbStatus statusOf(const Query& q, const char* what)
{
    return q.ok() ? DbStatus::success() : DbStatus::failure(QString::fromLatin1(what) + q.error());
}

} // namespace

DbStatus readBrowserEmployees(Database& db, const std::optional<QList<int>>& deptids,
                              std::vector<BrowserEmployee>& rows)
{
    rows.clear();
    Params params;
    // With no list there is no where clause and every Userinfo row is read. Ordering is by Userid
    // as text, so "00123" comes before "1".
    const QString where = deptids
        ? QStringLiteral(" where") + deptCondition(QStringLiteral("Deptid"), *deptids, params)
        : QString();
    Query q = db.query(QStringLiteral("select Userid, Name from Userinfo") + where +
                           QStringLiteral(" order by Userid"),
                       params);
    while (q.next())
        rows.push_back({q.text(QStringLiteral("Userid")), q.text(QStringLiteral("Name"))});
    return statusOf(q, "Reading Userinfo: ");
}

DbStatus readSearchEmployees(Database& db, const PunchSearch& search, std::vector<PunchEmployee>& rows)
{
    rows.clear();
    Params params;
    QString where;
    // This picks employees the same way searchCondition does, but without the time span. The left
    // join keeps employees whose department is missing, and their department name then reads as
    // empty text.
    if (!search.userid.isEmpty()) {
        where = QStringLiteral(" where u.Userid=:Userid");
        params.set(QStringLiteral("Userid"), search.userid);
    } else if (search.deptids) {
        where = QStringLiteral(" where") + deptCondition(QStringLiteral("u.Deptid"), *search.deptids, params);
    }
    Query q = db.query(
        QStringLiteral(
            "select u.Userid, u.Name, d.DeptName from Userinfo u left join Dept d on d.Deptid=u.Deptid") +
            where,
        params);
    while (q.next())
        rows.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toString()});
    return statusOf(q, "Reading Userinfo: ");
}

DbStatus countPunches(Database& db, const PunchSearch& search, int& count)
{
    Params params;
    const QString where = searchCondition(search, std::nullopt, params);
    Query q = db.query(QStringLiteral("select count(*) as N from Checkinout c") + where, params);
    // No result row leaves the count at 0, so a failed count reports 0 together with the failure
    // status.
    count = q.next() ? q.integer(QStringLiteral("N")) : 0;
    return statusOf(q, "Counting Checkinout: ");
}

DbStatus readPunchPage(Database& db, const PunchSearch& search, const std::optional<PunchKey>& after,
                       int limit, std::vector<PunchRow>& rows)
{
    rows.clear();
    Params params;
    // The search is ordered by the same columns as the key range, so starting after the last row
    // of one page yields the next punch without reading any twice.
    const QString where = searchCondition(search, after, params);
    params.set(QStringLiteral("Limit"), limit);
    Query q = db.query(QStringLiteral("select c.Userid, c.Checktime, c.Checktype, c.Sensorid, c.WorkType "
                                      "from Checkinout c") +
                           where + QStringLiteral(" order by c.Userid, c.Checktime limit :Limit"),
                       params);
    // The vector is reserved for a full page; the last page may hold fewer rows.
    rows.reserve(static_cast<std::size_t>(limit));
    while (q.next()) {
        PunchRow r;
        r.Userid = q.value(0).toString();
        r.CheckTime = q.value(1).toString();
        r.CheckType = q.value(2).toString();
        r.Sensorid = q.value(3).toString();
        // An empty WorkType reads as 0 through toInt.
        r.WorkType = q.value(4).toInt();
        rows.push_back(std::move(r));
    }
    return statusOf(q, "Reading Checkinout: ");
}

QString companyName(Database& db)
{
    // The first row's Company is used; with no row the QVariant is invalid, and its text is empty.
    return db.scalar(QStringLiteral("select Company from BasePara")).toString();
}

} // namespace kelvork::records::browser
