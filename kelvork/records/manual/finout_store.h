#pragma once
// What the forgotten-punch screen writes: one punch added by hand, with its edit-log row.
//
//   AddResult r = addForgottenPunch(db, {"12", "2024-03-05 12:00:00", "0"}, whys, operatorName);
//   if (r.outcome == AddOutcome::AlreadyThere) warn(AddError);

#include "database.h"

#include <QString>

namespace kelvork::finout {

struct ManualPunch {
    QString Userid;
    QString Checktime; // "yyyy-MM-dd HH:mm:ss"
    QString Checktype;
};

enum class AddOutcome {
    Added,        // the punch and its log row are in the table
    AlreadyThere, // the employee has a punch at that moment: nothing written
    Failed,       // a statement failed: nothing written; message says why
};

struct AddResult {
    AddOutcome outcome = AddOutcome::Failed;
    QString message;
};

// Adds `punch` (no terminal) and its edit-log row (added, reason `whys`, operator `operatorName`)
// in one transaction: both are written or neither.
AddResult addForgottenPunch(Database& db, const ManualPunch& punch, const QString& whys,
                            const QString& operatorName);

} // namespace kelvork::finout
