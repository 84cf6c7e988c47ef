/*
 * Runs the Holiday statements of the header with bound values. readHolidays fills the caller's
 * vector in key order, and each of the three writes sends one statement and returns the database's
 * status.
 */
#include "holiday_store.h"

namespace kelvork::scheduling {

namespace {

// An empty BDate is bound as a default-constructed QString; any other text is bound as given.
QVariant dateValue(const QString& date) { return date.isEmpty() ? QVariant(QString()) : QVariant(date); }

} // namespace

DbStatus readHolidays(Database& db, std::vector<HolidayRow>& rows)
{
    // The vector is cleared first, so a failed query leaves only the rows read before the failure
    // and never rows from an earlier call.
    rows.clear();
    Query q = db.query(QStringLiteral("select Holidayid, Name, BDate, Days from Holiday order by Holidayid"));
    // The stored date can come back with a time, as "2024-05-01 00:00:00" does in the tests;
    // left(10) cuts it to "2024-05-01".
    while (q.next())
        rows.push_back({q.integer(QStringLiteral("Holidayid")), q.text(QStringLiteral("Name")),
                        q.text(QStringLiteral("BDate")).left(10), q.integer(QStringLiteral("Days"))});
    return q.ok() ? DbStatus::success() : DbStatus::failure(q.error());
}

DbStatus insertHoliday(Database& db, const HolidayRow& row, int& newId)
{
    DbStatus st =
        db.exec(QStringLiteral("insert into Holiday (Name, BDate, Days) values (:Name, :BDate, :Days)"),
                {{QStringLiteral("Name"), row.Name},
                 {QStringLiteral("BDate"), dateValue(row.BDate)},
                 {QStringLiteral("Days"), row.Days}});
    // newId is written only on success; on failure it keeps the caller's value.
    if (st.ok())
        newId = static_cast<int>(db.lastInsertId());
    return st;
}

DbStatus updateHoliday(Database& db, const HolidayRow& row)
{
    int changed = 0;
    DbStatus st = db.exec(
        QStringLiteral("update Holiday set Name=:Name, BDate=:BDate, Days=:Days where Holidayid=:Holidayid"),
        {{QStringLiteral("Name"), row.Name},
         {QStringLiteral("BDate"), dateValue(row.BDate)},
         {QStringLiteral("Days"), row.Days},
         {QStringLiteral("Holidayid"), row.Holidayid}},
        &changed);
    // Zero changed rows means no row had this Holidayid any more, so a statement that wrote
    // nothing is turned into a failure the screen can show.
    if (st.ok() && changed == 0)
        return DbStatus::failure(
            QStringLiteral("The holiday was deleted meanwhile; the list is read again."));
    return st;
}

DbStatus deleteHoliday(Database& db, int holidayid)
{
    // The affected-row count is not asked for, so a row already deleted elsewhere still gives
    // success.
    return db.exec(QStringLiteral("delete from Holiday where Holidayid=:Holidayid"),
                   {{QStringLiteral("Holidayid"), holidayid}});
}

} // namespace kelvork::scheduling
