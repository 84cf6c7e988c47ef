/*
 * Reads and changes the OutProg table through a Database. readPrograms lists the rows in Progid
 * order, and addProgram inserts a row and copies the new key back into the caller's row.
 * changeProgram updates a row by Progid and deleteProgram deletes one by Progid. Every call
 * reports a DbStatus, and no state is kept between calls.
 */
#include "program_store.h"

namespace kelvork::programs {

std::vector<OutProgRow> readPrograms(Database& db, DbStatus* status)
{
    std::vector<OutProgRow> rows;
    Query q = db.query(QStringLiteral("select Progid, ProgName, ProgPath from OutProg order by Progid"));
    while (q.next())
        rows.push_back({q.integer("Progid"), q.text("ProgName"), q.text("ProgPath")});
    // A query that fails partway would leave a partial list, so the list is emptied: callers get
    // every row or none.
    if (!q.ok())
        rows.clear();
    if (status)
        *status = q.ok() ? DbStatus::success() : DbStatus::failure(q.error());
    return rows;
}

DbStatus addProgram(Database& db, OutProgRow& row)
{
    DbStatus st = db.exec(QStringLiteral("insert into OutProg (ProgName, ProgPath) values (:ProgName, :ProgPath)"),
                          {{"ProgName", row.ProgName}, {"ProgPath", row.ProgPath}});
    // The key is read only after a successful insert, so on failure row.Progid keeps the value the
    // caller gave it.
    if (st.ok())
        row.Progid = static_cast<int>(db.lastInsertId());
    return st;
}

DbStatus changeProgram(Database& db, const OutProgRow& row)
{
    int changed = 0;
    DbStatus st = db.exec(QStringLiteral("update OutProg set ProgName=:ProgName, ProgPath=:ProgPath where Progid=:Progid"),
                          {{"ProgName", row.ProgName}, {"ProgPath", row.ProgPath}, {"Progid", row.Progid}}, &changed);
    // A successful update that touched no row means that Progid no longer exists, and this becomes
    // a failure with its own message. Deleting an absent Progid is not checked this way.
    if (st.ok() && changed == 0)
        return DbStatus::failure(QStringLiteral("The program was removed meanwhile."));
    return st;
}

DbStatus deleteProgram(Database& db, int progid)
{
    return db.exec(QStringLiteral("delete from OutProg where Progid=:Progid"), {{"Progid", progid}});
}

} // namespace kelvork::programs
