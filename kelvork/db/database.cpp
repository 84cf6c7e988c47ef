/*
 * Wraps one named QSqlDatabase connection behind Database, which opens either a SQLite file or a
 * PostgreSQL server from a connection string and runs statements written in one SQL form. Each
 * statement is scanned for :name placeholders, translated for the engine, prepared with positional
 * markers and bound from Params by name. Query carries results and, on PostgreSQL, normalises
 * values and column names to the form a SQLite file gives; Statement keeps one prepared statement
 * for repeated runs. Transactions are tracked by the inTransaction_ flag, and on PostgreSQL each
 * executed statement inside one runs under a savepoint. Transaction begins in its constructor and
 * rolls back in its destructor unless committed.
 */
#include "database.h"

#include "dialect.h"
#include "schema.h"

#include <QAtomicInt>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlRecord>

namespace kelvork {

namespace {

// Gives each Database its own Qt connection name (kelvork-db-0, kelvork-db-1, …), so several can
// be open at once; the atomic increment keeps two objects built on different threads from getting
// the same number.
QAtomicInt connectionCounter;

// How long a statement waits for another program's lock on a SQLite file.
constexpr int kBusyTimeoutMs = 5000;

// Prefers the engine's own message, then the combined text, then the driver's; "" when all three
// are blank.
QString engineText(const QSqlError& e)
{
    QString text = e.databaseText().trimmed();
    if (text.isEmpty())
        text = e.text().trimmed();
    if (text.isEmpty())
        text = e.driverText().trimmed();
    return text;
}

// Values as a SQLite file shows them: date-times as text, yes/no as 0/1.
QVariant normalised(const QVariant& v)
{
    // A null stays null, so a missing date is not turned into text.
    if (v.isNull())
        return v;
    switch (v.typeId()) {
    case QMetaType::QDateTime:
        return dateTimeText(v.toDateTime());
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
    case QMetaType::QTime:
        return timeOfDayText(v.toTime());
    case QMetaType::Bool:
        return QVariant(v.toBool() ? 1 : 0);
    default:
        return v;
    }
}

} // namespace

// ---- Params ----

Params& Params::set(const QString& name, const QVariant& value)
{
    // Names match case-insensitively: set("Key", 1) then set("key", 2) replaces the value in
    // place, keeping the first spelling and position.
    for (auto& [n, v] : values_)
        if (n.compare(name, Qt::CaseInsensitive) == 0) {
            v = value;
            return *this;
        }
    values_.emplace_back(name, value);
    return *this;
}

// `found` is reported separately because a stored value may itself be null; bindAll uses it to
// tell a missing parameter from a null one.
QVariant Params::value(const QString& name, bool* found) const
{
    for (const auto& [n, v] : values_)
        if (n.compare(name, Qt::CaseInsensitive) == 0) {
            if (found)
                *found = true;
            return v;
        }
    if (found)
        *found = false;
    return {};
}

// ---- Query ----

bool Query::next()
{
    // Returns false for a failed query or one without an active result, so callers can loop on
    // next() without checking ok() first.
    if (!ok() || !query_.isActive())
        return false;
    return query_.next();
}

QVariant Query::value(const QString& column) const
{
    const int i = query_.record().indexOf(column);
    return i < 0 ? QVariant() : value(i);
}

QVariant Query::value(int index) const
{
    // Before the first next() or after the last row the query is not positioned, and an invalid
    // value is returned.
    if (!query_.isValid())
        return {};
    const QVariant v = query_.value(index);
    return normalise_ ? normalised(v) : v;
}

bool Query::hasColumn(const QString& column) const { return query_.record().indexOf(column) >= 0; }
int Query::columnCount() const { return query_.record().count(); }
QString Query::columnName(int index) const
{
    const QString name = query_.record().fieldName(index);
    return normalise_ ? canonicalColumnName(name, sql_) : name;
}

// ---- Database ----

Database::Database()
    : name_(QStringLiteral("kelvork-db-%1").arg(connectionCounter.fetchAndAddRelaxed(1)))
{
}

Database::~Database() { close(); }

bool Database::isOpen() const { return open_; }

QSqlDatabase Database::sqlDatabase() const
{
    return open_ ? QSqlDatabase::database(name_, false) : QSqlDatabase();
}

// Adds the engine's message in parentheses unless it is empty or already in `what`, then closes so
// a half-opened connection is removed; the result is always a failure.
DbStatus Database::fail(const QString& what)
{
    QString message = what;
    if (QSqlDatabase::contains(name_)) {
        const QString engine = engineText(QSqlDatabase::database(name_, false).lastError());
        if (!engine.isEmpty() && !message.contains(engine))
            message += QStringLiteral(" (") + engine + ')';
    }
    close();
    return DbStatus::failure(message);
}

// settings_ and connectionString_ are stored even when parsing fails; an unusable string returns
// the parser's error without touching Qt.
DbStatus Database::open(const QString& connectionString)
{
    close();
    QString error;
    settings_ = parseConnectionString(connectionString, &error);
    connectionString_ = connectionString;
    if (settings_.engine == Engine::None)
        return DbStatus::failure(error);
    return settings_.engine == Engine::SQLite ? openSqlite(true) : openPostgres();
}

// Opens `path` with no schema creation for a missing file; the connection string is rebuilt from
// the path so connectionString_ matches what was opened.
DbStatus Database::openFileAsIs(const QString& path)
{
    close();
    settings_ = ConnectionSettings {};
    settings_.engine = Engine::SQLite;
    settings_.filePath = path;
    connectionString_ = buildConnectionString(settings_);
    return openSqlite(false);
}

DbStatus Database::openSqlite(bool createSchemaWhenMissing)
{
    const QString path = settings_.filePath;
    const QFileInfo info(path);
    // The file checks come before Qt so the message names the actual problem; a missing file in an
    // existing folder gets a schema only when createSchemaWhenMissing is set, otherwise the
    // driver's open goes ahead on the missing path.
    if (info.exists()) {
        if (!info.isFile())
            return DbStatus::failure(QStringLiteral("%1 is not a database file.").arg(path));
        if (!info.isReadable())
            return DbStatus::failure(QStringLiteral("The database file %1 cannot be read.").arg(path));
    } else {
        if (!info.absoluteDir().exists())
            return DbStatus::failure(
                QStringLiteral("The folder of the database file %1 does not exist.").arg(path));
        if (createSchemaWhenMissing) {
            DbStatus made = createDatabaseFileIfMissing(path);
            if (!made.ok())
                return DbStatus::failure(
                    QStringLiteral("Cannot create the database %1: %2").arg(path, made.message()));
        }
    }

    {
        // The block limits the lifetime of this QSqlDatabase handle; later code reaches the
        // connection by name.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        db.setDatabaseName(path);
        // Other programs add punches while this one runs: wait for their short locks.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
        // Numeric columns are returned as double rather than as text.
        db.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
        if (!db.open())
            return fail(QStringLiteral("Cannot open the database file %1.").arg(path));
    }
    // Set before the checks because query and exec refuse to run on a closed connection; each
    // later fail() clears it again through close().
    open_ = true;
    // These fail on a file that is not a database, is damaged, read-only or locked by another program.
    Query mode = query(QStringLiteral("PRAGMA journal_mode=WAL"));
    if (!mode.ok())
        return fail(QStringLiteral("%1 is not a usable database: %2").arg(path, mode.error()));
    mode.next();
    if (mode.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0)
        return fail(
            QStringLiteral("%1 cannot be shared with other programs (write-ahead log refused).").arg(path));
    mode = Query();
    // Reading the schema table fails for a file that is not a database.
    DbStatus st = exec(QStringLiteral("select count(*) from sqlite_master"));
    if (!st.ok())
        return fail(QStringLiteral("%1 is not a usable database: %2").arg(path, st.message()));
    // The write check must not wait for the write lock: programs adding punches one short
    // transaction after another would hold it off until the busy timeout ran out. "Busy" means
    // another program is writing right now; this one waits its turn when it writes.
    exec(QStringLiteral("PRAGMA busy_timeout=0"));
    // A raw QSqlQuery sends the lock attempt straight to the driver, with no translation or
    // savepoint, and keeps its error for the busy test.
    QSqlQuery probe(QSqlDatabase::database(name_, false));
    const bool writable = probe.exec(QStringLiteral("BEGIN IMMEDIATE"));
    const QSqlError refusal = probe.lastError();
    probe = QSqlQuery();
    if (writable)
        exec(QStringLiteral("ROLLBACK"));
    // Restores the normal wait for the statements that follow.
    exec(QStringLiteral("PRAGMA busy_timeout=%1").arg(kBusyTimeoutMs));
    constexpr int kSqliteBusy = 5;
    // The SQLite driver reports the extended result code, whose low byte is the primary code: 261
    // & 0xff = 5, so an extended busy code also counts as busy. Busy lets the open succeed; any
    // other refusal, such as a read-only file, fails it.
    if (!writable && (refusal.nativeErrorCode().toInt() & 0xff) != kSqliteBusy)
        return fail(QStringLiteral("The database %1 cannot be written: %2").arg(path, engineText(refusal)));
    return DbStatus::success();
}

DbStatus Database::openPostgres()
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name_);
        // An unavailable driver gives an invalid handle; removing the name keeps it from lingering
        // among Qt's registered connections.
        if (!db.isValid()) {
            QSqlDatabase::removeDatabase(name_);
            return DbStatus::failure(QStringLiteral("The PostgreSQL driver of Qt is not installed."));
        }
        db.setHostName(settings_.host);
        db.setPort(settings_.port);
        db.setDatabaseName(settings_.database);
        db.setUserName(settings_.user);
        db.setPassword(settings_.password);
        // libpq gives up connecting after ten seconds instead of waiting indefinitely.
        db.setConnectOptions(QStringLiteral("connect_timeout=10"));
        db.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
        if (!db.open())
            return fail(QStringLiteral("Cannot connect to the database %1 on %2.")
                            .arg(settings_.database,
                                 settings_.host.isEmpty() ? QStringLiteral("localhost") : settings_.host));
    }
    open_ = true;
    // Hides notices below warning level; the result is not checked.
    exec(QStringLiteral("SET client_min_messages TO warning"));
    return DbStatus::success();
}

