/*
 * Writes import records into Userinfo through a private Importer. start reads every department and
 * every employee's department once. add then checks each record, runs an insert or update with
 * bound parameters, and groups the writes into transactions of batchSize records; finish commits
 * the last open batch. The in-memory employee map is updated after each write so later records see
 * earlier ones, and it is restored when a batch commit fails. A refused record only adds a
 * message; counters and messages go to the ImportOutcome handed back.
 */
#include "employee_import_store.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QRegularExpression>

namespace kelvork::personnel {

namespace {

// Column widths of Userinfo: PostgreSQL refuses longer values where SQLite would keep them, so
// both refuse them here alike.
constexpr int kUseridWidth = 20;
constexpr int kNameWidth = 30;
// Widths follow kDetailFields order. A 0 means the column gets no length check; here that is
// EmployDate, which is checked as a date instead.
constexpr std::array<int, kDetailCount> kDetailWidths = {50, 0, 50, 150, 10, 50, 50, 20, 50, 50, 50};

// Characters as the database counts them (a pair of surrogates is one).
qsizetype characterCount(const QString& s)
{
    // Counts UTF-16 units and subtracts one per low surrogate, so a character outside the BMP
    // counts once: one emoji followed by "a" has size 3 and counts 2.
    qsizetype n = s.size();
    for (const QChar c : s)
        if (c.isLowSurrogate())
            --n;
    return n;
}

// An employment date as stored (yyyy-mm-dd, or with its time), from the texts a worksheet shows
// for a date: 2004-01-31, 2004/1/31, each optionally with a time. nullopt for anything else.
std::optional<QString> employmentDate(const QString& text)
{
    // Takes a four-digit year and a one- or two-digit month and day, separated by -, / or ., with
    // an optional time after a space or T and optional seconds. For example, "2004/1/31 9:05"
    // becomes "2004-01-31 09:05:00".
    static const QRegularExpression pattern(QStringLiteral(
        R"(^\s*(\d{4})[-/.](\d{1,2})[-/.](\d{1,2})(?:[ T](\d{1,2}):(\d{2})(?::(\d{2}))?)?\s*$)"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    // QDate rejects impossible days such as 2004-02-30, which the pattern lets through.
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!date.isValid())
        return std::nullopt;
    if (m.captured(4).isEmpty())
        return date.toString(QStringLiteral("yyyy-MM-dd"));
    // When there are no seconds, the capture is empty and its toInt gives 0.
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    if (!time.isValid())
        return std::nullopt;
    return QDateTime(date, time).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// byName maps each name to its lowest Deptid. lowest and lowestName hold the first row read, which
// is the fallback for unknown names. any stays false when Dept is empty.
struct Departments {
    QHash<QString, int> byName;
    int lowest = 0;
    QString lowestName;
    bool any = false;
};

// Every department once; the first of a name (the lowest number) wins.
DbStatus readDepartments(Database& db, Departments& out)
{
    // Ordering by Deptid makes the first row the lowest number, and lets the first occurrence of a
    // repeated name keep the lowest id.
    Query q = db.query(QStringLiteral("select Deptid, Deptname from Dept order by Deptid"));
    while (q.next()) {
        const int id = q.integer(QStringLiteral("Deptid"));
        const QString name = q.text(QStringLiteral("Deptname"));
        if (!out.any) {
            out.any = true;
            out.lowest = id;
            out.lowestName = name;
        }
        if (!out.byName.contains(name))
            out.byName.insert(name, id);
    }
    return q.ok() ? DbStatus::success() : DbStatus::failure(q.error());
}

// The department of every employee, by number.
DbStatus readEmployees(Database& db, QHash<QString, int>& out)
{
    // Maps Userid to Deptid. This decides whether a record updates or inserts, and which
    // department a permission check looks at.
    Query q = db.query(QStringLiteral("select Userid, Deptid from Userinfo"));
    while (q.next())
        out.insert(q.text(QStringLiteral("Userid")), q.integer(QStringLiteral("Deptid")));
    return q.ok() ? DbStatus::success() : DbStatus::failure(q.error());
}

// Builds the insert text from the fixed columns, plus the detail columns when the record sets
// them. Column names and placeholders match, so Params binds them by name.
QString insertStatement(bool details)
{
    QString columns = QStringLiteral("Userid, Name, Deptid, IsAtt, Isovertime, Isrest, MgFlag, Groupid");
    QString values =
        QStringLiteral(":Userid, :Name, :Deptid, :IsAtt, :Isovertime, :Isrest, :MgFlag, :Groupid");
    if (details) {
        for (const char* field : kDetailFields) {
            columns += QStringLiteral(", ") + QLatin1String(field);
            values += QStringLiteral(", :") + QLatin1String(field);
        }
    }
    return QStringLiteral("insert into Userinfo (%1) values (%2)").arg(columns, values);
}

// Builds an update that always sets Deptid, and sets Name and the detail columns only when the
// record gives them, so a text line without a name keeps the stored name.
QString updateStatement(bool name, bool details)
{
    QString set = QStringLiteral("Deptid=:Deptid");
    if (name)
        set += QStringLiteral(", Name=:Name");
    if (details)
        for (const char* field : kDetailFields)
            set += QStringLiteral(", %1=:%1").arg(QLatin1String(field));
    return QStringLiteral("update Userinfo set %1 where Userid=:Userid").arg(set);
}

// Holds one import run. start must succeed before add is called, and finish must follow the last
// add so the open batch gets committed.
class Importer {
public:
    Importer(Database& db, const ImportOptions& options, ImportOutcome& out)
        : db_(db)
        , options_(options)
        , out_(out)
    {
    }

    bool start()
    {
        // Employees are read only after the departments are read successfully. On either failure,
        // status keeps the message and no record is looked at.
        out_.status = readDepartments(db_, depts_);
        if (out_.status.ok())
            out_.status = readEmployees(db_, employees_);
        return out_.status.ok();
    }

    void add(const ImportRecord& r)
    {
        // read is counted before any check, so refused records count too.
        ++out_.read;
        if (!batchOpen_) {
            // A batch opens at the first record after a commit. If begin fails, that record is
            // refused and the next record tries again.
            if (const DbStatus st = db_.begin(); !st.ok())
                return refuse(r, Refusal::Database, st.message());
            batchOpen_ = true;
            // Marks where this batch's messages start, so a failed commit drops only this batch's
            // department notes.
            batchFirstMessage_ = out_.messages.size();
        }
        store(r);
        // A batchSize below 1 acts as 1. Refused records also count toward the batch size.
        if (++inBatch_ >= std::max(1, options_.batchSize))
            commitBatch();
        if (options_.progress)
            options_.progress(out_.read);
    }

    void finish()
    {
        if (batchOpen_)
            commitBatch();
    }

private:
    // Holds what a failed commit needs to restore the employee map and to report the record again
    // as refused.
    struct Change {
        const ImportRecord* record;
        QString userid;
        std::optional<int> previousDept; // unset: the employee was added
    };

    bool permitted(int deptid) const
    {
        return !options_.permittedDepts || options_.permittedDepts->contains(deptid);
    }

    void refuse(const ImportRecord& r, Refusal why, const QString& detail = QString())
    {
        ImportMessage m;
        m.kind = ImportMessage::Kind::Refused;
        m.line = r.line;
        m.record = r.shown;
        m.refusal = why;
        m.detail = detail;
        out_.messages.push_back(std::move(m));
    }

    // Returns the first column that is over its width. The Userid is checked after trimming, so
    // blanks around it do not count.
    std::optional<QString> tooLong(const ImportRecord& r, const QString& userid) const
    {
        if (characterCount(userid) > kUseridWidth)
            return QStringLiteral("Userid");
        if (r.setsName && characterCount(r.name) > kNameWidth)
            return QStringLiteral("Name");
        if (r.setsDetails)
            for (int i = 0; i < kDetailCount; ++i)
                if (kDetailWidths[size_t(i)] > 0 &&
                    characterCount(r.details[size_t(i)]) > kDetailWidths[size_t(i)])
                    return QLatin1String(kDetailFields[size_t(i)]);
        return std::nullopt;
    }

    void store(const ImportRecord& r)
    {
        // The number is the employee's key and names his template files: blanks around it are
        // dropped, as on the employee screen, and an empty one is never stored.
        const QString userid = r.userid.trimmed();
        if (userid.isEmpty())
            return refuse(r, Refusal::EmptyNumber);
        if (const auto column = tooLong(r, userid))
            return refuse(r, Refusal::TooLong, *column);
        QVariant employDate; // null: no date
        // A blank employment date is stored as null instead of being refused; any other text must
        // parse as a date.
        if (r.setsDetails && !r.details[kEmployDate].trimmed().isEmpty()) {
            const auto date = employmentDate(r.details[kEmployDate]);
            if (!date)
                return refuse(r, Refusal::BadDate, r.details[kEmployDate]);
            employDate = *date;
        }
        // With no department at all there is no fallback, so each record that gets this far is
        // refused.
        if (!depts_.any)
            return refuse(r, Refusal::Database, QStringLiteral("no department"));
        const auto named = depts_.byName.constFind(r.deptName);
        const bool known = named != depts_.byName.cend();
        // An unknown name falls back to the lowest-numbered department, and a note is added once
        // the record is stored.
        const int deptid = known ? *named : depts_.lowest;

        const auto existing = employees_.constFind(userid);
        const bool exists = existing != employees_.cend();
        // Both the employee's current department and the target department must be permitted, so
        // an operator can neither move an employee out of a department outside the set nor move
        // one into it.
        if ((exists && !permitted(*existing)) || !permitted(deptid))
            return refuse(r, Refusal::NotPermitted);

        Params p;
        p.set(QStringLiteral("Userid"), userid);
        p.set(QStringLiteral("Deptid"), deptid);
        // A new employee always gets Name bound, even when empty, because the insert lists Name.
        // An update binds it only when its statement sets it.
        if (r.setsName || !exists)
            p.set(QStringLiteral("Name"), r.name);
        if (r.setsDetails) {
            for (int i = 0; i < kDetailCount; ++i)
                p.set(QLatin1String(kDetailFields[size_t(i)]),
                      i == kEmployDate ? employDate : QVariant(r.details[size_t(i)]));
        }
        int affected = 0;
        DbStatus st;
        if (exists) {
            // updates_ is indexed by the same two flags the SQL is built from, so each of the four
            // variants is prepared once.
            st = statement(updates_[r.setsName][r.setsDetails], updateStatement(r.setsName, r.setsDetails))
                     .exec(p, &affected);
            // Zero rows changed means the Userid found at start is gone, and this is reported as a
            // database refusal.
            if (st.ok() && affected == 0)
                st = DbStatus::failure(QStringLiteral("the employee was deleted meanwhile"));
        } else {
            // As an employee added on the employee screen: counted in attendance, overtime and
            // holiday rest, an ordinary terminal user in group 0.
            p.set(QStringLiteral("IsAtt"), 1);
            p.set(QStringLiteral("Isovertime"), 1);
            p.set(QStringLiteral("Isrest"), 1);
            p.set(QStringLiteral("MgFlag"), 1);
            p.set(QStringLiteral("Groupid"), 0);
            st = statement(inserts_[r.setsDetails], insertStatement(r.setsDetails)).exec(p);
        }
        if (!st.ok())
            return refuse(r, Refusal::Database, st.message());

        // Keeps the previous department before it is overwritten, so a failed commit can restore
        // it. The pointer refers into the caller's records vector, which lives through the whole
        // importEmployees call.
        batch_.push_back({&r, userid, exists ? std::optional<int>(*existing) : std::nullopt});
        // Later rows with the same Userid become updates and are checked for permission against
        // this new department.
        employees_.insert(userid, deptid);
        ++out_.stored;
        if (!known) {
            ImportMessage m;
            m.kind = ImportMessage::Kind::UnknownDepartment;
            m.line = r.line;
            m.record = r.shown;
            m.detail = depts_.lowestName;
            out_.messages.push_back(std::move(m));
        }
    }

    // Each statement is prepared once, when first needed, and run for every record of its kind.
    Statement& statement(std::optional<Statement>& slot, const QString& sql)
    {
        if (!slot)
            slot.emplace(db_.statement(sql));
        return *slot;
    }

    // Commits the open batch. When the commit fails, none of its records is stored: each is
    // reported as refused with the database's message, and the employees are as before.
    void commitBatch()
    {
        // The batch is closed whatever the result, so the next add begins a new transaction.
        const DbStatus st = db_.commit();
        batchOpen_ = false;
        inBatch_ = 0;
        if (!st.ok()) {
            db_.rollback();
            // Drops only the UnknownDepartment notes added since this batch began. Refusals within
            // the batch and earlier messages stay.
            std::vector<ImportMessage> kept; // the batch's department notes no longer hold
            for (size_t i = 0; i < out_.messages.size(); ++i)
                if (i < batchFirstMessage_ || out_.messages[i].kind != ImportMessage::Kind::UnknownDepartment)
                    kept.push_back(std::move(out_.messages[i]));
            out_.messages = std::move(kept);
            // Undone newest first, so a Userid moved 5→7 and then 7→9 in one batch is set back to
            // 7 and then to 5.
            for (auto it = batch_.rbegin(); it != batch_.rend(); ++it) {
                if (it->previousDept)
                    employees_.insert(it->userid, *it->previousDept);
                else
                    employees_.remove(it->userid);
            }
            // Reports each record that had been stored as refused; these messages are appended
            // after all existing ones.
            for (const Change& c : batch_)
                refuse(*c.record, Refusal::Database, st.message());
            out_.stored -= int(batch_.size());
        }
        batch_.clear();
    }

    Database& db_;
    const ImportOptions& options_;
    ImportOutcome& out_;
    Departments depts_;
    QHash<QString, int> employees_;
    std::vector<Change> batch_;
    std::optional<Statement> inserts_[2];    // by setsDetails
    std::optional<Statement> updates_[2][2]; // by setsName, setsDetails
    bool batchOpen_ = false;
    // Index in messages where the open batch's messages begin.
    size_t batchFirstMessage_ = 0;
    int inBatch_ = 0;
};

} // namespace

ImportOutcome importEmployees(Database& db, const std::vector<ImportRecord>& records,
                              const ImportOptions& options)
{
    ImportOutcome out;
    Importer importer(db, options, out);
    // If start fails, the outcome carries the failed status and nothing is written.
    if (!importer.start())
        return out;
    for (const ImportRecord& r : records)
        importer.add(r);
    importer.finish();
    return out;
}

ImportOutcome importRows(Database& db, const ReadResult& rows, ImportFileType type,
                         const ImportOptions& options)
{
    ImportOutcome out = importEmployees(db, importRecords(rows, type), options);
    // The RowsNotRead note is added only when the import could start, and it comes after every
    // record message.
    if (out.status.ok() && rows.firstUnreadRow > 0) {
        ImportMessage m;
        m.kind = ImportMessage::Kind::RowsNotRead;
        m.line = rows.firstUnreadRow;
        out.messages.push_back(std::move(m));
    }
    return out;
}

} // namespace kelvork::personnel
