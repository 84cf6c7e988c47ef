/*
 * Adds one hand-entered punch and its log row inside one transaction: it first counts punches of
 * that employee at that moment, returns AlreadyThere without writing when there is one, and
 * otherwise inserts the punch, appends the log row and commits. Each failed step returns Failed
 * with that step's message and leaves the transaction uncommitted.
 */
#include "finout_store.h"

#include "check_log_rows.h"

namespace kelvork::finout {

namespace {
AddResult failed(const DbStatus& st) { return {AddOutcome::Failed, st.message()}; }
} // namespace

AddResult addForgottenPunch(Database& db, const ManualPunch& punch, const QString& whys,
                            const QString& operatorName)
{
    Transaction tx(db);
    if (!tx.ok())
        return failed(tx.commit());
    const Params key {{QStringLiteral("Userid"), punch.Userid},
                      {QStringLiteral("Checktime"), punch.Checktime}};
    DbStatus st;
    const QVariant there = db.scalar(
        QStringLiteral("select count(*) from Checkinout where Userid=:Userid and Checktime=:Checktime"), key,
        &st);
    if (!st.ok())
        return failed(st);
    // The check runs inside the transaction, before the insert, so an existing punch ends the call
    // with nothing written.
    if (there.toInt() > 0)
        return {AddOutcome::AlreadyThere, {}};
    st = db.exec(QStringLiteral("insert into Checkinout (Userid, Checktime, Checktype) "
                                "values (:Userid, :Checktime, :Checktype)"),
                 {{QStringLiteral("Userid"), punch.Userid},
                  {QStringLiteral("Checktime"), punch.Checktime},
                  {QStringLiteral("Checktype"), punch.Checktype}});
    if (!st.ok())
        return failed(st);
    st = records::AppendCheckLogRows(
        db,
        {{punch.Userid, punch.Checktime, punch.Checktype, {}, records::EditKind::Added, whys, operatorName}});
    if (!st.ok())
        return failed(st);
    if (st = tx.commit(); !st.ok())
        return failed(st);
    return {AddOutcome::Added, {}};
}

} // namespace kelvork::finout
