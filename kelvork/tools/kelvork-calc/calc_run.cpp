/*
 * Turns a --db value into an open database, loads the run's input and drives one calculation for
 * the command-line tools. RunOnDatabase first checks that a file database exists and opens it
 * through ConnectionString. It then narrows the request to one employee or to a department subtree
 * and loads everything but the punches. Next it runs the calculation with a PunchReader over the
 * still-open database, checking the reader's status only after the run returns. Problems gathered
 * by the loader and by the run are printed as warnings at the very end, and ShownDatabase masks a
 * password before a connection string reaches a message.
 */
#include "calc_run.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <vector>

#include "calc_loader.h"
#include "calculation_run.h"
#include "finishing_steps.h"
#include "run_texts.h"

namespace kelvork::calc {

namespace {

// Each problem gives one line, such as "PROGRAM: warning: employee 7, TABLE VALUE: TEXT"; the
// employee part is left out when the problem has no Userid.
void ListProblems(const std::vector<engine::RunProblem>& problems, std::string_view program,
                  std::ostream& err)
{
    for (const engine::RunProblem& p : problems) {
        err << program << ": warning: ";
        if (!p.Userid.empty())
            err << "employee " << p.Userid << ", ";
        err << p.table << " " << p.value << ": " << p.text << "\n";
    }
}

} // namespace

QString ConnectionString(const std::string& db)
{
    const QString text = QString::fromStdString(db);
    // Only a leading "Provider=" in any letter case marks a connection string; anything else is
    // taken as a SQLite file, so "a.db" becomes "Provider=SQLite;Data Source=a.db".
    if (text.startsWith(QLatin1String("Provider="), Qt::CaseInsensitive))
        return text;
    return QStringLiteral("Provider=SQLite;Data Source=") + text;
}

std::string ShownDatabase(const std::string& db)
{
    QString text = QString::fromStdString(db);
    // Static, so the pattern is built once. Group 1 keeps the key as written, and the value up to
    // the next ';' or the end is replaced: "Host=h;password=x;Db=d" shows as
    // "Host=h;password=***;Db=d".
    static const QRegularExpression password(QStringLiteral("(Password=)[^;]*"),
                                             QRegularExpression::CaseInsensitiveOption);
    text.replace(password, QStringLiteral("\\1***"));
    return text.toStdString();
}

// simplified() turns every run of whitespace, newlines included, into one space and trims both
// ends, so a multi-line driver message stays on one line.
std::string OneLine(const QString& message) { return message.simplified().toStdString(); }

bool IsFileDatabase(const std::string& db)
{
    // Uses the same test as ConnectionString, so whatever is not passed on as a connection string
    // is checked as a file.
    return !QString::fromStdString(db).startsWith(QLatin1String("Provider="), Qt::CaseInsensitive);
}

int RunOnDatabase(const CalcOptions& o, const engine::CalcTexts& texts, std::string_view program,
                  engine::WorkingTables& tables, engine::AttendanceParameters& parameters, std::ostream& err,
                  engine::CalcTrace* trace)
{
    // Checked before opening, so that a missing file gets its own message rather than an open
    // error.
    if (IsFileDatabase(o.db) && !QFileInfo(QString::fromStdString(o.db)).isFile()) {
        err << program << ": no database file " << o.db << "\n";
        return kExitDatabase;
    }
    Database db;
    if (DbStatus st = db.open(ConnectionString(o.db)); !st.ok()) {
        err << program << ": cannot open the database " << ShownDatabase(o.db) << ": "
            << OneLine(st.message()) << "\n";
        return kExitDatabase;
    }

    std::vector<engine::RunProblem> problems;
    engine::RunRequest request;
    request.firstDate = o.from;
    request.lastDate = o.to;
    request.firstTime = o.fromTime;
    request.lastTime = o.toTime;
    // --user wins over --dept, although the parser refuses both together. With neither, the
    // request names no employee and no department.
    if (o.user) {
        request.userid = *o.user;
    } else if (o.dept) {
        std::vector<engine::DepartmentRow> departments;
        if (DbStatus st = loader::LoadDepartments(db, departments, problems); !st.ok()) {
            err << program << ": cannot read the database: " << OneLine(st.message()) << "\n";
            return kExitDatabase;
        }
        // The department rows are loaded only on this path, just to expand the chosen number into
        // the list the request filters on.
        request.deptids = engine::DepartmentSubtree(departments, *o.dept);
    }

    engine::CalcInput input;
    if (DbStatus st = loader::LoadCalcInputWithoutPunches(db, request, input, problems); !st.ok()) {
        err << program << ": cannot read the database: " << OneLine(st.message()) << "\n";
        return kExitDatabase;
    }
    input.texts = texts;

    // The punches are read while the employees whose punches are in are calculated.
    engine::RunCallbacks callbacks = engine::WithStandardFinishing();
    // A trace only follows the one employee --user names; without --user the trace pointer is
    // ignored.
    if (trace && o.user)
        callbacks.trace = {*o.user, trace};
    loader::PunchReader punches(db, request, input);
    const engine::RunSummary summary = engine::RunCalculation(input, request, tables, problems, callbacks, punches);
    // A read failure in the reader does not stop RunCalculation, so it is seen only here, before
    // anything counts as success.
    if (!punches.Status().ok()) {
        err << program << ": cannot read the database: " << OneLine(punches.Status().message()) << "\n";
        return kExitDatabase;
    }
    db.close();
    // The parameters must be moved out before the next line clears input, or they would be lost.
    parameters = std::move(input.parameters);
    input = engine::CalcInput {}; // the run's rows are no longer needed while writing
    ListProblems(problems, program, err);
    // An empty choice is only a warning; the exit status stays kExitOk.
    if (summary.outcome == engine::RunOutcome::NoUser)
        err << program << ": " << results::RunTexts {}.NoUser << "\n";
    return kExitOk;
}

} // namespace kelvork::calc
