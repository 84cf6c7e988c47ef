// kelvork-report: runs the attendance calculation on a database and writes one of the four result
// reports as a PDF. See report_options.h for the command line.
#include <QGuiApplication>
#include <QtGlobal>

#include <iostream>
#include <string>
#include <vector>

#include "calc_run.h"
#include "report_command.h"
#include "report_options.h"

namespace {

// Qt's own diagnostics would break the one-line rule of the error output; the program reports
// every failure itself.
void quietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtFatalMsg)
        std::cerr << "kelvork-report: " << message.simplified().toStdString() << "\n";
}

} // namespace

int main(int argc, char** argv)
{
    qInstallMessageHandler(quietQtMessages);
    // A command for scheduled jobs: it draws pages, never a window, so it needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);

    std::string error;
    const auto options = kelvork::reportcli::ParseReportOptions(args, error);
    if (!options) {
        std::cerr << "kelvork-report: " << error << "\n";
        return kelvork::calc::kExitArguments;
    }
    if (options->help) {
        std::cout << kelvork::reportcli::ReportUsage();
        return kelvork::calc::kExitOk;
    }
    return kelvork::reportcli::RunReportCommand(*options, std::cerr);
}
