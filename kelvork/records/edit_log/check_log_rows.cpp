/*
 * Writes CheckLog rows by running one prepared insert per row, and only inside the caller's open
 * transaction.
 */
#include "check_log_rows.h"

namespace kelvork::records {

DbStatus AppendCheckLogRows(Database& db, const std::vector<CheckLogRow>& rows)
{
    // An empty list succeeds before the transaction check, so it succeeds even outside a
    // transaction.
    if (rows.empty())
        return DbStatus::success();
    if (!db.inTransaction())
        return DbStatus::failure(QStringLiteral("CheckLog: rows are appended only inside a transaction"));

    Statement append = db.statement("insert into CheckLog (Userid, Checktime, Checktype, Sensorid, OPFlag, "
                                    "Whys, OPname) "
                                    "values (:Userid, :Checktime, :Checktype, :Sensorid, :OPFlag, :Whys, "
                                    ":OPname)");
    // A statement that fails to prepare is returned as it is, and no row is written.
    if (!append.prepared().ok())
        return append.prepared();
    for (const CheckLogRow& row : rows) {
        // An empty Sensorid binds a null QString-typed QVariant, which stores NULL rather than "".
        const QVariant sensor =
            row.Sensorid.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(row.Sensorid);
        DbStatus st = append.exec({{"Userid", row.Userid},
                                   {"Checktime", row.Checktime},
                                   {"Checktype", row.Checktype},
                                   {"Sensorid", sensor},
                                   {"OPFlag", static_cast<int>(row.OPFlag)},
                                   {"Whys", row.Whys},
                                   {"OPname", row.OPname}});
        // Rows already inserted stay in the open transaction; the caller's rollback removes them.
        if (!st.ok())
            return st;
    }
    return DbStatus::success();
}

} // namespace kelvork::records
