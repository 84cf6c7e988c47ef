#pragma once
// The edit log of the punch table (CheckLog): one row per punch an operator changed, appended
// here and nowhere else.
//
//   kelvork::Transaction tx(db);
//   DbStatus st = db.exec("insert into Checkinout ...", punch);
//   if (st.ok())
//       st = records::AppendCheckLogRows(db, {{userid, checktime, "I", {}, records::EditKind::Added,
//                                              whys, operatorName}});
//   if (st.ok()) st = tx.commit();   // the punch and its log row, or neither
//
// DTime is left to the column's default (the moment of the change) and Logid to its counter.

#include "database.h"

#include <QString>

#include <vector>

namespace kelvork::records {

// The kind of change a log row records; stored as OPFlag.
enum class EditKind : int {
    Added = 1,       // a punch added; restoring it deletes the punch
    TypeChanged = 2, // a punch's type changed; Checktype holds the type before
    Deleted = 3,     // a punch removed (or set aside); Checktype and Sensorid as they were
};

struct CheckLogRow {
    QString Userid;
    QString Checktime; // the punch's moment, "yyyy-MM-dd HH:mm:ss"
    QString Checktype; // added: the type added; changed and deleted: the type before
    QString Sensorid;  // the punch's terminal; empty stores NULL (punches added by hand have none)
    EditKind OPFlag = EditKind::Added;
    QString Whys;   // the writer's reason text
    QString OPname; // the logged-in operator
};

// Appends `rows` in their order with one prepared statement. Must run inside the caller's open
// transaction (the punch change and its log rows commit together); without one nothing is written
// and the status says so. Stops at the first row that fails and returns its message; the caller
// then rolls back.
DbStatus AppendCheckLogRows(Database& db, const std::vector<CheckLogRow>& rows);

} // namespace kelvork::records
