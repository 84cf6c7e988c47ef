/*
 * Runs the reads and writes of the operator table OPinfo, plus the department ids of Dept, through
 * Database, with every value bound as a parameter. Readers build OperatorRow values with rowOf and
 * pass any query failure to an optional DbStatus out-parameter through report. A caller that
 * passes null still gets whatever rows were gathered. bootstrapAdmin combines readers and writers:
 * it first computes every department's marks, then inside one Transaction adds a first Admin when
 * the table is empty and resets the rights of the first row named ADMIN in any case.
 */
#include "operator_store.h"

#include "rights.h"



namespace kelvork::operators {

namespace {

// Reads the current row by column name; the braced values must follow OperatorRow's field order:
// Opid, name, pwd, authority, deptpower.
OperatorRow rowOf(const Query& q)
{
    return {q.integer(QStringLiteral("Opid")), q.text(QStringLiteral("Name")), q.text(QStringLiteral("Pwd")),
            q.text(QStringLiteral("Authority")), q.text(QStringLiteral("Deptpower"))};
}

// Lets every reader take an optional status: a null pointer simply drops the result.
void report(DbStatus* status, const DbStatus& value)
{
    if (status)
        *status = value;
}

// Takes the query by value and reads at most one row, so the statement's order by decides which
// match wins. nullopt comes both from no match and from a failure, and only the status tells them
// apart.
std::optional<OperatorRow> firstRow(Query q, DbStatus* status)
{
    std::optional<OperatorRow> found;
    if (q.next())
        found = rowOf(q);
    report(status, q.ok() ? DbStatus::success() : DbStatus::failure(q.error()));
    return found;
}

} // namespace

QString allDeptRights(Database& db, DbStatus* status)
{
    // Ordered by Deptid so the marks come out in a fixed order: ids 1, 3 and 12 give A1ZA3ZA12Z.
    // An empty Dept gives an empty string.
    Query q = db.query(QStringLiteral("select Deptid from Dept order by Deptid"));
    QList<int> ids;
    while (q.next())
        ids << q.integer(QStringLiteral("Deptid"));
    report(status, q.ok() ? DbStatus::success() : DbStatus::failure(q.error()));
    return deptRightsOf(ids);
}

DbStatus bootstrapAdmin(Database& db)
{
    DbStatus status;
    // Computed before the transaction starts; a failure here returns before anything is written.
    const QString every = allDeptRights(db, &status);
    if (!status.ok())
        return status;
    Transaction tx(db);
    // A failing count returns with its status before any row is added.
    const QVariant count = db.scalar(QStringLiteral("select count(*) from OPinfo"), {}, &status);
    if (!status.ok())
        return status;
    // Only an empty table gets the new Admin row, with an empty stored password; a table that
    // already has rows never gains one here.
    if (count.toInt() == 0) {
        status = db.exec(QStringLiteral("insert into OPinfo (Name, Pwd, Authority, Deptpower) "
                                        "values (:Name, :Pwd, :Authority, :Deptpower)"),
                         {{QStringLiteral("Name"), QStringLiteral("Admin")},
                          {QStringLiteral("Pwd"), QStringLiteral("")},
                          {QStringLiteral("Authority"), kAllRights},
                          {QStringLiteral("Deptpower"), every}});
        if (!status.ok())
            return status;
    }
    Query q = db.query(QStringLiteral("select Opid, Name from OPinfo order by Opid"));
    int adminId = 0;
    while (q.next()) {
        // Compared after toUpper so Admin, ADMIN and admin all match. The break keeps the first in
        // Opid order, so later rows with such a name keep their stored rights.
        if (q.text(QStringLiteral("Name")).toUpper() == QStringLiteral("ADMIN")) {
            adminId = q.integer(QStringLiteral("Opid"));
            break;
        }
    }
    if (!q.ok())
        return DbStatus::failure(q.error());
    // adminId stays 0 when no row has such a name, which can only happen when the table already
    // had rows; then nothing is updated.
    if (adminId != 0) {
        status = db.exec(QStringLiteral("update OPinfo set Authority = :Authority, Deptpower = :Deptpower "
                                        "where Opid = :Opid"),
                         {{QStringLiteral("Authority"), kAllRights},
                          {QStringLiteral("Deptpower"), every},
                          {QStringLiteral("Opid"), adminId}});
        if (!status.ok())
            return status;
    }
    // The commit's status is the function's result, so a failing commit reaches the caller.
    return tx.commit();
}

QStringList operatorNames(Database& db, DbStatus* status)
{
    Query q = db.query(QStringLiteral("select Name from OPinfo order by Opid"));
    QStringList names;
    while (q.next())
        names << q.text(QStringLiteral("Name"));
    report(status, q.ok() ? DbStatus::success() : DbStatus::failure(q.error()));
    return names;
}

std::vector<OperatorRow> operatorList(Database& db, DbStatus* status)
{
    Query q = db.query(QStringLiteral("select * from OPinfo order by Opid"));
    std::vector<OperatorRow> rows;
    while (q.next())
        rows.push_back(rowOf(q));
    report(status, q.ok() ? DbStatus::success() : DbStatus::failure(q.error()));
    return rows;
}

std::optional<OperatorRow> findOperatorForLogin(Database& db, const QString& typedName, DbStatus* status)
{
    // OPinfo holds a handful of rows: one read, compared here, so that every letter (not only
    // the ASCII ones an engine's lower() knows) matches in either case.
    DbStatus read;
    // The whole table is read in Opid order, so both passes below pick the lowest Opid among equal
    // matches.
    const std::vector<OperatorRow> rows = operatorList(db, &read);
    report(status, read);
    if (!read.ok())
        return std::nullopt;
    // The exact match comes first: with LI and li both stored, typing li finds li even though LI
    // comes earlier.
    for (const OperatorRow& row : rows)
        if (row.name == typedName)
            return row;
    // The case-insensitive compare runs only when no exact name exists, so typing Li finds LI, the
    // first of LI and li.
    for (const OperatorRow& row : rows)
        if (row.name.compare(typedName, Qt::CaseInsensitive) == 0)
            return row;
    return std::nullopt;
}

std::optional<OperatorRow> findOperatorByName(Database& db, const QString& name, DbStatus* status)
{
    return firstRow(db.query(QStringLiteral("select * from OPinfo where Name = :Name order by Opid"),
                             {{QStringLiteral("Name"), name}}),
                    status);
}

std::optional<OperatorRow> findOperatorById(Database& db, int opid, DbStatus* status)
{
    return firstRow(
        db.query(QStringLiteral("select * from OPinfo where Opid = :Opid"), {{QStringLiteral("Opid"), opid}}),
        status);
}

DbStatus insertOperator(Database& db, const OperatorRow& row, int* newOpid)
{
    // Opid is left to the database; Pwd must already be scrambled by the caller.
    DbStatus status = db.exec(QStringLiteral("insert into OPinfo (Name, Pwd, Authority, Deptpower) "
                                             "values (:Name, :Pwd, :Authority, :Deptpower)"),
                              {{QStringLiteral("Name"), row.name},
                               {QStringLiteral("Pwd"), row.pwd},
                               {QStringLiteral("Authority"), row.authority},
                               {QStringLiteral("Deptpower"), row.deptpower}});
    // newOpid is written only on success, and lastInsertId is narrowed to int.
    if (status.ok() && newOpid)
        *newOpid = int(db.lastInsertId());
    return status;
}

DbStatus updateOperator(Database& db, const OperatorRow& row)
{
    // Pwd is not part of this statement, so editing name and rights keeps the stored password;
    // setOperatorPassword changes it on its own.
    return db.exec(QStringLiteral("update OPinfo set Name = :Name, Authority = :Authority, "
                                  "Deptpower = :Deptpower where Opid = :Opid"),
                   {{QStringLiteral("Name"), row.name},
                    {QStringLiteral("Authority"), row.authority},
                    {QStringLiteral("Deptpower"), row.deptpower},
                    {QStringLiteral("Opid"), row.Opid}});
}

DbStatus deleteOperator(Database& db, int opid)
{
    return db.exec(QStringLiteral("delete from OPinfo where Opid = :Opid"), {{QStringLiteral("Opid"), opid}});
}

DbStatus setOperatorPassword(Database& db, int opid, const QString& scrambled)
{
    // The text is stored as given; scramblePassword produces it.
    return db.exec(QStringLiteral("update OPinfo set Pwd = :Pwd where Opid = :Opid"),
                   {{QStringLiteral("Pwd"), scrambled}, {QStringLiteral("Opid"), opid}});
}

} // namespace kelvork::operators
