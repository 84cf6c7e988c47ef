/*
 * Downloads clocking records from the terminals in the folder's terminal configuration into the
 * database named by its system configuration, either once or in rounds until SIGTERM or SIGINT.
 * parseCollectOptions turns the command line into CollectOptions. runCollect resolves the folder,
 * installs the stop handlers and calls collectRound. Each round re-reads the configuration, opens
 * its own connection, starts the TCP server when needed, then collects terminal by terminal. The
 * g_stop flag, set by the handler, is polled both inside a round and while waiting between rounds.
 */
#include "collect_command.h"

#include "collector.h"
#include "sys_config.h"
#include "terminal_config.h"
#include "terminal_link.h"

#include <QDateTime>

#include <csignal>
#include <ostream>
#include <thread>

namespace termdesk {

namespace {

// Written only by the signal handler. volatile sig_atomic_t keeps that write and the polling reads
// well defined.
volatile std::sig_atomic_t g_stop = 0;
void onStopSignal(int) { g_stop = 1; }

void installStopHandlers()
{
    struct sigaction action = {};
    // Both signals only set the flag, so the terminal being collected finishes before the stop
    // takes effect.
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

QString now() { return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

enum class RoundResult {
    Done,
    Unreadable
};

// Only the configuration, the connection and each summary's dbFailed flag make a round Unreadable.
// A failing terminal does not stop the round from visiting the remaining terminals.
RoundResult collectRound(const QString& folder, std::ostream& out, std::ostream& err)
{
    QString error;
    // Read every round: a terminal added in the window takes part from the next round on.
    const auto config = readTermdeskConfig(configPath(folder), &error);
    if (!config) {
        err << "termdesk: " << error.toStdString() << "\n";
        return RoundResult::Unreadable;
    }
    const QString connection = kelvork::config::readSysConfig(folder).dbConnection;
    kelvork::Database db;
    if (const auto st = db.open(connection); !st.ok()) {
        err << "termdesk: the database cannot be opened: " << st.message().toStdString() << "\n";
        return RoundResult::Unreadable;
    }
    const bool anyTcp = std::any_of(config->terminals.begin(), config->terminals.end(),
                                    [](const TerminalEntry& t) { return t.kind == TerminalKind::Tcp; });
    // If the server cannot start, the error is printed and every terminal is still collected,
    // without waiting for the TCP ones.
    if (anyTcp) {
        if (!startTcpServer(&error))
            err << "termdesk: " << error.toStdString() << "\n";
        else
            waitForTcpTerminals(config->terminals, std::chrono::seconds(config->connectWaitSeconds));
    }
    bool dbFailed = false;
    for (const TerminalEntry& terminal : config->terminals) {
        if (g_stop)
            break;
        const TerminalSummary s = collectTerminal(db, terminal, folder + QStringLiteral("Termdesk.rejected"));
        out << now().toStdString() << " " << summaryLine(s).toStdString() << std::endl;
        dbFailed = dbFailed || s.dbFailed;
    }
    return dbFailed ? RoundResult::Unreadable : RoundResult::Done;
}

} // namespace

std::optional<CollectOptions> parseCollectOptions(const QStringList& arguments, QString* error)
{
    CollectOptions o;
    bool collect = false;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        // Consumes the following argument by advancing i, so the loop skips it. A missing or empty
        // value sets the error instead.
        const auto next = [&](const QString& what) -> std::optional<QString> {
            if (i + 1 >= arguments.size() || arguments[i + 1].isEmpty()) {
                *error = QStringLiteral("%1 needs %2").arg(a, what);
                return std::nullopt;
            }
            return arguments[++i];
        };
        if (a == QLatin1String("--collect")) {
            collect = true;
        } else if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            o.help = true;
        } else if (a == QLatin1String("--every")) {
            const auto v = next(QStringLiteral("a number of minutes"));
            if (!v)
                return std::nullopt;
            bool ok = false;
            o.everyMinutes = v->toInt(&ok);
            if (!ok || o.everyMinutes < 1) {
                *error =
                    QStringLiteral("--every needs a whole number of minutes, at least 1, not '%1'").arg(*v);
                return std::nullopt;
            }
        } else if (a == QLatin1String("--home")) {
            const auto v = next(QStringLiteral("a folder"));
            if (!v)
                return std::nullopt;
            o.home = *v;
        } else if (a.startsWith(QLatin1String("--home=")) && a.size() > 7) {
            o.home = a.mid(7);
        } else {
            *error = QStringLiteral("unknown argument '%1'").arg(a);
            return std::nullopt;
        }
    }
    if (!collect && !o.help) {
        *error = QStringLiteral("--collect is required without a window");
        return std::nullopt;
    }
    return o;
}

QString collectUsage()
{
    return QStringLiteral(
        "usage: termdesk [--home DIR]\n"
        "  Opens the window: the terminals of Termdesk.dat and their clocks, persons, templates and records.\n"
        "usage: termdesk --collect [--every MINUTES] [--home DIR]\n"
        "  Downloads the clocking records of the terminals in Termdesk.dat into the database of\n"
        "  Pendrix.dat, one line per terminal; with --every, a round every MINUTES until stopped.\n"
        "  The program folder is DIR, else KELVORK_HOME, else the program's own folder when it may be\n"
        "  written to and is not an installation's, else the user's data folder ($XDG_DATA_HOME/kelvork).\n"
        "  Exit status: 0 done, 1 configuration or database unreadable, 2 bad arguments.\n");
}

int runCollect(const CollectOptions& options, const QString& executableFolder, std::ostream& out,
               std::ostream& err)
{
    // The home option is given as a command line with an empty program name, so the resolver reads
    // --home as it would read the program's own arguments.
    const QString folder = kelvork::config::resolveProgramFolder(
        options.home.isEmpty() ? QStringList()
                               : QStringList {QString(), QStringLiteral("--home"), options.home},
        qEnvironmentVariable("KELVORK_HOME"), executableFolder);
    installStopHandlers();
    int status = kExitOk;
    for (;;) {
        const RoundResult r = collectRound(folder, out, err);
        if (r == RoundResult::Unreadable)
            status = kExitUnreadable;
        // A single round reports its failure; a service keeps going and tries again next round.
        if (options.everyMinutes == 0 || g_stop)
            break;
        // With --every 5, the next round starts five minutes after this one ended. The wait is
        // polled in 200 ms sleeps, about 1,500 of them, so a stop is noticed within 200 ms.
        const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(options.everyMinutes);
        while (!g_stop && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        if (g_stop)
            break;
    }
    disconnectTerminals();
    // Repeating rounds always end with kExitOk, even after failed rounds.
    return options.everyMinutes == 0 ? status : kExitOk;
}

} // namespace termdesk
