#pragma once
// The import of a punch file into Checkinout, shared by the import screen and the command
// kelvork-import-punches.
//
//   PunchImport import(db);
//   PunchImportResult r = import.run(path, {.refused = [](const RefusedPunch& p) { show(p); }});
//   if (!r.status.ok()) report(r.status.message());   // the batches committed before it stay
//
// A line is stored when its employee exists (looked up exactly, once per distinct number), its time
// can be read, its type and terminal number fit their columns and the table does not hold a punch
// of that employee at that moment yet; every other line is reported, in file order, and skipped.
// Lines are stored in batches of tens of thousands, one transaction each: a crash or kill leaves every committed batch
// whole, and importing the file again reports those lines as duplicates.

#include "database.h"

#include <QByteArrayView>
#include <QString>

#include <functional>

namespace kelvork::records {

enum class PunchRefusal {
    UnknownEmployee, // no Userinfo row has the line's employee number
    Duplicate,       // the employee already has a punch at that moment
    UnreadableTime,  // the punch time is not a date and time
    FieldTooLong     // the type or the terminal number is longer than its column
};

// One line that was not stored.
struct RefusedPunch {
    int line = 0; // counted from 1
    PunchRefusal reason = PunchRefusal::UnknownEmployee;
    QString text; // the line as read
};

struct PunchImportCallbacks {
    // Each refused line, in file order.
    std::function<void(const RefusedPunch&)> refused;
    // Called every `progressLines` lines read and every `progressLines` lines stored, with the count
    // read so far; false stops the import once what was read up to then is stored.
    std::function<bool(int lines)> progress;
    int progressLines = 1000;
};

struct PunchImportResult {
    int lines = 0;          // lines read (the file ends at its first empty line)
    int imported = 0;       // punches stored
    bool cancelled = false; // progress asked to stop
    // A file that cannot be opened or read, or a database error: the batch in work is rolled back
    // and the import stops; `imported` counts the committed batches only.
    DbStatus status;
    bool fileError = false; // the failure is the file's, not the database's
};

// Checkinout's column widths, which a line's fields must fit.
inline constexpr int kSensoridWidth = 5;
inline constexpr int kChecktypeWidth = 1;

class PunchImport {
public:
    // `db` must be open and outlive the import. A batch is `batchLines` lines: every commit rewrites
    // the pages of the table's key that its rows touch, so batches of a few thousand lines cost
    // several times the writing of larger ones (see punch-import-bench).
    explicit PunchImport(Database& db, int batchLines = kDefaultBatchLines);
    static constexpr int kDefaultBatchLines = 50000;

    // Imports the file at `path`.
    PunchImportResult run(const QString& path, const PunchImportCallbacks& callbacks = {});
    // Imports a file's whole content held in memory.
    PunchImportResult run(QByteArrayView bytes, const PunchImportCallbacks& callbacks = {});

private:
    Database& db_;
    int batchLines_;
};

} // namespace kelvork::records
