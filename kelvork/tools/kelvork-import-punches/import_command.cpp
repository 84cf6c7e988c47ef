/*
 * Parses the punch-import command line and runs the import. ParseImportOptions turns the arguments
 * into ImportOptions. RunImportCommand opens the database, turning a plain path into a SQLite
 * connection string. It then passes each file in turn to a single records::PunchImport, prints
 * each refused line and a count line per file, and writes one operation-log entry per imported
 * file. A file that cannot be read lets the remaining files go on, while a database failure ends
 * the run; either sets exit status 1. Messages mask the connection string's password.
 */
#include "import_command.h"

#include <QFileInfo>
#include <QRegularExpression>

#include "database.h"
#include "operation_log.h"
#include "punch_import.h"

namespace kelvork::importpunches {

namespace {

bool isConnectionString(const std::string& db)
{
    return QString::fromStdString(db).startsWith(QLatin1String("Provider="), Qt::CaseInsensitive);
}

// The database as messages name it: a connection string without its password.
std::string shown(const std::string& db)
{
    QString text = QString::fromStdString(db);
    // Static, so the pattern is built once and reused on every call.
    static const QRegularExpression password(QStringLiteral("(Password=)[^;]*"),
                                             QRegularExpression::CaseInsensitiveOption);
    text.replace(password, QStringLiteral("\\1***"));
    return text.toStdString();
}

// simplified() turns line breaks and runs of whitespace into single spaces, so a multi-line
// database message fits on one error line.
std::string oneLine(const QString& message) { return message.simplified().toStdString(); }

const char* reasonText(records::PunchRefusal reason)
{
    switch (reason) {
    case records::PunchRefusal::UnknownEmployee:
        return "unknown employee";
    case records::PunchRefusal::Duplicate:
        return "duplicate";
    case records::PunchRefusal::UnreadableTime:
        return "unreadable time";
    case records::PunchRefusal::FieldTooLong:
        return "field too long";
    }
    // Reached only for a value outside the four listed enumerators.
    return "refused";
}

} // namespace

std::optional<ImportOptions> ParseImportOptions(const std::vector<std::string>& args, std::string& error)
{
    ImportOptions o;
    bool dbGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Help returns at once; the other arguments are not checked, not even a missing --db.
        if (a == "--help" || a == "-h") {
            o.help = true;
            return o;
        }
        // rfind with position 0 tests for the "--db=" prefix.
        if (a == "--db" || a.rfind("--db=", 0) == 0) {
            if (dbGiven) {
                error = "--db is given twice";
                return std::nullopt;
            }
            dbGiven = true;
            if (a == "--db") {
                if (i + 1 >= args.size()) {
                    error = "--db needs a database file or connection string";
                    return std::nullopt;
                }
                o.db = args[++i];
            } else {
                // Drops the five characters "--db="; "--db=" on its own leaves an empty value,
                // which is refused just below.
                o.db = a.substr(5);
            }
            if (o.db.empty()) {
                error = "--db needs a database file or connection string";
                return std::nullopt;
            }
            continue;
        }
        // A lone "-" is taken as a file name; any longer argument starting with '-' is refused.
        if (a.size() > 1 && a[0] == '-') {
            error = "unknown option " + a;
            return std::nullopt;
        }
        o.files.push_back(a);
    }
    // Checked after the loop, so files may come before --db.
    if (!dbGiven) {
        error = "--db FILE|CONNECTION-STRING is required";
        return std::nullopt;
    }
    if (o.files.empty()) {
        error = "no punch file given";
        return std::nullopt;
    }
    return o;
}

const char* ImportUsage()
{
    return "usage: kelvork-import-punches --db FILE|CONNECTION-STRING PUNCHFILE [PUNCHFILE...]\n"
           "Adds the punches of each file to Checkinout. Prints one line per refused line,\n"
           "FILE:LINE: REASON: TEXT, then FILE: N lines, M imported.\n"
           "Exit status: 0 every file read, 1 a database or file that cannot be read, 2 bad arguments.\n";
}

int RunImportCommand(const ImportOptions& options, std::ostream& out, std::ostream& err)
{
    QString connection = QString::fromStdString(options.db);
    if (!isConnectionString(options.db)) {
        // Opening a missing file would make a new, empty database and refuse every line.
        if (!QFileInfo(connection).isFile()) {
            err << "kelvork-import-punches: the database file " << options.db << " does not exist\n";
            return kExitFailed;
        }
        connection = QStringLiteral("Provider=SQLite;Data Source=") + connection;
    }
    Database db;
    if (const DbStatus st = db.open(connection); !st.ok()) {
        err << "kelvork-import-punches: cannot open the database " << shown(options.db) << ": "
            << oneLine(st.message()) << "\n";
        return kExitFailed;
    }

    int status = kExitOk;
    records::PunchImport import(db);
    for (const std::string& file : options.files) {
        const QString path = QString::fromStdString(file);
        records::PunchImportCallbacks callbacks;
        // Captures `file` by reference; this is valid because the callback is used only during
        // import.run for that file.
        callbacks.refused = [&](const records::RefusedPunch& p) {
            out << file << ':' << p.line << ": " << reasonText(p.reason) << ": " << p.text.toStdString()
                << '\n';
        };
        const records::PunchImportResult r = import.run(path, callbacks);
        if (!r.status.ok()) {
            // Flushing first keeps this file's refused lines ahead of the error line when both
            // streams go to the same terminal.
            out.flush();
            err << "kelvork-import-punches: " << oneLine(r.status.message()) << "\n";
            status = kExitFailed;
            if (r.fileError)
                continue;
            return status; // the database failed: the next files would fail alike
        }
        out << file << ": " << r.lines << " lines, " << r.imported << " imported\n";
        // Operator 0 and the absolute path of the file. A failed log write sets the exit status
        // but does not stop the remaining files.
        if (const DbStatus logged =
                oplog::writeEntry(db, 0, oplog::WriteOPLog9(QFileInfo(path).absoluteFilePath()));
            !logged.ok()) {
            out.flush();
            err << "kelvork-import-punches: cannot write the operation log: " << oneLine(logged.message())
                << "\n";
            status = kExitFailed;
        }
    }
    out.flush();
    return status;
}

} // namespace kelvork::importpunches
