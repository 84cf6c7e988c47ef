/*
 * Supplies the databases that the engine-parameterised suites run on. postgresTestConnection reads
 * a server description from small files in a folder. The folder comes from the KELVORK_TEST_PG_DIR
 * variable or, failing that, a compiled-in default. The function returns a connection string, or
 * an empty string plus a skip reason when no server is ready. For SQLite, TestDatabase builds a
 * database file in its own temporary folder. For PostgreSQL, it creates a uniquely named database
 * through the postgres database, then opens it with the requested schema layout and keeps any
 * failure text in error_. Tests check available() and skip before asserting ok(), so a missing
 * server is a skip and not a failure. The destructor closes the connection and drops only a
 * PostgreSQL database this object created.
 */
#include "test_database.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>

#include <unistd.h>

namespace kelvork::testdb {

namespace {

// Per-process sequence number that goes into each PostgreSQL test database name, so two
// TestDatabase objects in one process never share a name, even if the random part repeats.
QAtomicInt databaseCounter;

// Returns the file's text with surrounding whitespace trimmed, or an empty string when the file
// cannot be opened. Callers treat empty as not provided, so a missing file and an empty file look
// alike.
QString readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).trimmed();
}

} // namespace

QString postgresTestConnection(const QString& database, QString* why)
{
    // The environment variable wins; the build-time default is used only when the variable is
    // unset or empty.
    QString dir = qEnvironmentVariable("KELVORK_TEST_PG_DIR");
#ifdef KELVORK_TEST_PG_DIR
    if (dir.isEmpty())
        dir = QStringLiteral(KELVORK_TEST_PG_DIR);
#endif
    // Stores the reason when the caller asked for one and returns an empty string, which is how
    // every failure path of this function tells the caller there is no server.
    auto reason = [&](const QString& text) {
        if (why)
            *why = text;
        return QString();
    };
    if (dir.isEmpty())
        return reason(QStringLiteral(
            "PostgreSQL tests skipped: no test server for this run (KELVORK_TEST_PG_DIR is not set)."));
    // A non-empty unavailable file means the server could not be set up; its text is passed on as
    // the skip reason.
    const QString unavailable = readFile(dir + "/unavailable");
    if (!unavailable.isEmpty())
        return reason(QStringLiteral("PostgreSQL tests skipped: ") + unavailable);
    const QString socketDir = readFile(dir + "/socket_dir");
    const QString port = readFile(dir + "/port");
    const QString user = readFile(dir + "/user");
    // Only the socket folder and port are required, and user may be empty. For example, socket_dir
    // /tmp/pg and port 5433 give host /tmp/pg, port 5433. A port that is not a number reads as 0
    // through toInt().
    if (socketDir.isEmpty() || port.isEmpty())
        return reason(
            QStringLiteral("PostgreSQL tests skipped: the test server in %1 is not running.").arg(dir));
    ConnectionSettings s;
    s.engine = Engine::PostgreSQL;
    // The host is the socket folder path, not a network name, and no password is set.
    s.host = socketDir;
    s.port = port.toInt();
    s.database = database;
    s.user = user;
    return buildConnectionString(s);
}

TestDatabase::TestDatabase(Engine engine, SchemaLayout layout)
    : engine_(engine)
    , db_(std::make_unique<Database>())
{
    // QTemporaryDir creates its folder on construction; if that failed, error_ is set and the
    // database is never opened.
    if (!dir_.isValid()) {
        error_ = QStringLiteral("Cannot make a temporary folder.");
        return;
    }
    if (engine == Engine::SQLite) {
        const QString path = dir_.filePath(QStringLiteral("Rud2003.db"));
        ConnectionSettings s;
        s.engine = Engine::SQLite;
        s.filePath = path;
        connectionString_ = buildConnectionString(s);
        DbStatus st;
        // The current layout goes through the normal open, which the connection tests show builds
        // the schema in a missing file. Any other layout opens the file without that step and
        // builds the requested layout explicitly.
        if (layout == SchemaLayout::Current) {
            st = db_->open(connectionString_);
        } else {
            st = db_->openFileAsIs(path);
            if (st.ok())
                st = createSchema(*db_, layout);
        }
        if (!st.ok())
            error_ = st.message();
        return;
    }

    QString why;
    // Connects to the postgres database to issue CREATE DATABASE, since the test database does not
    // exist yet. A failure here is a skip (available_ false), not an error.
    const QString admin = postgresTestConnection(QStringLiteral("postgres"), &why);
    if (admin.isEmpty()) {
        available_ = false;
        skipReason_ = why;
        return;
    }
    // Process id, per-process counter and a random number below one million, such as
    // kvtest_4242_0_123456, keep test processes that share one server apart. The name holds only
    // lower-case letters, digits and underscores, so it goes into the SQL unquoted.
    pgDatabase_ = QStringLiteral("kvtest_%1_%2_%3")
                      .arg(::getpid())
                      .arg(databaseCounter.fetchAndAddRelaxed(1))
                      .arg(QRandomGenerator::global()->bounded(1000000));
    {
        Database adminDb;
        DbStatus st = adminDb.open(admin);
        if (st.ok())
            st = adminDb.exec(
                QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(pgDatabase_));
        if (!st.ok()) {
            error_ = QStringLiteral("Cannot create the test database: ") + st.message();
            // Clearing the name keeps the destructor from dropping a database that was never
            // created.
            pgDatabase_.clear();
            return;
        }
    }
    // From here on the object works only on its own database; the admin connection ended with the
    // block above.
    connectionString_ = postgresTestConnection(pgDatabase_);
    DbStatus st = db_->open(connectionString_);
    if (st.ok())
        st = createSchema(*db_, layout);
    if (!st.ok())
        error_ = st.message();
}

TestDatabase::~TestDatabase()
{
    db_->close();
    // There is nothing to drop for SQLite or after a failed creation; the SQLite file lives in the
    // temporary folder.
    if (pgDatabase_.isEmpty())
        return;
    Database adminDb;
    if (adminDb.open(postgresTestConnection()).ok())
        (void)adminDb.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(pgDatabase_));
}

std::vector<Engine> allEngines() { return {Engine::SQLite, Engine::PostgreSQL}; }

std::string engineName(const ::testing::TestParamInfo<Engine>& info)
{
    // Gives the suffix gtest adds to each parameterised test name; any value other than PostgreSQL
    // is named SQLite.
    return info.param == Engine::PostgreSQL ? "PostgreSQL" : "SQLite";
}

} // namespace kelvork::testdb
