/*
 * Works out the earliest cut-off a clear accepts and deletes the rows before a cut-off date. A
 * fixed list of statements runs in order inside one Transaction, with every statement binding the
 * same date parameter.
 */
#include "expired_data.h"

namespace kelvork::maintenance {

QDate latestCutOff(const QDate& today) { return today.addDays(-30); }

DbStatus clearExpiredData(Database& db, const QDate& cutOff, const std::function<void(ClearStep)>& onStep)
{
    struct Delete {
        ClearStep step;
        const char* sql;
    };
    // Date columns compare as 'yyyy-mm-dd' text; date-time columns with midnight of the cut-off.
    static const Delete deletes[] = {
        {ClearStep::Punches, "Delete from Checkinout where Checktime<:D"},
        {ClearStep::EditLog, "Delete from CheckLog where Checktime<:D"},
        {ClearStep::Assignments, "Delete from Usershift where Enddate<:D"},
        {ClearStep::Assignments, "Delete from UserTempshift where Workdate<:D"},
        {ClearStep::OperationLog, "Delete from OPLog where Optime<:D"},
    };
    const Params params{{"D", cutOff.toString(QStringLiteral("yyyy-MM-dd"))}};

    Transaction tx(db);
    if (!tx.ok())
        return tx.commit();
    for (const Delete& d : deletes) {
        // Told before each statement, so Assignments is reported twice in a row, once for each of
        // its two tables.
        if (onStep)
            onStep(d.step);
        if (DbStatus st = db.exec(QString::fromLatin1(d.sql), params); !st.ok())
            return st; // rolled back by the guard
    }
    return tx.commit();
}

} // namespace kelvork::maintenance
