// termdesk: the terminal program. This build offers the collecting without a window
// (termdesk --collect); see collect/collect_command.h.
#include "collect_command.h"

#include <QCoreApplication>

#include <iostream>

namespace {

// Qt's own diagnostics would interleave with the log lines; the program reports its failures itself.
void quietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtFatalMsg || type == QtCriticalMsg)
        std::cerr << "termdesk: " << message.simplified().toStdString() << "\n";
}

} // namespace

int main(int argc, char** argv)
{
    qInstallMessageHandler(quietQtMessages);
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
