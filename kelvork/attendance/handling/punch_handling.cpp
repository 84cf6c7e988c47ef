/*
 * Writes the proposed deletions and retypes of listed punches to Checkinout and mirrors committed
 * retypes in the rows. ApplyPunchHandlings first checks whether any row proposes a handling. It
 * then opens one transaction and, for each proposing row, rereads the punch, checks its stored
 * type, appends an edit-log row and only then deletes or updates the punch. The first step that
 * ends in neither Deleted nor Retyped returns at once without committing. After the commit,
 * retyped rows are rewritten by showRetyped, and deleted rows are reported by index for the caller
 * to remove.
 */
#include "punch_handling.h"

#include "check_log_rows.h"

#include <string_view>

namespace kelvork::handling {
namespace {

QString qtext(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

struct Step {
    PunchHandlingOutcome outcome = PunchHandlingOutcome::NoHandling;
    QString message;
};

Step failed(const QString& message) { return {PunchHandlingOutcome::Failed, message}; }

// The message is the user id and the punch time joined by one space, naming the punch that stopped
// the save.
Step gone(const QString& userid, const QString& checktime)
{
    return {PunchHandlingOutcome::PunchGone, QStringLiteral("%1 %2").arg(userid, checktime)};
}

Step changed(const QString& userid, const QString& checktime)
{
    return {PunchHandlingOutcome::PunchChanged, QStringLiteral("%1 %2").arg(userid, checktime)};
}

// A Retype counts only when RetypeTo has a nonempty code; any other such row is neither written
// nor counted.
bool proposesHandling(const engine::MemRecordRow& row)
{
    if (row.Handling == engine::PunchHandling::Delete)
        return true;
    return row.Handling == engine::PunchHandling::Retype && !engine::PunchTypeCode(row.RetypeTo).empty();
}

// The statements of one row, inside the caller's transaction. The punch must still be stored with
// the type the run read: a type changed meanwhile would be logged as the wrong "before".
Step applyInTransaction(Database& db, const engine::MemRecordRow& row, const QString& operatorName,
                        const QString& whys)
{
    const bool remove = row.Handling == engine::PunchHandling::Delete;
    const QString userid = qtext(row.Ucode.view());
    const QString checktime = qtext(row.Checktime.view());
    const Params key {{"Userid", userid}, {"Checktime", checktime}};

    // Everything is read before anything is written, so a missing punch or a changed type returns
    // before the log row exists.
    Query punch = db.query("select Checktype, Sensorid from Checkinout "
                           "where Userid=:Userid and Checktime=:Checktime",
                           key);
    if (!punch.ok())
        return failed(punch.error());
    if (!punch.next())
        return gone(userid, checktime);
    const QString previousType = punch.text("Checktype");
    const QString sensorid = punch.text("Sensorid");
    if (engine::PunchTypeOf(previousType.toStdString()) != row.StoredType)
        return changed(userid, checktime);

    // The log row is written first and within the same transaction, so it records the type and
    // sensor as they were just read.
    DbStatus st = records::AppendCheckLogRows(
        db,
        {{userid, checktime, previousType, sensorid,
          remove ? records::EditKind::Deleted : records::EditKind::TypeChanged, whys, operatorName}});
    if (!st.ok())
        return failed(st.message());

    int rowsChanged = 0;
    if (remove) {
        st = db.exec("delete from Checkinout where Userid=:Userid and Checktime=:Checktime", key,
                     &rowsChanged);
    } else {
        const std::string_view newType = engine::PunchTypeCode(row.RetypeTo);
        st = db.exec(
            "update Checkinout set Checktype=:Checktype, Checked=:Checked "
            "where Userid=:Userid and Checktime=:Checktime",
            {{"Checktype", QString::fromLatin1(newType.data(), static_cast<qsizetype>(newType.size()))},
             {"Checked", true},
             {"Userid", userid},
             {"Checktime", checktime}},
            &rowsChanged);
    }
    if (!st.ok())
        return failed(st.message());
    // Another station may have removed the punch between the lookup and the change.
    if (rowsChanged == 0)
        return gone(userid, checktime);
    return {remove ? PunchHandlingOutcome::Deleted : PunchHandlingOutcome::Retyped, {}};
}

// The listed row after its retype was committed.
void showRetyped(engine::MemRecordRow& row, const engine::CalcTexts& texts)
{
    // StoredType takes the committed type, so a later save compares against what the database now
    // holds.
    row.StoredType = row.RetypeTo;
    row.Utypename = texts.TypeText(row.RetypeTo);
    row.Checked = true;
    row.Handling = engine::PunchHandling::None;
    row.RetypeTo = engine::PunchType::Other;
    row.Disposeplan.clear();
    row.Category = engine::RecordCategory::Normal;
    row.Errorshow = texts.RecordErrorType1;
}

} // namespace

PunchHandlingBatch ApplyPunchHandlings(Database& db, const std::vector<engine::MemRecordRow*>& rows,
                                       const engine::CalcTexts& texts, const QString& operatorName,
                                       const QString& whys)
{
    PunchHandlingBatch result;
    // Rows without a handling write nothing, not even a log row: the log lists changes only.
    bool any = false;
    for (const engine::MemRecordRow* row : rows)
        any = any || proposesHandling(*row);
    if (!any)
        return result;

    Transaction tx(db);
    // If the transaction could not be opened, the result is Failed and nothing is written.
    if (!tx.ok()) {
        result.outcome = PunchHandlingOutcome::Failed;
        result.message = tx.commit().message();
        return result;
    }
    // Per-row outcomes are kept until the commit so the rows themselves change only afterward.
    // Rows that were skipped stay NoHandling.
    std::vector<PunchHandlingOutcome> outcomes(rows.size(), PunchHandlingOutcome::NoHandling);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!proposesHandling(*rows[i]))
            continue;
        Step step = applyInTransaction(db, *rows[i], operatorName, whys);
        if (step.outcome != PunchHandlingOutcome::Deleted && step.outcome != PunchHandlingOutcome::Retyped) {
            result.outcome = step.outcome; // the transaction rolls back as it goes out of scope
            result.message = step.message;
            return result;
        }
        outcomes[i] = step.outcome;
    }
    if (DbStatus st = tx.commit(); !st.ok()) {
        result.outcome = PunchHandlingOutcome::Failed;
        result.message = st.message();
        return result;
    }

    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (outcomes[i] == PunchHandlingOutcome::Deleted)
            result.deleted.push_back(i);
        else if (outcomes[i] == PunchHandlingOutcome::Retyped) {
            showRetyped(*rows[i], texts);
            ++result.retyped;
        }
    }
    // Deleted wins if any punch was deleted. For one deletion and two retypes: outcome Deleted,
    // deleted holds one index, retyped is 2.
    result.outcome = result.deleted.empty() ? PunchHandlingOutcome::Retyped : PunchHandlingOutcome::Deleted;
    return result;
}

PunchHandlingResult ApplyPunchHandling(Database& db, engine::MemRecordRow& row,
                                       const engine::CalcTexts& texts, const QString& operatorName,
                                       const QString& whys)
{
    // A batch of one row. The deleted index list is dropped, so the caller learns of a deletion
    // from the Deleted outcome alone.
    const PunchHandlingBatch batch = ApplyPunchHandlings(db, {&row}, texts, operatorName, whys);
    return {batch.outcome, batch.message};
}

} // namespace kelvork::handling
