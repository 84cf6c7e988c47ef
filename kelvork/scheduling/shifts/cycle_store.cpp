/*
 * Reads and writes the Schedule and SchTime rows behind the cycle tab. saveCycle writes the
 * Schedule row first and only then replaces the SchTime rows, because a new cycle needs its Schid
 * before its placements can be stored. Both saveCycle and deleteCycle commit only when every
 * statement has succeeded.
 */
#include "cycle_store.h"

namespace kelvork::shifts {

std::vector<ShiftCycle> cycleList(Database& db, DbStatus* status)
{
    std::vector<ShiftCycle> rows;
    Query q = db.query(QStringLiteral("select * from Schedule order by Schid"));
    while (q.next()) {
        ShiftCycle c;
        c.Schid = q.integer(QStringLiteral("Schid"));
        c.Schname = q.text(QStringLiteral("Schname"));
        c.Cycles = q.integer(QStringLiteral("Cycles"));
        c.Units = q.integer(QStringLiteral("Units"));
        c.AutoClass = q.flag(QStringLiteral("AutoClass"));
        rows.push_back(c);
    }
    // status is optional; the rows read before a failure are returned either way.
    if (status)
        *status = q.ok() ? DbStatus::success() : DbStatus::failure(q.error());
    return rows;
}

std::vector<CyclePlacement> cyclePlacements(Database& db, int schid, DbStatus* status)
{
    std::vector<CyclePlacement> rows;
    // Sorted by day and then Timeid, which is the order setPlacements fills a day's places in.
    Query q = db.query(QStringLiteral("select BeginDay, Timeid from SchTime where Schid=:Schid order by BeginDay, Timeid"),
                       {{"Schid", schid}});
    while (q.next())
        rows.push_back({q.integer(QStringLiteral("BeginDay")), q.integer(QStringLiteral("Timeid"))});
    if (status)
        *status = q.ok() ? DbStatus::success() : DbStatus::failure(q.error());
    return rows;
}

DbStatus saveCycle(Database& db, ShiftCycle& cycle, const std::vector<CyclePlacement>& placements, bool* found)
{
    // found starts true, so it becomes false only when an update meets no row.
    if (found)
        *found = true;
    Transaction tx(db);
    const Params values {{"Schname", cycle.Schname},
                         {"Cycles", cycle.Cycles},
                         {"Units", cycle.Units},
                         {"AutoClass", cycle.AutoClass},
                         {"Schid", cycle.Schid}};
    DbStatus st;
    // Schid 0 selects the insert; any other Schid updates that row.
    int schid = cycle.Schid;
    if (schid == 0) {
        st = db.exec(QStringLiteral("insert into Schedule (Schname, Cycles, Units, AutoClass) "
                                    "values (:Schname, :Cycles, :Units, :AutoClass)"),
                     values);
        if (st.ok())
            schid = int(db.lastInsertId());
    } else {
        int changed = 0;
        st = db.exec(QStringLiteral("update Schedule set Schname=:Schname, Cycles=:Cycles, Units=:Units, "
                                    "AutoClass=:AutoClass where Schid=:Schid"),
                     values, &changed);
        // Returning here skips the commit, so nothing of this save is stored. st is still success,
        // so callers must read found to notice.
        if (st.ok() && changed == 0) {
            if (found)
                *found = false;
            return st; // rolled back: nothing to store over
        }
    }
    // Placements are replaced as a whole: every SchTime row of the cycle is deleted, then each
    // given one is inserted. An empty list leaves the cycle with none.
    if (st.ok())
        st = db.exec(QStringLiteral("delete from SchTime where Schid=:Schid"), {{"Schid", schid}});
    // The loop stops at the first failing insert, and the commit below is then skipped.
    for (std::size_t i = 0; st.ok() && i < placements.size(); ++i)
        st = db.exec(QStringLiteral("insert into SchTime (Schid, BeginDay, Timeid) values (:Schid, :BeginDay, :Timeid)"),
                     {{"Schid", schid}, {"BeginDay", placements[i].BeginDay}, {"Timeid", placements[i].Timeid}});
    if (st.ok())
        st = tx.commit();
    // Schid is written back only after the commit. A failed first save therefore leaves it 0, and
    // a retry inserts again instead of updating a row that was never stored.
    if (st.ok())
        cycle.Schid = schid;
    return st;
}

DbStatus deleteCycle(Database& db, int schid)
{
    Transaction tx(db);
    const Params id {{"Schid", schid}};
    // Child rows go first (SchTime, then Usershift) and the Schedule row last; a failure at any
    // step returns without a commit.
    DbStatus st = db.exec(QStringLiteral("delete from SchTime where Schid=:Schid"), id);
    if (st.ok())
        st = db.exec(QStringLiteral("delete from Usershift where Schid=:Schid"), id);
    if (st.ok())
        st = db.exec(QStringLiteral("delete from Schedule where Schid=:Schid"), id);
    return st.ok() ? tx.commit() : st;
}

} // namespace kelvork::shifts
