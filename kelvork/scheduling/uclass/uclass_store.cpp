#include "uclass_store.h"

namespace kelvork::uclass {

namespace {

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

QString deptCondition(const QList<int>& deptids, Params& params)
{
    if (deptids.isEmpty())
        return QStringLiteral(" and 1=0");
    QStringList names;
    for (qsizetype i = 0; i < deptids.size(); ++i) {
        names << QStringLiteral(":D%1").arg(i);
        params.set(QStringLiteral("D%1").arg(i), deptids[i]);
    }
    return QStringLiteral(" and u.Deptid in (%1)").arg(names.join(QLatin1Char(',')));
}

DbStatus readWhere(Database& db, const QString& condition, Params params, const QList<int>& deptids,
                   std::vector<UclassEmployee>& rows)
{
    rows.clear();
    const QString where = condition + deptCondition(deptids, params);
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
    return q.ok() ? DbStatus::success() : DbStatus::failure(QStringLiteral("Reading Userinfo: ") + q.error());
}

// `text` for a LIKE with escape character '!': its own %, _ and ! match only themselves.
QString likeContaining(const QString& text)
{
    QString escaped;
    for (const QChar c : text) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('!'))
            escaped += QLatin1Char('!');
        escaped += c;
    }
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

DbStatus insertAssignment(Database& db, const QString& userid, const Assignment& row)
{
    return db.exec(QStringLiteral("insert into Usershift (Userid, Schid, BeginDate, EndDate) "
                                  "values (:Userid, :Schid, :BeginDate, :EndDate)"),
                   {{QStringLiteral("Userid"), userid},
                    {QStringLiteral("Schid"), row.Schid},
                    {QStringLiteral("BeginDate"), row.BeginDate},
                    {QStringLiteral("EndDate"), row.EndDate}});
}

} // namespace

DbStatus readUclassEmployees(Database& db, const QList<int>& deptids, const QString& today,
                             std::vector<UclassEmployee>& rows)
{
    return readWhere(db, QStringLiteral("1=1"), {{QStringLiteral("Today"), today}}, deptids, rows);
}

DbStatus searchUclassEmployees(Database& db, const QString& text, const QList<int>& permitted,
                               const QString& today, std::vector<UclassEmployee>& rows)
{
    if (text.isEmpty())
        return readUclassEmployees(db, permitted, today, rows);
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
    for (int i = 1; st.ok() && i < deleted; ++i)
        st = insertAssignment(db, userid, row);
    return st.ok() ? tx.commit() : st;
}

DbStatus copyAssignments(Database& db, const std::vector<Assignment>& rows, const QStringList& userids,
                         const std::function<void(int)>& progress)
{
    Transaction tx(db);
    for (qsizetype i = 0; i < userids.size(); ++i) {
        if (progress)
            progress(static_cast<int>(i));
        DbStatus st = db.exec(QStringLiteral("delete from Usershift where Userid=:Userid"),
                              {{QStringLiteral("Userid"), userids[i]}});
        for (std::size_t r = 0; st.ok() && r < rows.size(); ++r)
            st = insertAssignment(db, userids[i], rows[r]);
        if (!st.ok())
            return st; // rolled back: no employee half-assigned
    }
    return tx.commit();
}

DbStatus saveTempPlan(Database& db, const QStringList& userids, const QDate& from, const std::vector<PlanDay>& days)
{
    if (days.empty())
        return DbStatus::success();
    const QString to = from.addDays(static_cast<qint64>(days.size()) - 1).toString(kDateFormat);
    Transaction tx(db);
    for (const QString& userid : userids) {
        DbStatus st = db.exec(QStringLiteral("delete from UserTempshift where Userid=:Userid "
                                             "and Workdate>=:Rq1 and Workdate<=:Rq2"),
                              {{QStringLiteral("Userid"), userid},
                               {QStringLiteral("Rq1"), from.toString(kDateFormat)},
                               {QStringLiteral("Rq2"), to}});
        for (std::size_t d = 0; st.ok() && d < days.size(); ++d) {
            const QString workdate = from.addDays(static_cast<qint64>(d)).toString(kDateFormat);
            std::vector<int> timeids;
            for (int timeid : days[d])
                if (timeid > 0)
                    timeids.push_back(timeid);
            if (timeids.empty())
                timeids.push_back(-1); // the date has no period, whatever the cycle says
            for (std::size_t t = 0; st.ok() && t < timeids.size(); ++t)
                st = db.exec(QStringLiteral("insert into UserTempshift (Userid, Timeid, Workdate, Isovertime) "
                                            "values (:Userid, :Timeid, :Workdate, :Isovertime)"),
                             {{QStringLiteral("Userid"), userid},
                              {QStringLiteral("Timeid"), timeids[t]},
                              {QStringLiteral("Workdate"), workdate},
                              {QStringLiteral("Isovertime"), false}});
        }
        if (!st.ok())
            return st;
    }
    return tx.commit();
}

DbStatus deleteTempPlans(Database& db, const QStringList& userids, const QDate& from, const QDate& to)
{
    Transaction tx(db);
    for (const QString& userid : userids) {
        const DbStatus st = db.exec(QStringLiteral("delete from UserTempshift where Userid=:Userid "
                                                   "and Workdate>=:Rq1 and Workdate<=:Rq2"),
                                    {{QStringLiteral("Userid"), userid},
                                     {QStringLiteral("Rq1"), from.toString(kDateFormat)},
                                     {QStringLiteral("Rq2"), to.toString(kDateFormat)}});
        if (!st.ok())
            return st;
    }
    return tx.commit();
}

} // namespace kelvork::uclass
