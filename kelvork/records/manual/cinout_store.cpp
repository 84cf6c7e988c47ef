/*
 * Writes one punch for many employees inside one transaction: PunchInsert adds each employee's
 * punch and reports whether it was new, the new ones are collected as edit-log rows and appended
 * in one call after the loop, and only then is the transaction committed. A failed insert, log
 * append or commit returns zero counts with that status and leaves the transaction uncommitted.
 */
#include "cinout_store.h"

#include "check_log_rows.h"
#include "punch_insert.h"
#include "punch_types.h"

#include <vector>

namespace kelvork::group_punches {

QString punchTypeCodeAt(int index)
{
    const QString code = records::manualPunchTypeCode(index);
    // An empty code from manualPunchTypeCode falls back to "I".
    return code.isEmpty() ? QStringLiteral("I") : code;
}

GroupPunchResult addGroupPunches(Database& db, const QStringList& userids, const GroupPunch& punch,
                                 const std::function<void(int)>& progress)
{
    GroupPunchResult result;
    Transaction tx(db);
    PunchInsert insert(db);
    if (!insert.prepared().ok())
        return {insert.prepared(), 0, 0};
    std::vector<records::CheckLogRow> log;
    log.reserve(static_cast<std::size_t>(userids.size()));
    for (qsizetype i = 0; i < userids.size(); ++i) {
        if (progress)
            progress(static_cast<int>(i));
        bool added = false;
        if (DbStatus st = insert.add(userids[i], punch.Checktime, punch.Checktype, added); !st.ok())
            return {st, 0, 0}; // rolled back when `tx` ends
        // An existing punch at that moment is counted as skipped and gets no log row.
        if (!added) {
            ++result.skipped;
            continue;
        }
        log.push_back({userids[i],
                       punch.Checktime,
                       punch.Checktype,
                       {},
                       records::EditKind::Added,
                       punch.Whys,
                       punch.OPname});
    }
    result.added = static_cast<int>(log.size());
    result.status = records::AppendCheckLogRows(db, log);
    if (result.status.ok())
        result.status = tx.commit();
    if (!result.status.ok())
        return {result.status, 0, 0};
    return result;
}

} // namespace kelvork::group_punches
