#pragma once
// Applying the proposed handling of listed punches: the punch grid's save command calls
// ApplyPunchHandlings once with every selected row after the operator confirmed it.
//
//   PunchHandlingBatch r = ApplyPunchHandlings(db, rows, texts, operatorName, whysText);
//   if (r.outcome == PunchHandlingOutcome::PunchChanged) report(PunchChanged text, r.message);
//   for (std::size_t i : r.deleted) removeRowFromGrid(*rows[i]);
//
// Every edit-log row and every change of a punch are made in one transaction: either all are in
// the database or none is. The working-table rows are changed only once they are committed.

#include "calc_texts.h"
#include "database.h"
#include "working_tables.h"

#include <QString>

#include <cstddef>
#include <vector>

namespace kelvork::handling {

// Reason written into the edit log for every change made here (key RecordEditWhys3 of section
// "Resource"); the caller passes the language file's text, this is the built-in one.
inline const QString kDefaultHandlingWhys = QStringLiteral("考勤数据审核");

enum class PunchHandlingOutcome {
    NoHandling, // the row proposes no handling
    Deleted,    // the punch is deleted and logged; the caller removes the row from its table
    Retyped,    // the punch has its new type, confirmed, and is logged; the row shows it
    PunchGone,  // the punch is no longer in the database: nothing written, the row unchanged
    PunchChanged, // a punch's stored type differs from the row's: nothing written, rows unchanged
    Failed,     // a statement failed: everything rolled back, the row unchanged; message says why
};

struct PunchHandlingResult {
    PunchHandlingOutcome outcome = PunchHandlingOutcome::NoHandling;
    QString message; // why it failed, or which punch was gone; empty otherwise
};

// Applies `row`'s proposed handling to its punch (Userid = Ucode, Checktime = Checktime), by the
// row's handling code, never by the Disposeplan text that shows it:
// - Delete: logs the punch (OPFlag 3, its stored type and terminal) and deletes it;
// - Retype: logs the punch (OPFlag 2, its type before) and stores the type RetypeTo ("I", "O",
//   "i", "o", "0", "1") with Checked set; the row then shows that type's text (from `texts`) as
//   Utypename, Checked, an empty Disposeplan and RecordErrorType1 as Errorshow;
// - None (or a Retype without one of the six types): nothing.
// `operatorName` is the logged-in operator (OPname); `whys` the edit-log reason text.
PunchHandlingResult ApplyPunchHandling(Database& db, engine::MemRecordRow& row,
                                       const engine::CalcTexts& texts, const QString& operatorName,
                                       const QString& whys = kDefaultHandlingWhys);

// The outcome of a save of several rows.
struct PunchHandlingBatch {
    // Deleted or Retyped when something was applied (Deleted if any punch was deleted),
    // NoHandling when no row proposed one; PunchGone, PunchChanged or Failed when nothing was.
    PunchHandlingOutcome outcome = PunchHandlingOutcome::NoHandling;
    QString message;                  // which punch was gone or changed, or why a statement failed
    std::vector<std::size_t> deleted; // indexes into `rows` of the rows whose punch was deleted
    int retyped = 0;
};

// Applies the handling of every row of `rows` as ApplyPunchHandling describes, all in one
// transaction. A punch that is gone, or whose stored type is no longer the row's StoredType
// (another program or station changed it since the run), stops the save: everything is rolled
// back and no row changes.
PunchHandlingBatch ApplyPunchHandlings(Database& db, const std::vector<engine::MemRecordRow*>& rows,
                                       const engine::CalcTexts& texts, const QString& operatorName,
                                       const QString& whys = kDefaultHandlingWhys);

} // namespace kelvork::handling
