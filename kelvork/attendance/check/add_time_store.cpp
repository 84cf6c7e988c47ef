/*
 * Turns an employee number into the integer key AddTimeSet stores, and writes an operator's
 * overtime for one period as an update-or-insert inside a single transaction with the table
 * locked. A number is refused before any database work unless it is plain ASCII digits that fit
 * qint32, and refused after locking when another Userinfo row has the same digits once leading
 * zeros are stripped.
 */
#include "add_time_store.h"

#include <limits>

namespace kelvork::check {

std::optional<qint32> addTimeUseridNumber(const QString& userid)
{
    if (userid.isEmpty())
        return std::nullopt;
    // Only ASCII 0 to 9 pass, so signs such as "-5" or "+5" are refused here rather than being
    // accepted by toLongLong.
    for (const QChar c : userid)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    bool ok = false;
    const qlonglong value = userid.toLongLong(&ok);
    // A long run of zeros still reads as 0; a long run of digits overflows and is refused.
    if (!ok || value > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return static_cast<qint32>(value);
}

AddTimeResult saveAddTime(Database& db, const AddTimeEntry& entry)
{
    AddTimeResult result;
    const std::optional<qint32> number = addTimeUseridNumber(entry.userid);
    if (!number) {
        result.outcome = AddTimeOutcome::NotANumber;
        return result;
    }
    Transaction tx(db);
    if (!tx.ok()) {
        result.status = tx.commit(); // says why the transaction did not begin
        return result;
    }
    // The lock is taken inside the transaction and before the row is looked for, so the number
    // check and the write below both happen under it.
    if (DbStatus st = db.lockTableForWriting(QStringLiteral("AddTimeSet")); !st.ok()) {
        result.status = st;
        return result;
    }
    // Another employee whose number has the same digits after its leading zeros would share the row.
    QString digits = entry.userid;
    // "00123" gives "123"; "000" gives an empty string, and the SQL ltrim of "0" or "00" is empty
    // too, so all-zero numbers match one another.
    while (digits.startsWith(QLatin1Char('0')))
        digits.remove(0, 1);
    Query others = db.query(QStringLiteral("select Userid from Userinfo where Userid<>:Userid and "
                                           "ltrim(Userid, '0')=:Digits order by Userid"),
                            {{"Userid", entry.userid}, {"Digits", digits}});
    // Rows come in Userid order, so the first other employee in that order is the one reported.
    if (others.next()) {
        result.outcome = AddTimeOutcome::SameNumber;
        result.otherUserid = others.text("Userid");
        return result;
    }
    // This is checked only after next() found no row, so a failed query is told apart from having
    // no match.
    if (!others.ok()) {
        result.status = DbStatus::failure(others.error());
        return result;
    }
    const Params period {
        {"Userid", *number}, {"Date", entry.date}, {"TimeID", entry.timeId}, {"AddTime", entry.addTime}};
    int updated = 0;
    DbStatus st = db.exec(QStringLiteral("update AddTimeSet set AddTime=:AddTime "
                                         "where Userid=:Userid and TimeID=:TimeID and [date]=:Date"),
                          period, &updated);
    // When the update changes no row, the period has none yet and one is inserted; an existing row
    // is updated in place, so repeated saves keep a single row.
    if (st.ok() && updated == 0)
        st = db.exec(QStringLiteral("insert into AddTimeSet (Userid, [date], TimeID, AddTime) "
                                    "values (:Userid, :Date, :TimeID, :AddTime)"),
                     period);
    // On any failure the commit is skipped and the outcome is Failed, with the status saying why.
    if (st.ok())
        st = tx.commit();
    result.status = st;
    result.outcome = st.ok() ? AddTimeOutcome::Saved : AddTimeOutcome::Failed;
    return result;
}

} // namespace kelvork::check
