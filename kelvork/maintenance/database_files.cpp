/*
 * Implements the file operations on an SQLite database open through Database. Each public
 * operation first checks through needsFile that the connection names a file. tablesOf and
 * columnsOf read names from the catalogue of a schema, either main or the attached pristine.
 * copyPristineTables uses them to empty and refill the live tables inside one Transaction, and
 * restorePristineContent attaches the pristine file around that copy.
 */
#include "database_files.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QUuid>

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace kelvork::maintenance {

namespace {

DbStatus needsFile(const Database& db)
{
    if (!db.isFileDatabase())
        return DbStatus::failure(QStringLiteral("The connection names no database file."));
    return DbStatus::success();
}

QStringList tablesOf(Database& db, const QString& schema, DbStatus* status)
{
    QStringList names;
    // In LIKE an underscore matches any character, so escape '!' makes 'sqlite!_%' match only
    // names starting with "sqlite_", leaving SQLite's own tables out.
    Query q = db.query(QStringLiteral("select name from %1.sqlite_master where type='table' and name not like "
                                      "'sqlite!_%' escape '!' order by name")
                           .arg(schema));
    // The status is set after the loop, so a failing query returns the names read so far together
    // with a failure.
    while (q.next())
        names << q.text(QStringLiteral("name"));
    *status = q.ok() ? DbStatus::success() : DbStatus::failure(q.error());
    return names;
}

QStringList columnsOf(Database& db, const QString& schema, const QString& table, DbStatus* status)
{
    QStringList names;
    // The table name comes from the file's own catalogue, never from a person.
    Query q = db.query(QStringLiteral("select name from pragma_table_info('%1', '%2')")
                           .arg(QString(table).replace('\'', QStringLiteral("''")), schema));
    while (q.next())
        names << q.text(QStringLiteral("name"));
    *status = q.ok() ? DbStatus::success() : DbStatus::failure(q.error());
    return names;
}

// Doubles inner double quotes: a"b becomes "a""b".
QString quoted(const QString& name) { return '"' + QString(name).replace('"', QStringLiteral("\"\"")) + '"'; }

// Empties every table of the open database and refills it from the attached schema "pristine".
DbStatus copyPristineTables(Database& db)
{
    DbStatus st;
    const QStringList liveTables = tablesOf(db, QStringLiteral("main"), &st);
    if (!st.ok())
        return st;
    const QStringList pristineTables = tablesOf(db, QStringLiteral("pristine"), &st);
    if (!st.ok())
        return st;

    Transaction tx(db);
    if (!tx.ok())
        return tx.commit();
    for (const QString& table : liveTables) {
        // Every live table is emptied, even one the pristine file lacks, which thus stays empty;
        // an early return leaves the transaction uncommitted.
        if (st = db.exec(QStringLiteral("delete from main.%1").arg(quoted(table))); !st.ok())
            return st;
        if (!pristineTables.contains(table, Qt::CaseInsensitive))
            continue;
        const QStringList live = columnsOf(db, QStringLiteral("main"), table, &st);
        if (!st.ok())
            return st;
        const QStringList pristine = columnsOf(db, QStringLiteral("pristine"), table, &st);
        if (!st.ok())
            return st;
        // Only columns both sides have are copied, in live order and matched without regard to
        // case; a live-only column gets its default. Example: live (id, Name, note) and pristine
        // (ID, name) give insert into main."T" ("id","Name") select "id","Name" from pristine."T".
        QStringList shared;
        for (const QString& c : live)
            if (pristine.contains(c, Qt::CaseInsensitive))
                shared << quoted(c);
        if (shared.isEmpty())
            continue;
        const QString columns = shared.join(',');
        st = db.exec(QStringLiteral("insert into main.%1 (%2) select %2 from pristine.%1").arg(quoted(table), columns));
        if (!st.ok())
            return st;
    }
    // The counters restart where the pristine file has them.
    if (st = db.exec(QStringLiteral("delete from main.sqlite_sequence")); !st.ok())
        return st;
    // sqlite_sequence exists only in a file with an AUTOINCREMENT table, so the pristine counters
    // are copied only when the pristine file has it.
    if (db.scalar(QStringLiteral("select count(*) from pristine.sqlite_master where name='sqlite_sequence'")).toInt() > 0)
        if (st = db.exec(QStringLiteral("insert into main.sqlite_sequence (name, seq) select name, seq from "
                                        "pristine.sqlite_sequence"));
            !st.ok())
            return st;
    return tx.commit();
}

} // namespace

DbStatus compactInPlace(Database& db)
{
    if (DbStatus st = needsFile(db); !st.ok())
        return st;
    return db.exec(QStringLiteral("VACUUM"));
}

// Examples: "x.DB" stays as it is, "/b/x" gives "/b/x.db", "/b/x.bak" gives "/b/x.db", and
// "/b/x.tar.gz" gives "/b/x.tar.db".
QString backupFileName(const QString& chosen)
{
    const QFileInfo info(chosen);
    if (info.suffix().compare(QLatin1String("db"), Qt::CaseInsensitive) == 0)
        return chosen;
    if (info.suffix().isEmpty())
        return chosen + QStringLiteral(".db");
    return info.path() + '/' + info.completeBaseName() + QStringLiteral(".db");
}

DbStatus backUpTo(Database& db, const QString& target)
{
    if (DbStatus st = needsFile(db); !st.ok())
        return st;
    const QFileInfo info(target);
    // The scratch file lies beside the target, so the rename stays within one file system.
    const QString scratch = info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".") +
                            QUuid::createUuid().toString(QUuid::Id128).left(12) + QStringLiteral(".part");
    // VACUUM INTO refuses an existing non-empty file, hence the fresh name; "/b/x.db" is first
    // written as "/b/.x.db.<12 hex digits>.part", and removed again when the copy fails.
    if (DbStatus st = db.exec(QStringLiteral("VACUUM INTO :Target"), {{"Target", scratch}}); !st.ok()) {
        QFile::remove(scratch);
        return st;
    }
    std::error_code error;
    // std::filesystem::rename replaces an existing target file, so an old backup stays until the
    // complete copy takes its place.
    std::filesystem::rename(QFile::encodeName(scratch).toStdString(), QFile::encodeName(target).toStdString(), error);
    if (error) {
        QFile::remove(scratch);
        return DbStatus::failure(QStringLiteral("%1 could not be written: %2")
                                     .arg(target, QString::fromLocal8Bit(error.message().c_str())));
    }
    return DbStatus::success();
}

DbStatus restorePristineContent(Database& db, const QString& pristinePath)
{
    if (DbStatus st = needsFile(db); !st.ok())
        return st;
    if (!QFileInfo(pristinePath).isFile())
        return DbStatus::failure(QStringLiteral("%1 does not exist.").arg(pristinePath));
    // Attaching cannot happen inside a transaction; the copy itself is one.
    if (DbStatus st = db.exec(QStringLiteral("ATTACH DATABASE :Path AS pristine"), {{"Path", pristinePath}}); !st.ok())
        return st;
    const DbStatus copied = copyPristineTables(db);
    // Detached whatever the copy's outcome, so a later attach can use the name pristine again; the
    // detach's own status is not returned.
    db.exec(QStringLiteral("DETACH DATABASE pristine"));
    return copied;
}

bool removeFolder(const QString& folder, QString* error)
{
    // remove_all removes a symbolic link itself and never what it points to.
    std::error_code ec;
    std::filesystem::remove_all(QFile::encodeName(folder).toStdString(), ec);
    if (ec && error)
        *error = QString::fromLocal8Bit(ec.message().c_str());
    return !ec;
}

} // namespace kelvork::maintenance
