// kelvork-import-punches: imports punch files into the database without opening the program. See
// import_command.h for the command line.
#include <QCoreApplication>
#include <QtGlobal>

#include <iostream>
#include <string>
#include <vector>

#include "import_command.h"
#include "sys_config.h"
#include "texts.h"

namespace {

// Qt's own diagnostics would break the one-line rule of the error output; the program reports
// every failure itself.
void quietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtFatalMsg)
        std::cerr << "kelvork-import-punches: " << message.simplified().toStdString() << "\n";
}

} // namespace

int main(int argc, char** argv)
{
    qInstallMessageHandler(quietQtMessages);
    QCoreApplication app(argc, argv);
    std::ios::sync_with_stdio(false);
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);

    using namespace kelvork::importpunches;
    std::string error;
    const auto options = ParseImportOptions(args, error);
    if (!options) {
        std::cerr << "kelvork-import-punches: " << error << "\n";
        return kExitArguments;
    }
    if (options->help) {
        std::cout << ImportUsage();
        return kExitOk;
    }
    // The log entry takes the wording of the site's language, as the program would write it.
    const QString folder = kelvork::config::resolveProgramFolder({}, qEnvironmentVariable("KELVORK_HOME"),
                                                                 QCoreApplication::applicationDirPath());
    kelvork::texts::configure(folder, kelvork::config::readSysConfig(folder).language);
    return RunImportCommand(*options, std::cout, std::cerr);
}
