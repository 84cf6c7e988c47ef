// termdesk: the terminal program. Without --collect it opens its window; with --collect it
// collects without one (see collect/collect_command.h).
#include "collect_command.h"
#include "frm_termdesk.h"
#include "sys_config.h"
#include "texts.h"

#include <QApplication>
#include <QCoreApplication>

#include <iostream>

namespace {

// Qt's own diagnostics would interleave with the log lines; the program reports its failures itself.
void quietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtFatalMsg || type == QtCriticalMsg)
        std::cerr << "termdesk: " << message.simplified().toStdString() << "\n";
}

bool wantsWindow(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        // --every belongs to the collecting, which says so when --collect is missing.
        if (a == "--collect" || a == "--help" || a == "-h" || a == "--every")
            return false;
    }
    return true;
}

int runCollecting(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QString error;
    const auto options = termdesk::parseCollectOptions(app.arguments().mid(1), &error);
    if (!options) {
        std::cerr << "termdesk: " << error.toStdString() << "\n" << termdesk::collectUsage().toStdString();
        return termdesk::kExitArguments;
    }
    if (options->help) {
        std::cout << termdesk::collectUsage().toStdString();
        return termdesk::kExitOk;
    }
    return termdesk::runCollect(*options, QCoreApplication::applicationDirPath(), std::cout, std::cerr);
}

int runWindow(int argc, char** argv)
{
    // Checked before the window system is asked for: a wrong argument is told also without a display.
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (a == "--home" && i + 1 < argc) {
            ++i;
            continue;
        }
        if (a.startsWith("--home=") && a.size() > 7)
            continue;
        std::cerr << "termdesk: unknown argument '" << a.toStdString() << "'\n"
                  << termdesk::collectUsage().toStdString();
        return termdesk::kExitArguments;
    }
    QApplication app(argc, argv);
    const QString folder = kelvork::config::resolveProgramFolder(
        app.arguments(), qEnvironmentVariable("KELVORK_HOME"), QCoreApplication::applicationDirPath());
    kelvork::texts::configure(folder, kelvork::config::readSysConfig(folder).language,
                              QStringLiteral("Termdesk"));
    termdesk::TFrmTermdesk window(folder);
    window.show();
    return app.exec();
}

} // namespace

int main(int argc, char** argv)
{
    qInstallMessageHandler(quietQtMessages);
    return wantsWindow(argc, argv) ? runWindow(argc, argv) : runCollecting(argc, argv);
}
