#pragma once
// termdesk --collect [--every MINUTES] [--home DIR]: collecting without a window, for a systemd
// service or timer. One round, or one every MINUTES until SIGTERM or SIGINT (the round in work
// finishes its terminal first). One line per terminal per round on standard output; failures of
// the configuration or the database on standard error.

#include <QStringList>

#include <iosfwd>
#include <optional>
#include <string>

namespace termdesk {

inline constexpr int kExitOk = 0;
inline constexpr int kExitUnreadable = 1; // the database or the configuration cannot be read
inline constexpr int kExitArguments = 2;

struct CollectOptions {
    bool help = false;
    int everyMinutes = 0; // 0: one round
    QString home;         // empty: KELVORK_HOME, else the executable's folder
};

// Reads the arguments after the program name (which include --collect). nullopt and `error` set
// for anything it does not understand.
std::optional<CollectOptions> parseCollectOptions(const QStringList& arguments, QString* error);

QString collectUsage();

// Runs the rounds; returns the exit status.
int runCollect(const CollectOptions& options, const QString& executableFolder, std::ostream& out,
               std::ostream& err);

} // namespace termdesk
