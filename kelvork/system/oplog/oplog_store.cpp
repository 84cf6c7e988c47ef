/*
 * Reads the operation-log viewer's data, one query per read: the operator list for the choice box,
 * and the log rows of a time span joined to operator names. firstOperatorBeginningWith turns a
 * typed choice into an Opid by matching a prefix against the list already read, and that Opid then
 * filters searchLog. Each read empties its result when the query fails, so a caller never sees a
 * partial list.
 */
#include "oplog_store.h"

namespace kelvork::oplog {

std::vector<OperatorChoice> readOperators(Database& db, DbStatus* status)
{
    std::vector<OperatorChoice> out;
    Query q = db.query(QStringLiteral("select Opid, Name from OPinfo order by Opid"));
    while (q.next())
        out.push_back({q.integer(QStringLiteral("Opid")), q.text(QStringLiteral("Name"))});
    if (status)
        *status = q.ok() ? DbStatus::success() : DbStatus::failure(q.error());
    // Rows read before a failure are dropped, so a failed read never yields a partial list.
    if (!q.ok())
        out.clear();
    return out;
}

std::optional<int> firstOperatorBeginningWith(const std::vector<OperatorChoice>& operators,
                                              const QString& choice)
{
    // Linear scan in list order. With Lina listed before Li, the choice "Li" stops at Lina.
    for (const OperatorChoice& op : operators)
        if (op.Name.startsWith(choice))
            return op.Opid;
    return std::nullopt;
}

DbStatus searchLog(Database& db, const QString& from, const QString& to, std::optional<int> opid,
                   std::vector<LogEntry>& entries)
{
    entries.clear();
    // The left join keeps entries whose OPid names no operator, such as 0 before a login, and
    // their missing name reads as an empty OPname.
    QString sql = QStringLiteral("select l.Logid, l.OPid, l.Optime, l.OPlog, o.Name as OPname "
                                 "from OPLog l left join OPinfo o on o.Opid = l.OPid "
                                 "where (l.OPtime between :Rq1 and :Rq2)");
    Params params {{QStringLiteral("Rq1"), from}, {QStringLiteral("Rq2"), to}};
    // The operator condition is added only when an Opid is given; without one, every operator's
    // entries in the span are returned.
    if (opid) {
        sql += QStringLiteral(" and (l.Opid = :Opid)");
        params.set(QStringLiteral("Opid"), *opid);
    }
    sql += QStringLiteral(" order by l.Logid desc");
    Query q = db.query(sql, params);
    while (q.next()) {
        // Logid is read through toLongLong to fill the 64-bit LogEntry::Logid.
        entries.push_back({q.value(QStringLiteral("Logid")).toLongLong(), q.integer(QStringLiteral("OPid")),
                           q.text(QStringLiteral("OPname")), q.text(QStringLiteral("Optime")),
                           q.text(QStringLiteral("OPlog"))});
    }
    if (!q.ok()) {
        entries.clear();
        return DbStatus::failure(q.error());
    }
    return DbStatus::success();
}

} // namespace kelvork::oplog
