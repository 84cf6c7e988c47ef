/*
 * Maps TimeTable rows to TimePeriod values and back. periodList reads each row by column name.
 * insertPeriod and updatePeriod take their columns from writtenColumns and their values from
 * commonParams, so those two must name the same columns. A floating period drops the four
 * punch-rule columns from both. deletePeriod removes the rows in SchTime and UserTempshift that
 * point at the period, then the TimeTable row, inside one transaction.
 */
#include "period_store.h"

namespace kelvork::shifts {

namespace {

// Takes the text after the first space, so '1899-12-30 22:00:00' gives 22:00. With no space,
// indexOf gives -1 and the whole text is parsed. Text in any other form gives an invalid QTime.
QTime timeOf(const Query& q, const QString& column)
{
    // Stored as '1899-12-30 HH:mm:ss'; only the time part counts.
    const QString text = q.text(column);
    return QTime::fromString(text.mid(text.indexOf(QLatin1Char(' ')) + 1), QStringLiteral("HH:mm:ss"));
}

// An invalid time, such as a window left empty, is bound as a null QVariant and stored as NULL.
QVariant timeValue(const QTime& t) { return t.isValid() ? QVariant(t) : QVariant(); }

Params commonParams(const TimePeriod& p)
{
    Params params {{"Timename", p.Timename},
                   {"Intime", timeValue(p.Intime)},
                   {"Outtime", timeValue(p.Outtime)},
                   {"BIntime", timeValue(p.BIntime)},
                   {"EIntime", timeValue(p.EIntime)},
                   {"BOuttime", timeValue(p.BOuttime)},
                   {"EOuttime", timeValue(p.EOuttime)},
                   {"WorkDays", p.WorkDays},
                   {"Longtime", p.Longtime},
                   {"IsFreetime", p.IsFreetime},
                   {"IsOvertime", p.IsOvertime}};
    // These four are bound only when writtenColumns also names them, so the bound values and the
    // placeholders agree for both kinds of period.
    if (!p.IsFreetime) {
        params.set(QStringLiteral("Latetime"), p.Latetime);
        params.set(QStringLiteral("Leavetime"), p.Leavetime);
        params.set(QStringLiteral("MustIn"), p.MustIn);
        params.set(QStringLiteral("MustOut"), p.MustOut);
    }
    return params;
}

// The rules of a period that a floating one leaves alone.
const QStringList kPunchRuleColumns {QStringLiteral("Latetime"), QStringLiteral("Leavetime"),
                                     QStringLiteral("MustIn"), QStringLiteral("MustOut")};
const QStringList kAlwaysWritten {QStringLiteral("Timename"), QStringLiteral("Intime"),  QStringLiteral("Outtime"),
                                  QStringLiteral("BIntime"),  QStringLiteral("EIntime"), QStringLiteral("BOuttime"),
                                  QStringLiteral("EOuttime"), QStringLiteral("WorkDays"), QStringLiteral("Longtime"),
                                  QStringLiteral("IsFreetime"), QStringLiteral("IsOvertime")};

QStringList writtenColumns(const TimePeriod& p)
{
    return p.IsFreetime ? kAlwaysWritten : kAlwaysWritten + kPunchRuleColumns;
}

} // namespace

std::vector<TimePeriod> periodList(Database& db, DbStatus* status)
{
    std::vector<TimePeriod> rows;
    Query q = db.query(QStringLiteral("select * from TimeTable order by Timeid"));
    while (q.next()) {
        TimePeriod p;
        p.Timeid = q.integer(QStringLiteral("Timeid"));
        p.Timename = q.text(QStringLiteral("Timename"));
        p.Intime = timeOf(q, QStringLiteral("Intime"));
        p.Outtime = timeOf(q, QStringLiteral("Outtime"));
        p.BIntime = timeOf(q, QStringLiteral("BIntime"));
        p.EIntime = timeOf(q, QStringLiteral("EIntime"));
        p.BOuttime = timeOf(q, QStringLiteral("BOuttime"));
        p.EOuttime = timeOf(q, QStringLiteral("EOuttime"));
        p.Latetime = q.integer(QStringLiteral("Latetime"));
        p.Leavetime = q.integer(QStringLiteral("Leavetime"));
        p.WorkDays = q.number(QStringLiteral("WorkDays"));
        p.Longtime = q.integer(QStringLiteral("Longtime"));
        p.MustIn = q.flag(QStringLiteral("MustIn"));
        p.MustOut = q.flag(QStringLiteral("MustOut"));
        p.IsFreetime = q.flag(QStringLiteral("IsFreetime"));
        p.IsOvertime = q.flag(QStringLiteral("IsOvertime"));
        rows.push_back(p);
    }
    // The status is taken once, after the loop; the rows gathered so far are returned either way.
    if (status)
        *status = q.ok() ? DbStatus::success() : DbStatus::failure(q.error());
    return rows;
}

bool periodNameTaken(Database& db, const QString& name, int exceptTimeid, DbStatus* status)
{
    // Timeid<>exceptTimeid keeps a period that is being edited from clashing with its own name. A
    // null result converts to 0, so the name counts as not taken.
    const QVariant found =
        db.scalar(QStringLiteral("select count(*) from TimeTable where Timename=:Timename and Timeid<>:Timeid"),
                  {{"Timename", name}, {"Timeid", exceptTimeid}}, status);
    return found.toInt() > 0;
}

DbStatus insertPeriod(Database& db, const TimePeriod& period, int* newTimeid)
{
    const QStringList columns = writtenColumns(period);
    // For a period that is not floating this gives 'insert into TimeTable (Timename,...,MustOut)
    // values (:Timename,...,:MustOut)'. The template supplies the first colon and the join
    // supplies the rest.
    const QString sql = QStringLiteral("insert into TimeTable (%1) values (:%2)")
                            .arg(columns.join(QLatin1Char(',')), columns.join(QStringLiteral(",:")));
    DbStatus st = db.exec(sql, commonParams(period));
    if (st.ok() && newTimeid)
        *newTimeid = int(db.lastInsertId());
    return st;
}

DbStatus updatePeriod(Database& db, const TimePeriod& period, bool* found)
{
    QStringList assignments;
    for (const QString& column : writtenColumns(period))
        assignments << column + QStringLiteral("=:") + column;
    Params params = commonParams(period);
    // Timeid is bound only for the where clause; it is never among the assigned columns.
    params.set(QStringLiteral("Timeid"), period.Timeid);
    int changed = 0;
    DbStatus st = db.exec(QStringLiteral("update TimeTable set %1 where Timeid=:Timeid").arg(assignments.join(QLatin1Char(','))),
                          params, &changed);
    // No changed row means no row has this Timeid any more, so `found` is false even though the
    // status can still be success.
    if (found)
        *found = changed > 0;
    return st;
}

DbStatus deletePeriod(Database& db, int timeid)
{
    Transaction tx(db);
    const Params id {{"Timeid", timeid}};
    // Dependants go first so that no SchTime or UserTempshift row is left pointing at a missing
    // Timeid. Each later step runs only if the one before succeeded, and the commit happens only
    // when all three did.
    DbStatus st = db.exec(QStringLiteral("delete from SchTime where Timeid=:Timeid"), id);
    if (st.ok())
        st = db.exec(QStringLiteral("delete from UserTempshift where Timeid=:Timeid"), id);
    if (st.ok())
        st = db.exec(QStringLiteral("delete from TimeTable where Timeid=:Timeid"), id);
    return st.ok() ? tx.commit() : st;
}

} // namespace kelvork::shifts
