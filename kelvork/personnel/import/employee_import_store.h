#pragma once
// Stores the records of an employee import: an employee whose number exists is updated, any other
// is added; the department is found by its name.
//
//   ImportOptions options;
//   options.permittedDepts = {3, 4};        // the operator's departments; unset: all
//   const ImportOutcome out = importEmployees(db, importRecords(readImportFile(path, type), type), options);
//   for (const QString& line : reportLines(out)) infoview->append(line);
//
// Each record stands on its own: a refused record is reported and the rest go on. The records are
// written in transactions of `batchSize` records (one commit per batch, not per record). Values
// reach the database as bound parameters only. Departments and existing employees are read once.

#include "database.h"
#include "import_record.h"

#include <QSet>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace kelvork::personnel {

// Why a record was not stored.
enum class Refusal {
    EmptyNumber,  // no employee number (a text line without TAB, a blank number)
    NotPermitted, // the employee, or the department he would go to, is outside the operator's
    TooLong,      // a value is longer than its column (`detail` names the column)
    BadDate,      // the employment date is no date
    Database      // the database refused it (`detail` holds its message)
};

struct ImportMessage {
    enum class Kind {
        Refused,           // the record was not stored (`refusal` says why)
        UnknownDepartment, // stored, in the lowest-numbered department: no department has the name
        RowsNotRead        // the worksheet goes on past its last readable row (`line`)
    };
    Kind kind = Kind::Refused;
    int line = 0;   // the line or row of the file
    QString record; // the record as the report shows it
    Refusal refusal = Refusal::Database;
    QString detail; // the column, the database's message, or the department given instead
};

struct ImportOutcome {
    int read = 0;                        // records read: every text line, every worksheet row with a number
    int stored = 0;                      // records added or updated
    std::vector<ImportMessage> messages; // in file order
    // Set when the import could not start (departments or employees unreadable): nothing changed.
    DbStatus status;
};

struct ImportOptions {
    // The departments the operator may change; unset: every department.
    std::optional<QSet<int>> permittedDepts;
    int batchSize = 5000; // records per transaction: few commits (each waits for the disk), none too long
    // Called after each record with the count handled so far, to let the screen update.
    std::function<void(int handled)> progress;
};

ImportOutcome importEmployees(Database& db, const std::vector<ImportRecord>& records,
                              const ImportOptions& options = {});

// The whole import of a file's rows (read without error): the records of `rows`, then, for a
// worksheet that goes on past row 20001, the message that those rows were not read.
ImportOutcome importRows(Database& db, const ReadResult& rows, ImportFileType type,
                         const ImportOptions& options = {});

} // namespace kelvork::personnel