// Rolls back a running transaction before closing, and limits the handle to the inner block before
// removeDatabase; with nothing open, only the two flags are reset.
void Database::close()
{
    if (QSqlDatabase::contains(name_)) {
        {
            QSqlDatabase db = QSqlDatabase::database(name_, false);
            if (db.isOpen()) {
                if (inTransaction_)
                    db.rollback();
                db.close();
            }
        }
        QSqlDatabase::removeDatabase(name_);
    }
    open_ = false;
    inTransaction_ = false;
}

QString Database::translate(const QString& sql) const { return translateSql(sql, settings_.engine); }

// Prepares and binds without executing, so no savepoint is used; the returned query is inactive
// when the status is a failure.
QSqlQuery Database::prepare(const QString& sql, const Params& params, DbStatus* status)
{
    QSqlQuery q = open_ ? QSqlQuery(sqlDatabase()) : QSqlQuery();
    DbStatus st = run(q, sql, params, false);
    if (status)
        *status = st;
    return q;
}

template <typename Step>
DbStatus Database::alone(Step step)
{
    // On PostgreSQL a failed statement spoils the whole transaction; in SQLite only the statement
    // fails and the transaction goes on (an import skips a refused duplicate and keeps the rest).
    // A savepoint per statement gives the server the same behaviour.
    if (!inTransaction_ || settings_.engine != Engine::PostgreSQL)
        return step();
    // One savepoint name is reused and the statuses of the savepoint commands are not checked.
    QSqlQuery mark(sqlDatabase());
    mark.exec(QStringLiteral("SAVEPOINT kelvork_statement"));
    const DbStatus st = step();
    mark.exec(st.ok() ? QStringLiteral("RELEASE SAVEPOINT kelvork_statement")
                      : QStringLiteral("ROLLBACK TO SAVEPOINT kelvork_statement"));
    // After rolling back to the savepoint it is released as well, so savepoints do not pile up in
    // a long transaction.
    if (!st.ok())
        mark.exec(QStringLiteral("RELEASE SAVEPOINT kelvork_statement"));
    return st;
}

