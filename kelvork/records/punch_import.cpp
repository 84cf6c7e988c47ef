#include "punch_import.h"

#include "punch_file.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <optional>
#include <vector>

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
    QSqlQuery insert;
    if (st.ok())
        insert = db_.prepare(kInsert,
                             {{QStringLiteral("Userid"), QString()},
                              {QStringLiteral("Checktime"), QString()},
                              {QStringLiteral("Checktype"), QString()},
                              {QStringLiteral("Sensorid"), QString()}},
                             &st);
    if (!st.ok()) {
        result.status = st;
        return result;
    }

    // A batch is read first and stored after, in key order: neighbouring keys go to the same pages
    // of the table's key, and the write lock is held only while the batch is stored.
    std::vector<PunchLine> batch;
    std::vector<std::optional<PunchRefusal>> refusals;
    std::vector<int> order;
    batch.reserve(batchLines_);
    refusals.reserve(batchLines_);
    PunchFileReader reader(bytes);

    const auto storeBatch = [&]() {
        order.clear();
        for (int i = 0; i < static_cast<int>(batch.size()); ++i)
            if (!refusals[i])
                order.push_back(i);
        // Stable: of two lines with the same key the first is stored and the later one refused.
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            const int byUser = QString::compare(batch[a].userid, batch[b].userid);
            return byUser != 0 ? byUser < 0 : batch[a].checktime < batch[b].checktime;
        });
        int stored = 0;
        int storedSinceProgress = 0;
        DbStatus status = order.empty() ? DbStatus::success() : db_.begin();
        for (const int i : order) {
            if (!status.ok())
                break;
            const PunchLine& line = batch[i];
            insert.bindValue(0, line.userid);
            insert.bindValue(1, line.checktime);
            insert.bindValue(2, line.checktype);
            insert.bindValue(3, line.sensorid);
            if (!insert.exec())
                status = DbStatus::failure(QStringLiteral("Cannot store line %1: %2")
                                               .arg(line.number)
                                               .arg(insert.lastError().text()));
            else if (insert.numRowsAffected() == 0)
                refusals[i] = PunchRefusal::Duplicate;
            else
                ++stored;
            // The window stays responsive while a batch is stored; a stop takes effect after it.
            if (callbacks.progress && callbacks.progressLines > 0 &&
                ++storedSinceProgress >= callbacks.progressLines) {
                storedSinceProgress = 0;
                if (!callbacks.progress(result.lines))
                    result.cancelled = true;
            }
        }
        if (status.ok() && db_.inTransaction())
            status = db_.commit();
        if (!status.ok()) {
            db_.rollback();
        } else {
            result.imported += stored;
            if (callbacks.refused)
                for (std::size_t i = 0; i < batch.size(); ++i)
                    if (refusals[i])
                        callbacks.refused({batch[i].number, *refusals[i], reader.text(batch[i])});
        }
        batch.clear();
        refusals.clear();
        return status;
    };

    PunchLine line;
    while (reader.next(line)) {
        result.lines = line.number;
        bool known = false;
        if (!employees.exists(line.userid, known)) {
            st = employees.status();
            break;
        }
        std::optional<PunchRefusal> refusal;
        if (!known)
            refusal = PunchRefusal::UnknownEmployee;
        else if (line.checktime.isEmpty())
            refusal = PunchRefusal::UnreadableTime;
        else if (longerThan(line.checktype, kChecktypeWidth) || longerThan(line.sensorid, kSensoridWidth))
            refusal = PunchRefusal::FieldTooLong;
        batch.push_back(std::move(line));
        refusals.push_back(refusal);
        if (static_cast<int>(batch.size()) >= batchLines_ && !(st = storeBatch()).ok())
            break;
        if (result.cancelled)
            break;
        if (callbacks.progress && callbacks.progressLines > 0 &&
            result.lines % callbacks.progressLines == 0 && !callbacks.progress(result.lines)) {
            result.cancelled = true;
            break;
        }
    }
    if (st.ok() && !batch.empty())
        st = storeBatch();
    result.status = st;
    return result;
}

} // namespace kelvork::records
