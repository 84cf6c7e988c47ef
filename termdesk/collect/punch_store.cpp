/*
 * Stores one batch of punches. knownEmployees reads Userinfo once to learn which person numbers
 * exist, then every punch is inserted through one prepared statement inside one transaction. 'on
 * conflict do nothing' turns a punch already present for that Userid and Checktime into zero
 * affected rows, which is counted as a duplicate. A failed insert or commit returns zero counts
 * with the failure and leaves rollback to the Transaction guard.
 */
#include "punch_store.h"

#include <QSet>
#include <QSqlError>

#include <algorithm>

namespace termdesk {

namespace {

// storePunches binds by position 0 to 3, which relies on the placeholders standing in this order:
// Userid, Checktime, Checktype, Sensorid.
const QString kInsert = QStringLiteral(
    "insert into Checkinout (Userid, Checktime, Checktype, Sensorid) "
    "values (:Userid, :Checktime, :Checktype, :Sensorid) on conflict (Userid, Checktime) do nothing");

// The employee numbers among `punches` that Userinfo holds, read with one query.
QSet<QString> knownEmployees(kelvork::Database& db, const std::vector<Punch>& punches,
                             kelvork::DbStatus& status)
{
    // Reads every Userid and keeps only those the punches name, so the result holds at most the
    // batch's distinct person numbers. A failed query sets status, and whatever was read until
    // then is returned.
    QSet<QString> wanted;
    for (const Punch& p : punches)
        wanted.insert(p.userid);
    QSet<QString> known;
    kelvork::Query q = db.query(QStringLiteral("select Userid from Userinfo"));
    while (q.next()) {
        const QString id = q.text(QStringLiteral("Userid"));
        if (wanted.contains(id))
            known.insert(id);
    }
    if (!q.ok())
        status = kelvork::DbStatus::failure(QStringLiteral("Cannot read the employees: %1").arg(q.error()));
    return known;
}

} // namespace

StoreResult storePunches(kelvork::Database& db, const std::vector<Punch>& punches)
{
    StoreResult result;
    // An empty batch returns zero counts without touching the database.
    if (punches.empty())
        return result;
    const QSet<QString> known = knownEmployees(db, punches, result.status);
    if (!result.status.ok())
        return result;

    kelvork::Transaction tx(db);
    kelvork::DbStatus st;
    QSqlQuery insert = db.prepare(kInsert,
                                  {{QStringLiteral("Userid"), QString()},
                                   {QStringLiteral("Checktime"), QString()},
                                   {QStringLiteral("Checktype"), QString()},
                                   {QStringLiteral("Sensorid"), QString()}},
                                  &st);
    // The transaction is checked after prepare. Committing one that never began yields the reason,
    // which replaces the prepare status.
    if (!tx.ok())
        st = tx.commit(); // reports why the transaction could not begin
    if (!st.ok()) {
        result.status = st;
        return result;
    }
    QSet<QString> unknown;
    for (const Punch& p : punches) {
        insert.bindValue(0, p.userid);
        insert.bindValue(1, p.checktime);
        insert.bindValue(2, p.checktype);
        insert.bindValue(3, p.sensorid);
        if (!insert.exec()) {
            result.status =
                kelvork::DbStatus::failure(QStringLiteral("Cannot store the punch of %1 at %2: %3")
                                               .arg(p.userid, p.checktime, insert.lastError().text()));
            return StoreResult {0, 0, {}, result.status}; // the guard rolls back
        }
        // Zero affected rows means the key already held this punch. It is counted, and its person
        // is not checked, so only stored punches can report unknown persons.
        if (insert.numRowsAffected() == 0) {
            ++result.duplicates;
            continue;
        }
        ++result.stored;
        if (!known.contains(p.userid))
            unknown.insert(p.userid);
    }
    result.status = tx.commit();
    if (!result.status.ok())
        return StoreResult {0, 0, {}, result.status};
    result.unknownPersons = QStringList(unknown.cbegin(), unknown.cend());
    // Sorted by numeric value because userids are decimal text: '9' comes before '10', which a
    // text sort would reverse.
    std::sort(result.unknownPersons.begin(), result.unknownPersons.end(),
              [](const QString& a, const QString& b) { return a.toLongLong() < b.toLongLong(); });
    return result;
}

} // namespace termdesk