// Only executing statements get the savepoint treatment of alone().
DbStatus Database::run(QSqlQuery& q, const QString& sql, const Params& params, bool execute)
{
    if (!open_)
        return DbStatus::failure(QStringLiteral("The database is not connected."));
    if (!execute)
        return runStatement(q, sql, params, execute);
    return alone([&] { return runStatement(q, sql, params, execute); });
}

// Each placeholder binds the next positional marker, so the list must follow the marker order of
// positionalSql; a name with no value in Params fails before anything runs.
DbStatus Database::bindAll(QSqlQuery& q, const QList<Placeholder>& placeholders, const Params& params)
{
    int position = 0; // by position, so that a statement run again binds its new values in place
    for (const Placeholder& p : placeholders) {
        bool found = false;
        const QVariant v = params.value(p.name, &found);
        if (!found)
            return DbStatus::failure(QStringLiteral("The statement needs a value for :%1.").arg(p.name));
        QVariant bound = bindValue(v, p.column, settings_.engine);
        // An empty text stands for "no date" in a date-time column.
        if (!p.column.isEmpty() && isDateTimeColumn(p.column) && bound.typeId() == QMetaType::QString &&
            bound.toString().trimmed().isEmpty())
            bound = QVariant(QMetaType(QMetaType::QString));
        // The server reads a quoted true/false as a yes/no value.
        if (settings_.engine == Engine::PostgreSQL && bound.typeId() == QMetaType::Bool)
            bound = bound.toBool() ? QStringLiteral("true") : QStringLiteral("false");
        q.bindValue(position++, bound);
    }
    return DbStatus::success();
}

