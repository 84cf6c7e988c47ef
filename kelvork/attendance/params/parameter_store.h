#pragma once
// The attendance parameters in the database: the BasePara row, the nine Statitems rows, the leave
// classes and the value lists of the four free employee fields; the rows a database gets at start;
// the start-up load; and the program-wide records that every reader uses (nothing re-reads the
// database during a calculation). Reading goes through parameter_reader.h.
// Every change of several statements runs in one transaction; values are always bound.

#include "database.h"
#include "parameter_reader.h"
#include "parameters.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace kelvork::params {

// The records of this run: filled by loadAtStart, refreshed by the parameter screen. The unit
// texts (syshint) are the caller's to fill from the language file.
engine::AttendanceParameters& programParameters();

// The one place that makes the parameters' rows, in one transaction:
// 1. without a BasePara row, one is added with Company = `company`; then, only in that case, a root
//    department of that name when no department has SupDeptid 0;
// 2. the old Chinese item names and field-list names are renamed to the current keys;
// 3. each of the nine items without a row of its key gets one holding only its name.
// On failure nothing of it stays in the database.
DbStatus addMissingParameterRows(Database& db, const QString& company);

// The start-up load: addMissingParameterRows, then readAttendanceParameters into `params`, whose
// syshint is left as it is. Values that cannot be read are listed in `problems` (when given) and
// replaced as the reader says. On failure `params` is unchanged.
DbStatus loadAtStart(Database& db, const QString& company, engine::AttendanceParameters& params,
                     std::vector<engine::RunProblem>* problems = nullptr);

// The thirteen renamings of old names (DefineField Fieldname 职务 -> Field1 ..., Statitems Itemname
// 正常 -> Normal ...).
DbStatus renameOldNames(Database& db);

// Writes every column of `basePar` into the BasePara row (the table holds one row; were there
// several, all would get the values, and the first is the one read; without a row, one is added)
// and, when the department
// with the lowest Deptid is named otherwise, renames it to basePar.Company. One transaction:
// a refused rename (another department has that name) stores nothing. The three rates are
// stored with one decimal, as the columns hold them.
DbStatus writeBaseParaAndCompany(Database& db, const engine::TBasePar& basePar);

// Stores Units, MinUnit, SRControl, Isaddup and Istimes of the row named item.Itemname at once
// (adding the row when it is missing).
DbStatus writeStatItem(Database& db, const engine::TStatItem& item);

// Adds a class; its new Classid is written back into `leaveClass`.
DbStatus addLeaveClass(Database& db, engine::TLeaveClass& leaveClass);
DbStatus updateLeaveClass(Database& db, const engine::TLeaveClass& leaveClass);
DbStatus deleteLeaveClass(Database& db, int classid);

// Why a leave-class name cannot be used. Each class name becomes a column of the statistics, so
// names must be distinct from each other and from the fixed statistic fields (letter case ignored,
// as field names are).
enum class LeaveNameProblem {
    None,
    Empty,
    SameAsClass,
    FixedField
};
// The check for `name` given to the class `ownClassid` (0 for a new class) among `classes`.
LeaveNameProblem checkLeaveClassName(const std::vector<engine::TLeaveClass>& classes, int ownClassid,
                                     const QString& name);

// The four free employee fields: type index 0..3 -> "Field1".."Field4".
QString fieldNameOfType(int type);
// The values of field `fieldName` in Fieldid order.
DbStatus readFieldValues(Database& db, const QString& fieldName, QStringList& values);
DbStatus addFieldValue(Database& db, const QString& fieldName, const QString& value);
// Deletes every row of `fieldName` holding `value`.
DbStatus deleteFieldValue(Database& db, const QString& fieldName, const QString& value);

} // namespace kelvork::params
