#include "punch_insert.h"

namespace kelvork::group_punches {

PunchInsert::PunchInsert(Database& db)
    // ON CONFLICT names the table's key, so only a punch at the same moment is passed over.
    : insert_(db.statement(QStringLiteral("insert into Checkinout (Userid, Checktime, Checktype) "
                                          "values (:Userid, :Checktime, :Checktype) "
                                          "on conflict (Userid, Checktime) do nothing")))
{
}

DbStatus PunchInsert::add(const QString& userid, const QString& checktime, const QString& checktype,
                          bool& added)
{
    int rows = 0;
    const DbStatus st = insert_.exec({{QStringLiteral("Userid"), userid},
                                      {QStringLiteral("Checktime"), checktime},
                                      {QStringLiteral("Checktype"), checktype}},
                                     &rows);
    added = st.ok() && rows > 0;
    return st;
}

} // namespace kelvork::group_punches