// Placeholders are found in the SQL as written, before translation; with execute false the query
// is left prepared and bound. An empty engine message after a failed run is replaced by a generic
// one.
DbStatus Database::runStatement(QSqlQuery& q, const QString& sql, const Params& params, bool execute)
{
    const QList<Placeholder> placeholders = findPlaceholders(sql);
    const QString text = translate(sql);
    if (placeholders.isEmpty() && execute) {
        // Nothing to bind: run as it stands (definitions cannot be prepared on every engine).
        if (!q.exec(text))
            return DbStatus::failure(engineText(q.lastError()));
        return DbStatus::success();
    }
    if (!q.prepare(positionalSql(text)))
        return DbStatus::failure(engineText(q.lastError()));
    if (DbStatus st = bindAll(q, placeholders, params); !st.ok())
        return st;
    if (execute && !q.exec()) {
        QString message = engineText(q.lastError());
        return DbStatus::failure(message.isEmpty() ? QStringLiteral("The statement failed.") : message);
    }
    return DbStatus::success();
}

// Kept behind a unique_ptr so moving a Statement moves the prepared query and its placeholder list
// together.
struct Statement::Prepared {
    QSqlQuery query;
    QList<Placeholder> placeholders;
};

// A closed connection or a failed preparation is stored in prepared_, and every exec then returns
// that failure; the Statement keeps a pointer to this Database and must not outlive it.
Statement Database::statement(const QString& sql)
{
    Statement s(*this);
    if (!open_) {
        s.prepared_ = DbStatus::failure(QStringLiteral("The database is not connected."));
        return s;
    }
    s.d_->query = QSqlQuery(sqlDatabase());
    s.d_->placeholders = findPlaceholders(sql);
    if (!s.d_->query.prepare(positionalSql(translate(sql))))
        s.prepared_ = DbStatus::failure(engineText(s.d_->query.lastError()));
    return s;
}

Statement::Statement(Database& db)
    : db_(&db)
    , d_(std::make_unique<Prepared>())
{
}

Statement::Statement(Statement&&) noexcept = default;
Statement& Statement::operator=(Statement&&) noexcept = default;
Statement::~Statement() = default;

// Binds the new values over the same prepared query and runs it under alone(), so it gets the same
// savepoint behaviour as Database::exec; rowsAffected is written only on success.
DbStatus Statement::exec(const Params& params, int* rowsAffected)
{
    if (!prepared_.ok())
        return prepared_;
    if (!db_->isOpen())
        return DbStatus::failure(QStringLiteral("The database is not connected."));
    return db_->alone([&] {
        if (DbStatus st = db_->bindAll(d_->query, d_->placeholders, params); !st.ok())
            return st;
        if (!d_->query.exec()) {
            const QString message = engineText(d_->query.lastError());
            return DbStatus::failure(message.isEmpty() ? QStringLiteral("The statement failed.") : message);
        }
        if (rowsAffected)
            *rowsAffected = d_->query.numRowsAffected();
        return DbStatus::success();
    });
}

// rowsAffected is left untouched when the statement fails.
DbStatus Database::exec(const QString& sql, const Params& params, int* rowsAffected)
{
    QSqlQuery q = open_ ? QSqlQuery(sqlDatabase()) : QSqlQuery();
    DbStatus st = run(q, sql, params, true);
    if (st.ok() && rowsAffected)
        *rowsAffected = q.numRowsAffected();
    return st;
}

// On a closed connection run() fails and the message goes into error_, leaving an inactive query;
// the SQL is kept so column names can be mapped on PostgreSQL.
Query Database::query(const QString& sql, const Params& params)
{
    Query result;
    result.normalise_ = settings_.engine == Engine::PostgreSQL;
    result.sql_ = sql;
    if (open_) {
        result.query_ = QSqlQuery(sqlDatabase());
        // Forward-only reading saves memory in SQLite; the server's driver would instead hold the
        // connection busy row by row, which statements run while reading must not meet.
        result.query_.setForwardOnly(settings_.engine == Engine::SQLite);
    }
    DbStatus st = run(result.query_, sql, params, true);
    if (!st.ok())
        result.error_ = st.message();
    return result;
}

