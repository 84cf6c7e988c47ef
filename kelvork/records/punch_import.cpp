#include "punch_import.h"

#include "punch_file.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

namespace kelvork::records {

namespace {

// ON CONFLICT names the table's key: only a punch of the same employee at the same moment is
// skipped (and reported as a duplicate); any other refusal is an error that stops the import.
const QString kInsert = QStringLiteral(
    "insert into Checkinout (Userid, Checktime, Checktype, Sensorid) "
    "values (:Userid, :Checktime, :Checktype, :Sensorid) on conflict (Userid, Checktime) do nothing");
const QString kLookup = QStringLiteral("select Userid from Userinfo where Userid=:Userid");

// Counts characters, not UTF-16 units, as the columns do.
bool longerThan(const QString& text, int width)
{
    return text.size() > width && QStringView(text).toUcs4().size() > width;
}

// Knows, for each distinct employee number, whether Userinfo has it: one lookup per number.
class EmployeeLookup {
public:
    explicit EmployeeLookup(Database& db)
    {
        query_ = db.prepare(kLookup, {{QStringLiteral("Userid"), QString()}}, &status_);
    }
    const DbStatus& status() const { return status_; }

    // False with status() set when the lookup fails.
    bool exists(const QString& userid, bool& known)
    {
        if (const auto it = cache_.constFind(userid); it != cache_.constEnd()) {
            known = *it;
            return true;
        }
        query_.bindValue(0, userid);
        if (!query_.exec()) {
            status_ = DbStatus::failure(
                QStringLiteral("Cannot look up employee %1: %2").arg(userid, query_.lastError().text()));
            return false;
        }
        known = query_.next();
        // A statement left open would keep its read lock into the batch's commit.
        query_.finish();
        cache_.insert(userid, known);
        return true;
    }

private:
    QSqlQuery query_;
    DbStatus status_;
    QHash<QString, bool> cache_;
};

} // namespace

PunchImport::PunchImport(Database& db, int batchLines)
    : db_(db)
    , batchLines_(batchLines > 0 ? batchLines : 1)
{
}

PunchImportResult PunchImport::run(const QString& path, const PunchImportCallbacks& callbacks)
{
    PunchImportResult result;
    const auto fileFailure = [&](const QString& why) {
        result.status = DbStatus::failure(QStringLiteral("Cannot read %1: %2").arg(path, why));
        result.fileError = true;
        return result;
    };
    if (QFileInfo(path).isDir())
        return fileFailure(QStringLiteral("it is a folder."));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fileFailure(file.errorString());
    // A mapped file is read in place; a file that cannot be mapped (a pipe, an empty file) is read whole.
    if (const qint64 size = file.size(); size > 0) {
        if (const uchar* mapped = file.map(0, size))
            return run(QByteArrayView(mapped, size), callbacks);
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return fileFailure(file.errorString());
    return run(QByteArrayView(bytes), callbacks);
}

PunchImportResult PunchImport::run(QByteArrayView bytes, const PunchImportCallbacks& callbacks)
{
    PunchImportResult result;
    if (db_.inTransaction()) {
        result.status =
            DbStatus::failure(QStringLiteral("The import needs a connection without a transaction."));
        return result;
    }
    EmployeeLookup employees(db_);
    DbStatus st = employees.status();
    QSqlQuery insert = db_.prepare(kInsert,
                                   {{QStringLiteral("Userid"), QString()},
                                    {QStringLiteral("Checktime"), QString()},
                                    {QStringLiteral("Checktype"), QString()},
                                    {QStringLiteral("Sensorid"), QString()}},
                                   st.ok() ? &st : nullptr);
    if (!st.ok()) {
        result.status = st;
        return result;
    }

    int inBatch = 0; // stored in the open transaction, not yet committed
    int attempts = 0;
    const auto commitBatch = [&]() {
        if (!db_.inTransaction())
            return DbStatus::success();
        DbStatus committed = db_.commit();
        if (committed.ok())
            result.imported += inBatch;
        inBatch = 0;
        attempts = 0;
        return committed;
    };
    const auto refuse = [&](const PunchLine& line, PunchRefusal reason, const PunchFileReader& reader) {
        if (callbacks.refused)
            callbacks.refused({line.number, reason, reader.text(line)});
    };

    PunchFileReader reader(bytes);
    PunchLine line;
    while (st.ok() && reader.next(line)) {
        result.lines = line.number;
        bool known = false;
        if (!employees.exists(line.userid, known)) {
            st = employees.status();
            break;
        }
        if (!known) {
            refuse(line, PunchRefusal::UnknownEmployee, reader);
        } else if (line.checktime.isEmpty()) {
            refuse(line, PunchRefusal::UnreadableTime, reader);
        } else if (longerThan(line.checktype, kChecktypeWidth) || longerThan(line.sensorid, kSensoridWidth)) {
            refuse(line, PunchRefusal::FieldTooLong, reader);
        } else {
            if (!db_.inTransaction() && !(st = db_.begin()).ok())
                break;
            insert.bindValue(0, line.userid);
            insert.bindValue(1, line.checktime);
            insert.bindValue(2, line.checktype);
            insert.bindValue(3, line.sensorid);
            if (!insert.exec()) {
                st = DbStatus::failure(QStringLiteral("Cannot store line %1: %2")
                                           .arg(line.number)
                                           .arg(insert.lastError().text()));
                break;
            }
            if (insert.numRowsAffected() == 0)
                refuse(line, PunchRefusal::Duplicate, reader);
            else
                ++inBatch;
            if (++attempts >= batchLines_)
                st = commitBatch();
        }
        if (st.ok() && callbacks.progress && callbacks.progressLines > 0 &&
            line.number % callbacks.progressLines == 0 && !callbacks.progress(line.number)) {
            result.cancelled = true;
            break;
        }
    }
    if (st.ok())
        st = commitBatch();
    else
        db_.rollback();
    result.status = st;
    return result;
}

} // namespace kelvork::records
