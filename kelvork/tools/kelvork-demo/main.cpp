// kelvork-demo: writes a demonstration database.
//
//   kelvork-demo --db FILE --employees N --days M [--from yyyy-mm-dd] [--seed S] [--lang chs|en|cht]
//
// FILE must not exist yet (or give a connection string of an empty server database). --from
// defaults to the first day of the month two months before today; --seed to 2003; --lang (the
// language the names of departments and people fit) to chs.
#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>

#include <charconv>
#include <cstdio>
#include <optional>
#include <string>

#include "demo_database.h"
#include "schema.h"

namespace {

// Returns a value only when every character of `text` belongs to the number. from_chars does not
// skip leading spaces or accept a plus sign, so " 5" and "+5" are refused, and so are trailing
// characters ("12x"), empty text and values outside T's range; "200" gives 200.
template <typename T>
std::optional<T> whole(const std::string& text)
{
    T value {};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Prints one line and returns 2, the exit status for bad arguments; main returns this value
// directly.
int usage(const std::string& error)
{
    std::fprintf(stderr, "kelvork-demo: %s\n", error.c_str());
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    using namespace kelvork;
    demo::DemoSettings settings;
    std::string db;
    bool haveEmployees = false, haveDays = false, haveFrom = false;
    // Each option comes either as one argument "--name=value" or as two arguments, "--name value".
    // The '=' form is tested first so that it never takes the next argument. A name is only
    // checked after its value is taken, so an unknown option also swallows the argument after it.
    for (int i = 1; i < argc; ++i) {
        std::string name = argv[i];
        std::string value;
        // "--days=31" splits into the name "--days" and the value "31".
        if (const auto eq = name.find('='); name.starts_with("--") && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name.resize(eq);
        } else if (name == "--help" || name == "-h") {
            std::printf("usage: kelvork-demo --db FILE --employees N --days M [--from yyyy-mm-dd] [--seed S] "
                        "[--lang chs|en|cht]\n");
            return 0;
        } else if (i + 1 < argc) {
            // An option given as the last argument, with nothing after it, falls to the next
            // branch and is refused.
            value = argv[++i];
        } else {
            return usage(name + " needs a value");
        }
        if (name == "--db") {
            db = value;
        } else if (name == "--employees") {
            const auto n = whole<int>(value);
            if (!n || *n < 1 || *n > 1000000)
                return usage("--employees must be a number from 1 to 1000000: " + value);
            settings.employees = *n;
            haveEmployees = true;
        } else if (name == "--days") {
            const auto n = whole<int>(value);
            if (!n || *n < 1 || *n > 3660)
                return usage("--days must be a number from 1 to 3660: " + value);
            settings.days = *n;
            haveDays = true;
        } else if (name == "--from") {
            const auto d = engine::ParseDateText(value);
            if (!d)
                return usage("--from is not a date yyyy-mm-dd: " + value);
            settings.from = *d;
            haveFrom = true;
        } else if (name == "--seed") {
            // An unsigned parse covers the full 64-bit range and refuses "-1", because from_chars
            // on an unsigned type takes no minus sign.
            const auto s = whole<unsigned long long>(value);
            if (!s)
                return usage("--seed must be a whole number: " + value);
            settings.seed = *s;
        } else if (name == "--lang") {
            // The names fit the interface language the demo is shown in.
            if (value == "chs")
                settings.language = 1;
            else if (value == "en")
                settings.language = 2;
            else if (value == "cht")
                settings.language = 3;
            else
                return usage("--lang must be chs, en or cht: " + value);
        } else {
            return usage("unknown argument " + name);
        }
    }
    // Checked after the loop, so the options can come in any order.
    if (db.empty() || !haveEmployees || !haveDays)
        return usage("--db, --employees and --days are required");
    // Uses the current local date; for today 2004-05-17 the punches start 2004-03-01.
    if (!haveFrom) {
        const QDate today = QDate::currentDate();
        settings.from =
            demo::DefaultDemoStart(engine::DayFromCivil(today.year(), today.month(), today.day()));
    }

    const QString target = QString::fromStdString(db);
    // Text that starts with "Provider=" (any case) is a connection string; anything else is taken
    // as a SQLite file path.
    const bool server = target.startsWith(QLatin1String("Provider="), Qt::CaseInsensitive);
    // Messages name the database without its password.
    QString named = target;
    // "Provider=X;Password=abc;Host=h" is shown as "Provider=X;Password=***;Host=h"; \1 keeps the
    // key as it was typed.
    named.replace(
        QRegularExpression(QStringLiteral("(Password=)[^;]*"), QRegularExpression::CaseInsensitiveOption),
        QStringLiteral("\\1***"));
    const std::string shown = named.toStdString();
    // Only a file can be checked for existence; a server database goes on to the empty-table check
    // below.
    if (!server && QFileInfo::exists(target)) {
        std::fprintf(stderr, "kelvork-demo: %s already exists; the demo writes a new database\n", db.c_str());
        return 1;
    }
    QElapsedTimer timer;
    timer.start();
    // A file gets its new database written first; a server has nothing to prepare, so it starts
    // from success.
    DbStatus st = server ? DbStatus::success() : writePristineDatabase(target);
    demo::DemoSummary summary;
    if (st.ok()) {
        Database database;
        st = database.open(server ? target : QStringLiteral("Provider=SQLite;Data Source=") + target);
        // An empty server database gets the tables first, as a new file has them.
        if (st.ok() && server && database.sqlDatabase().tables().isEmpty())
            st = createSchema(database);
        if (st.ok())
            st = demo::WriteDemoDatabase(database, settings, summary);
        // Closed before the removal below, so the files are no longer held open when they are
        // deleted.
        database.close();
    }
    if (!st.ok()) {
        // Removes the file and its SQLite write-ahead and shared-memory files, so a failed run
        // leaves nothing behind and the existence check does not refuse the next run.
        if (!server)
            for (const char* suffix : {"", "-wal", "-shm"})
                QFile::remove(target + QLatin1String(suffix));
        std::fprintf(stderr, "kelvork-demo: cannot write the demo database %s: %s\n", shown.c_str(),
                     st.message().simplified().toUtf8().constData());
        return 1;
    }
    // The time covers creating the database as well as writing its rows.
    std::printf("kelvork-demo: %s: %lld employees in %lld departments, %lld punches from %s over %d days, "
                "%lld leaves and trips, %lld temporary shifts (%.1f s)\n",
                shown.c_str(), summary.employees, summary.departments, summary.punches,
                engine::DateText(settings.from).c_str(), settings.days, summary.leaves, summary.tempShifts,
                static_cast<double>(timer.elapsed()) / 1000.0);
    return 0;
}
