/*
 * Runs the attendance calculation on the database and writes the chosen result report as a PDF.
 * The language is configured first, so the calculation's texts (built from texts::resource
 * lookups) and the report both read it; a missing language file only warns. The run fills the
 * working tables and attendance parameters. These then feed the report context, together with the
 * run's dates and the operator's name, and the document is written to the output path.
 */
#include "report_command.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>

#include "calc_run.h"
#include "date_time.h"
#include "texts.h"
#include "unit_texts.h"

namespace kelvork::reportcli {

namespace {

constexpr std::string_view kProgram = "kelvork-report";

// Converts the engine's day number to a QDate through its civil year, month and day, for the
// report's date span.
QDate dateOf(engine::DayNumber day)
{
    const engine::CivilDate civil = engine::CivilFromDay(day);
    return QDate(civil.year, civil.month, civil.day);
}

// The language files are looked for in KELVORK_HOME when it is set, else beside the program.
QString languageFolder()
{
    const QString home = qEnvironmentVariable("KELVORK_HOME");
    const QString folder = home.isEmpty() ? QCoreApplication::applicationDirPath() : home;
    return QDir::cleanPath(folder) + QLatin1Char('/');
}

engine::CalcTexts calcTextsOfLanguage()
{
    // Each text the calculation asks for is looked up by its key in the configured language, with
    // the calculation's built-in text passed alongside, so this must run after texts::configure.
    return engine::CalcTexts::FromLookup([](std::string_view key, std::string_view builtIn) {
        return texts::resource(QString::fromUtf8(key.data(), qsizetype(key.size())),
                               QString::fromUtf8(builtIn.data(), qsizetype(builtIn.size())))
            .toStdString();
    });
}

} // namespace

int RunReportCommand(const ReportOptions& o, std::ostream& err)
{
    texts::configure(languageFolder(), o.language);
    if (!QFileInfo::exists(texts::languageFilePath()))
        err << kProgram << ": warning: no language file " << texts::languageFilePath().toStdString()
            << "; the built-in texts are used\n";

    engine::WorkingTables tables;
    engine::AttendanceParameters parameters;
    // Any status other than kExitOk is returned unchanged, so the report's failures of the run
    // carry the calculation's own statuses.
    if (const int status =
            calc::RunOnDatabase(o.run, calcTextsOfLanguage(), kProgram, tables, parameters, err);
        status != calc::kExitOk)
        return status;

    reports::ReportContext context =
        reports::contextOfRun(parameters, params::readUnitTexts(), dateOf(o.run.from), dateOf(o.run.to));
    context.operatorName = QString::fromStdString(o.operatorName);
    const reports::ResultReportDocument report(o.report, tables, context);
    QString error;
    // A failed write is reported on one line through OneLine and gives kExitArguments.
    if (!report.document().writePdf(QString::fromStdString(o.out), &error)) {
        err << kProgram << ": cannot write " << o.out << ": " << calc::OneLine(error) << "\n";
        return calc::kExitArguments;
    }
    return calc::kExitOk;
}

} // namespace kelvork::reportcli