// A query that succeeds with no row also returns a null value with a success status, so callers
// cannot tell "no row" from a null first column.
QVariant Database::scalar(const QString& sql, const Params& params, DbStatus* status)
{
    Query q = query(sql, params);
    if (!q.ok()) {
        if (status)
            *status = DbStatus::failure(q.error());
        return {};
    }
    if (status)
        *status = DbStatus::success();
    return q.next() ? q.value(0) : QVariant();
}

// Asks the session for the last generated id of the engine in use; 0 when closed or when the query
// fails.
qint64 Database::lastInsertId()
{
    if (!open_)
        return 0;
    const QString sql = settings_.engine == Engine::PostgreSQL ? QStringLiteral("select lastval()")
                                                               : QStringLiteral("select last_insert_rowid()");
    QSqlQuery q(sqlDatabase());
    if (!q.exec(sql) || !q.next())
        return 0;
    return q.value(0).toLongLong();
}

// Transactions do not nest; the flag is set only when the BEGIN statement succeeds.
DbStatus Database::begin()
{
    if (!open_)
        return DbStatus::failure(QStringLiteral("The database is not connected."));
    if (inTransaction_)
        return DbStatus::failure(QStringLiteral("A transaction is already running."));
    // SQLite: take the write lock at once, so a change never meets a lock half way.
    DbStatus st = control(settings_.engine == Engine::SQLite ? QStringLiteral("BEGIN IMMEDIATE")
                                                             : QStringLiteral("BEGIN"));
    if (st.ok())
        inTransaction_ = true;
    return st;
}

// A failed COMMIT is followed by a rollback, which clears the flag, and the COMMIT error is
// returned.
DbStatus Database::commit()
{
    if (!inTransaction_)
        return DbStatus::failure(QStringLiteral("No transaction is running."));
    DbStatus st = control(QStringLiteral("COMMIT"));
    if (st.ok())
        inTransaction_ = false;
    else
        rollback();
    return st;
}

// On SQLite, BEGIN IMMEDIATE already holds the write lock, so this succeeds at once. The name is
// spliced into the statement text, hence the identifier check: "Checkinout" passes, "Dept;x" is
// refused.
DbStatus Database::lockTableForWriting(const QString& table)
{
    if (!inTransaction_)
        return DbStatus::failure(QStringLiteral("No transaction is running."));
    if (settings_.engine == Engine::SQLite)
        return DbStatus::success();
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!identifier.match(table).hasMatch())
        return DbStatus::failure(QStringLiteral("Not a table name: ") + table);
    // Share row exclusive conflicts with itself and with every change, not with reading.
    return exec(QStringLiteral("lock table ") + table + QStringLiteral(" in share row exclusive mode"));
}

// The flag is cleared before ROLLBACK is sent, so even a failed rollback leaves no transaction
// recorded; with none running it reports success.
DbStatus Database::rollback()
{
    if (!inTransaction_)
        return DbStatus::success();
    inTransaction_ = false;
    return control(QStringLiteral("ROLLBACK"));
}

// Sent as it stands: no translation, binding or savepoint.
DbStatus Database::control(const QString& statement)
{
    if (!open_)
        return DbStatus::failure(QStringLiteral("The database is not connected."));
    QSqlQuery q(sqlDatabase());
    if (!q.exec(statement))
        return DbStatus::failure(engineText(q.lastError()));
    return DbStatus::success();
}

// ---- Transaction ----

Transaction::Transaction(Database& db)
    : db_(db)
{
    // A failed begin leaves the object inactive, and commit() then returns that same failure.
    begun_ = db_.begin();
    active_ = begun_.ok();
}

// Does nothing after commit() or an explicit rollback().
Transaction::~Transaction() { rollback(); }

DbStatus Transaction::commit()
{
    if (!begun_.ok())
        return begun_;
    if (!active_)
        return DbStatus::failure(QStringLiteral("The transaction has already ended."));
    // Marked inactive before committing, so after a failed commit (already rolled back by
    // Database::commit) the destructor does not roll back again.
    active_ = false;
    return db_.commit();
}

void Transaction::rollback()
{
    if (!active_)
        return;
    active_ = false;
    db_.rollback();
}

} // namespace kelvork
