/*
 * Reads the lists for the group screen and writes the group correction. readCycles and
 * readCycleEmployees fill choice vectors and clear them again on failure, so a caller never gets a
 * partial list. applyGroupCorrection works inside one Transaction. It first reads every chosen
 * employee's span punches, then inserts one corrected punch per employee. Edit-log rows are
 * collected for the span punches, marked Deleted, and for the added punch. The log is appended in
 * one call, and only then is the transaction committed.
 */
#include "group_store.h"

#include "bound_list.h"
#include "check_log_rows.h"
#include "punch_insert.h"

#include <QHash>

#include <algorithm>

namespace kelvork::group_punches {

namespace {

// Employee numbers per statement when a statement names them: far below the engines' limits on
// bound values.
constexpr qsizetype kIdsPerStatement = 500;

// The punches of the span of every employee of `userids`, per employee in time order, as the
// "deleted" log rows they become.
DbStatus readSpanPunches(Database& db, const QStringList& userids, const GroupCorrection& correction,
                         QHash<QString, std::vector<records::CheckLogRow>>& punches)
{
    // Userids go in batches, e.g. 1200 ids make three statements of 500, 500 and 200. mid clamps
    // the last batch.
    for (qsizetype first = 0; first < userids.size(); first += kIdsPerStatement) {
        // Params are rebuilt for each batch, because inBoundList receives them along with this
        // batch's ids.
        Params params {{QStringLiteral("rq1"), correction.spanFrom},
                       {QStringLiteral("rq2"), correction.spanTo}};
        const QString chosen = inBoundList(QStringLiteral("Userid"), userids.mid(first, kIdsPerStatement), params);
        Query q = db.query(QStringLiteral("select Userid, Checktime, Checktype, Sensorid from Checkinout "
                                          "where Checktime between :rq1 and :rq2 and ") +
                               chosen + QStringLiteral(" order by Userid, Checktime"),
                           params);
        // Rows arrive ordered by Userid and Checktime, so each employee's vector is in time order.
        while (q.next()) {
            const QString userid = q.text(QStringLiteral("Userid"));
            punches[userid].push_back({userid, q.text(QStringLiteral("Checktime")),
                                       q.text(QStringLiteral("Checktype")),
                                       q.text(QStringLiteral("Sensorid")), records::EditKind::Deleted,
                                       correction.Whys, correction.OPname});
        }
        // A failed batch stops the reading. Rows from earlier batches may already be in `punches`.
        if (!q.ok())
            return DbStatus::failure(QStringLiteral("Reading Checkinout: ") + q.error());
    }
    return DbStatus::success();
}

} // namespace

DbStatus readCycles(Database& db, std::vector<CycleChoice>& rows)
{
    rows.clear();
    // Ordered by Schid, which fixes the order of the U_Class entries.
    Query q = db.query(QStringLiteral("select Schid, Schname from Schedule order by Schid"));
    while (q.next())
        rows.push_back({q.integer(QStringLiteral("Schid")), q.text(QStringLiteral("Schname"))});
    if (q.ok())
        return DbStatus::success();
    // Cleared so a failed read leaves no partial cycle list.
    rows.clear();
    return DbStatus::failure(QStringLiteral("Reading Schedule: ") + q.error());
}

DbStatus readCycleEmployees(Database& db, int schid, const QString& date, const QList<int>& permitted,
                            std::vector<PickEmployee>& rows)
{
    rows.clear();
    Params params {{QStringLiteral("Schid"), schid}, {QStringLiteral("Day"), date}};
    // An employee qualifies when one of his Usershift rows for the cycle has BeginDate <= Day <=
    // EndDate. deptCondition then narrows the result to the permitted departments.
    const QString sql = QStringLiteral("select Userid, Name from Userinfo where Userid in "
                                       "(select Userid from Usershift where Schid=:Schid "
                                       "and BeginDate<=:Day and EndDate>=:Day)") +
        deptCondition(QStringLiteral("Deptid"), permitted, params) + QStringLiteral(" order by Userid");
    Query q = db.query(sql, params);
    while (q.next())
        rows.push_back({q.text(QStringLiteral("Userid")), q.text(QStringLiteral("Name"))});
    if (q.ok()) {
        sortByUserid(rows);
        return DbStatus::success();
    }
    // Cleared so a failed read leaves no partial list.
    rows.clear();
    return DbStatus::failure(QStringLiteral("Reading Usershift: ") + q.error());
}

GroupCorrectionResult applyGroupCorrection(Database& db, const QStringList& userids,
                                           const GroupCorrection& correction,
                                           const std::function<void(int)>& progress)
{
    // A late arrival gets a check-in "I", and an early leave a check-out "O".
    const QString checktype =
        correction.handling == GroupHandling::LateArrival ? QStringLiteral("I") : QStringLiteral("O");
    GroupCorrectionResult result;
    // Nothing is kept unless tx.commit() runs at the end, so every early return below leaves the
    // work uncommitted.
    Transaction tx(db);
    QHash<QString, std::vector<records::CheckLogRow>> spanPunches;
    // The span is read before any insert, so a corrected punch that falls inside the span is not
    // logged as set aside.
    if (DbStatus st = readSpanPunches(db, userids, correction, spanPunches); !st.ok())
        return {st};
    // One prepared insert serves every employee.
    PunchInsert insert(db);
    if (!insert.prepared().ok())
        return {insert.prepared()};

    std::vector<records::CheckLogRow> log;
    for (qsizetype i = 0; i < userids.size(); ++i) {
        // The position is 0-based and is reported before the employee is handled.
        if (progress)
            progress(static_cast<int>(i));
        const QString& userid = userids[i];
        bool added = false;
        if (DbStatus st = insert.add(userid, correction.correctedTime, checktype, added); !st.ok())
            return {st}; // rolled back when `tx` ends
        // A corrected punch already there means this employee was corrected before (or punched at
        // that very moment): he is passed over, so a second run does not log his span twice.
        if (!added) {
            ++result.skipped;
            continue;
        }
        // Only employees with punches in the span add Deleted rows, e.g. three span punches raise
        // setAside by 3.
        if (const auto found = spanPunches.constFind(userid); found != spanPunches.constEnd()) {
            log.insert(log.end(), found->begin(), found->end());
            result.setAside += static_cast<int>(found->size());
        }
        ++result.added;
        // The added punch is logged with an empty Sensorid.
        log.push_back({userid,
                       correction.correctedTime,
                       checktype,
                       {},
                       records::EditKind::Added,
                       correction.Whys,
                       correction.OPname});
    }
    // The log is written once after the loop, and the commit happens only if that write succeeded.
    result.status = records::AppendCheckLogRows(db, log);
    if (result.status.ok())
        result.status = tx.commit();
    // On failure only the status is returned, and the counts are dropped.
    if (!result.status.ok())
        return {result.status};
    return result;
}

} // namespace kelvork::group_punches
