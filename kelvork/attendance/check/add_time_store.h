#pragma once
// The overtime an operator sets by hand for one evaluated period, kept in AddTimeSet: one row per
// employee, date and period. A later entry for the same period replaces the time of that row.
//
//   AddTimeEntry entry {.userid = "12", .date = "2026-10-05", .timeId = 3, .addTime = "02:30:00"};
//   AddTimeResult result = saveAddTime(db, entry);
//   if (result.outcome == AddTimeOutcome::Saved) period.TAdd = "02:30:00";   // only now
//
// AddTimeSet keeps the employee number as a number: an employee number that is not one, or whose
// number another employee's number also reads as ("00123" and "123"), has no row of its own there
// and is refused before anything is written.

#include "database.h"

#include <QString>

#include <optional>

namespace kelvork::check {

struct AddTimeEntry {
    QString userid;  // the employee number as Userinfo holds it
    QString date;    // "yyyy-mm-dd"
    int timeId = 0;  // TimeTable.Timeid of the period
    QString addTime; // "hh:mm:ss"
};

enum class AddTimeOutcome {
    Saved,
    NotANumber, // the employee number is not a plain number that fits AddTimeSet.Userid
    SameNumber, // another employee's number is the same number (otherUserid names it)
    Failed,     // the database refused; status says why, nothing was written
};

struct AddTimeResult {
    AddTimeOutcome outcome = AddTimeOutcome::Failed;
    QString otherUserid;
    DbStatus status;
};

// The number AddTimeSet stores for `userid`: digits only (leading zeros allowed), at most
// 2147483647; nothing otherwise ("A12", "-5", " 12", "", "99999999999").
std::optional<qint32> addTimeUseridNumber(const QString& userid);

// Stores `entry` in one transaction: the period's row gets the new time, or is added when there is
// none; never a second row for the period.
AddTimeResult saveAddTime(Database& db, const AddTimeEntry& entry);

} // namespace kelvork::check
