/*
 * Reads CheckLog rows with employee name and department, and undoes chosen rows. searchEditLog
 * builds one query whose employee condition is either one Userid or the Userids of listed
 * departments. restoreEditLogRows sorts by Logid descending and calls restoreOne per row.
 * restoreOne opens a transaction, lets undoChange check the punch's current state and run the
 * reverse statement, then deletes the log row in the same transaction. Each row ends Done, Skip
 * with a reason, or Failed, and Failed stops the loop.
 */
#include "edit_log_store.h"

#include "bound_list.h"

#include <QStringList>

#include <algorithm>

namespace kelvork::editlog {

namespace {

using records::EditKind;

// `what` is read as Latin-1 and prefixed to the database message.
DbStatus failure(const char* what, const QString& message)
{
    return DbStatus::failure(QString::fromLatin1(what) + message);
}

enum class Step {
    Done,
    Skip,
    Failed
};

// reason matters only for Skip and status only for Failed; a default-built value means Done.
struct StepResult {
    Step step = Step::Done;
    SkipReason reason = SkipReason::PunchChanged;
    DbStatus status;
};

StepResult skip(SkipReason reason) { return {Step::Skip, reason, {}}; }
StepResult failed(const DbStatus& st) { return {Step::Failed, SkipReason::PunchChanged, st}; }

// The punch's stored type; `found` false when there is no such punch.
DbStatus storedType(Database& db, const EditLogRow& row, bool& found, QString& type)
{
    Query q = db.query(
        QStringLiteral("select Checktype from Checkinout where Userid=:Userid and Checktime=:Checktime"),
        {{QStringLiteral("Userid"), row.Userid}, {QStringLiteral("Checktime"), row.Checktime}});
    // found only says whether a row was read. q.ok() is checked afterwards, so a read error fails
    // even when found is false.
    found = q.next();
    type = found ? q.text(QStringLiteral("Checktype")) : QString();
    return q.ok() ? DbStatus::success() : failure("Reading Checkinout: ", q.error());
}

// The punch statement of one row, inside its transaction.
StepResult undoChange(Database& db, const EditLogRow& row)
{
    const Params key {{QStringLiteral("Userid"), row.Userid}, {QStringLiteral("Checktime"), row.Checktime}};
    bool found = false;
    QString type;
    if (DbStatus st = storedType(db, row, found, type); !st.ok())
        return failed(st);

    // changed receives the affected row count. Zero after a successful statement means the punch
    // moved between the read and the write, and the row is skipped.
    int changed = 0;
    DbStatus st;
    switch (static_cast<EditKind>(row.OPFlag)) {
    case EditKind::Added:
        // A punch retyped or removed since is no longer the one added.
        if (!found || type != row.Checktype)
            return skip(SkipReason::PunchChanged);
        st = db.exec(QStringLiteral("delete from Checkinout where Userid=:Userid and Checktime=:Checktime"),
                     key, &changed);
        break;
    case EditKind::TypeChanged:
        if (!found)
            return skip(SkipReason::PunchChanged);
        // The current type is not compared, so any existing punch gets the type before, and its
        // Checked mark is cleared.
        st = db.exec(QStringLiteral("update Checkinout set Checktype=:Checktype, Checked=:Checked "
                                    "where Userid=:Userid and Checktime=:Checktime"),
                     {{QStringLiteral("Checktype"), row.Checktype},
                      {QStringLiteral("Checked"), false},
                      {QStringLiteral("Userid"), row.Userid},
                      {QStringLiteral("Checktime"), row.Checktime}},
                     &changed);
        break;
    case EditKind::Deleted:
        // A group correction leaves the punches it logs in the table; another program may have
        // put the punch back. Either way there is nothing to restore over.
        if (found)
            return skip(SkipReason::PunchExists);
        st = db.exec(
            QStringLiteral("insert into Checkinout (Userid, Checktime, Checktype, Sensorid) "
                           "values (:Userid, :Checktime, :Checktype, :Sensorid)"),
            {{QStringLiteral("Userid"), row.Userid},
             {QStringLiteral("Checktime"), row.Checktime},
             {QStringLiteral("Checktype"), row.Checktype},
             {QStringLiteral("Sensorid"),
              row.Sensorid.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(row.Sensorid)}},
            &changed);
        break;
    // OPFlag values other than 1, 2 and 3 write nothing.
    default:
        return skip(SkipReason::UnknownKind);
    }
    if (!st.ok())
        return failed(st);
    if (changed == 0)
        return skip(SkipReason::PunchChanged);
    return {};
}

StepResult restoreOne(Database& db, const EditLogRow& row)
{
    Transaction tx(db);
    // A transaction that did not open reports the status of commit() on the guard as the failure.
    if (!tx.ok())
        return failed(tx.commit());
    StepResult result = undoChange(db, row);
    if (result.step != Step::Done)
        return result; // rolled back as the guard goes
    int removed = 0;
    // The log row goes in the same transaction as the punch change, so both commit or neither
    // does.
    if (DbStatus st = db.exec(QStringLiteral("delete from CheckLog where Logid=:Logid"),
                              {{QStringLiteral("Logid"), row.Logid}}, &removed);
        !st.ok())
        return failed(st);
    // Restored meanwhile on another PC: its punch change is that restore's, not ours.
    if (removed == 0)
        return skip(SkipReason::LogGone);
    // A failed commit counts as Failed and stops the remaining rows.
    if (DbStatus st = tx.commit(); !st.ok())
        return failed(st);
    return {};
}

} // namespace

DbStatus searchEditLog(Database& db, const EditLogSearch& search, std::vector<EditLogRow>& rows)
{
    // Cleared first, so every early return leaves rows empty.
    rows.clear();
    Params params {{QStringLiteral("Rq1"), search.from}, {QStringLiteral("Rq2"), search.to}};
    QString who;
    if (!search.userid.isEmpty()) {
        who = QStringLiteral("l.Userid=:Userid");
        params.set(QStringLiteral("Userid"), search.userid);
    } else {
        // With no userid and no departments, no query runs and the result is empty success.
        if (search.deptids.isEmpty())
            return DbStatus::success();
        // inBoundList adds the department parameters to params and returns the condition text for
        // them.
        who = QStringLiteral("l.Userid in (select Userid from Userinfo where ") +
            inBoundList(QStringLiteral("Deptid"), search.deptids, params) + QLatin1Char(')');
    }
    // The left joins keep log rows whose employee or department is gone, with Name and Deptname
    // empty. Logid orders rows that share a DTime.
    Query q =
        db.query(QStringLiteral("select l.Logid, l.Userid, l.Checktime, l.Checktype, l.Sensorid, l.OPFlag, "
                                "l.Whys, l.OPname, l.DTime, u.Name, d.Deptname "
                                "from CheckLog l left join Userinfo u on u.Userid=l.Userid "
                                "left join Dept d on d.Deptid=u.Deptid "
                                "where (l.Checktime between :Rq1 and :Rq2) and ") +
                     who + QStringLiteral(" order by l.DTime desc, l.Logid desc"),
                 params);
    while (q.next()) {
        EditLogRow r;
        r.Logid = q.value(QStringLiteral("Logid")).toLongLong();
        r.Userid = q.text(QStringLiteral("Userid"));
        r.Checktime = q.text(QStringLiteral("Checktime"));
        r.Checktype = q.text(QStringLiteral("Checktype"));
        r.Sensorid = q.text(QStringLiteral("Sensorid"));
        r.OPFlag = q.integer(QStringLiteral("OPFlag"));
        r.Whys = q.text(QStringLiteral("Whys"));
        r.OPname = q.text(QStringLiteral("OPname"));
        r.DTime = q.text(QStringLiteral("DTime"));
        r.Username = q.text(QStringLiteral("Name"));
        r.Deptname = q.text(QStringLiteral("Deptname"));
        rows.push_back(std::move(r));
    }
    // On a read error, rows read so far are discarded.
    if (!q.ok()) {
        rows.clear();
        return failure("Reading CheckLog: ", q.error());
    }
    return DbStatus::success();
}

RestoreReport restoreEditLogRows(Database& db, std::vector<EditLogRow> rows)
{
    // Newest first: a punch changed twice goes back through its states in reverse.
    std::sort(rows.begin(), rows.end(),
              [](const EditLogRow& a, const EditLogRow& b) { return a.Logid > b.Logid; });
    RestoreReport report;
    // For example, Logid 7 (type changed) and Logid 9 (deleted) on one punch run 9 first. That
    // reinserts the punch with the type it had after the change, and then 7 sets the earlier type.
    for (const EditLogRow& row : rows) {
        const StepResult r = restoreOne(db, row);
        // The failing row and those after it appear in neither restored nor skipped.
        if (r.step == Step::Failed) {
            report.status = r.status;
            break;
        }
        if (r.step == Step::Skip)
            report.skipped.push_back({row, r.reason});
        else
            report.restored.push_back(row.Logid);
    }
    return report;
}

} // namespace kelvork::editlog
