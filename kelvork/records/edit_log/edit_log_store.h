#pragma once
// What the record edit log screen reads and writes: the log rows of a span, and the restore of
// chosen rows.
//
//   std::vector<EditLogRow> rows;
//   DbStatus st = searchEditLog(db, {"2024-03-01 00:00:01", "2024-03-31 23:59:59", {}, {1, 3}}, rows);
//   RestoreReport r = restoreEditLogRows(db, chosenRows);   // newest change first
//   for (const RestoreSkip& s : r.skipped) report(s.row.Userid, s.row.Checktime);

#include "check_log_rows.h"
#include "database.h"

#include <QList>
#include <QString>

#include <vector>

namespace kelvork::editlog {

// One CheckLog row with the employee's name and department.
struct EditLogRow {
    qint64 Logid = 0;
    QString Userid;
    QString Checktime;
    QString Checktype;
    QString Sensorid;
    int OPFlag = 0; // records::EditKind's value; other values may be stored by other programs
    QString Whys;
    QString OPname;
    QString DTime;
    QString Username; // empty when the employee is gone
    QString Deptname;
};

struct EditLogSearch {
    QString from; // punch moments "yyyy-MM-dd HH:mm:ss", both included
    QString to;
    QString userid;     // one employee; empty: the employees of `deptids`
    QList<int> deptids; // an empty list finds nothing
};

// The log rows of punches within the span, of the chosen employee or of the employees of the
// departments, the newest change (DTime, then Logid) first. On failure `rows` is empty.
DbStatus searchEditLog(Database& db, const EditLogSearch& search, std::vector<EditLogRow>& rows);

enum class SkipReason {
    PunchChanged, // the punch is gone or no longer as the log left it (another program or PC)
    PunchExists,  // a deleted punch to put back is in the table again
    UnknownKind,  // a kind of change this program does not write
    LogGone,      // the log row was restored or removed meanwhile
};

struct RestoreSkip {
    EditLogRow row;
    SkipReason reason;
};

struct RestoreReport {
    std::vector<qint64> restored; // Logids, in the order restored
    std::vector<RestoreSkip> skipped;
    DbStatus status; // a database failure: that row and the rows after it are left as they were
};

// Undoes the change of each row, newest first (descending Logid), each in its own transaction
// with the removal of its log row:
// - added (1): deletes the punch, which must still carry the type added;
// - type changed (2): gives the punch its type before again and clears its Checked mark;
// - deleted (3): inserts the punch again with its type and terminal, unless one is there.
// A row whose punch changed since, or which finds the punch it would insert, is skipped and keeps
// its log row. A failing statement rolls its row back and stops.
RestoreReport restoreEditLogRows(Database& db, std::vector<EditLogRow> rows);

} // namespace kelvork::editlog
