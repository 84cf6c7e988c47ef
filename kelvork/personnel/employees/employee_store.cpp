/*
 * Reads, searches, saves and deletes Userinfo rows for the employee screen, and reads the
 * DefineField value lists. Both reads go through readWhere: it joins Dept for the department name,
 * limits the rows to the given departments and turns each result row into an EmployeeRow with
 * rowOf. saveEmployee and deleteEmployee each run their checks and statements in one Transaction,
 * and commit only when every step succeeded. Every function reports database failures as a
 * DbStatus. The refusals of a save come back separately, through SaveRefusal.
 */
#include "employee_store.h"

#include "bound_list.h"
#include "template_file.h"

#include <QDir>
#include <QFile>
#include <QSet>

namespace kelvork::personnel {

namespace {

// Up to this many departments go into the statement as bound values; a longer list is applied
// while the rows are read.
constexpr qsizetype kMaxBoundDepartments = 500;

// The column positions in this select are the indexes rowOf and readWhere read, with 21 being
// u.Deptid; adding or moving a column here shifts them all. The text ends in "where " so that the
// caller's condition follows it directly.
const QString kColumns = QStringLiteral(
    "select u.Userid, u.Name, u.Cardnum, u.Sex, u.Nation, u.Brithday, u.Educated, u.Specialty, u.Duty, "
    "u.Telephone, u.Mobile, u.EmployDate, u.NativePlace, u.IDCard, u.Polity, u.Address, u.IsAtt, "
    "u.Isovertime, u.Isrest, u.MgFlag, u.Groupid, u.Deptid, d.Deptname "
    "from Userinfo u left join Dept d on d.Deptid = u.Deptid where ");

// A stored date-time as "yyyy-mm-dd"; the zero date of old files counts as none.
QString dateOf(const QVariant& value)
{
    // The first ten characters of a stored date-time are its date, for example "2021-03-04
    // 00:00:00" becomes "2021-03-04".
    const QString text = value.toString().left(10);
    return text == QLatin1String("1899-12-30") ? QString() : text;
}

// Maps one result row to an EmployeeRow by column position, in kColumns order; the three switches
// are true for any nonzero value.
EmployeeRow rowOf(const Query& q)
{
    EmployeeRow r;
    r.Userid = q.value(0).toString();
    r.Name = q.value(1).toString();
    r.Cardnum = q.value(2).toString();
    r.Sex = q.value(3).toString();
    r.Nation = q.value(4).toString();
    r.Brithday = dateOf(q.value(5));
    r.Educated = q.value(6).toString();
    r.Specialty = q.value(7).toString();
    r.Duty = q.value(8).toString();
    r.Telephone = q.value(9).toString();
    r.Mobile = q.value(10).toString();
    r.EmployDate = dateOf(q.value(11));
    r.NativePlace = q.value(12).toString();
    r.IDCard = q.value(13).toString();
    r.Polity = q.value(14).toString();
    r.Address = q.value(15).toString();
    r.IsAtt = q.value(16).toInt() != 0;
    r.Isovertime = q.value(17).toInt() != 0;
    r.Isrest = q.value(18).toInt() != 0;
    r.MgFlag = q.value(19).toInt();
    // A Groupid that does not convert to a number, a null for example, becomes group 0.
    bool ok = false;
    r.Groupid = q.value(20).toInt(&ok);
    if (!ok)
        r.Groupid = 0;
    r.Deptid = q.value(21).toInt();
    r.DeptName = q.value(22).toString();
    // numeric stays false for a number with non-digits, such as "A12", or one beyond the qint64
    // range; useridInt is then 0.
    r.useridInt = r.Userid.toLongLong(&r.numeric);
    return r;
}

// Runs kColumns + `condition` and keeps the rows of departments `deptids`, in number order:
// numbers never begin with 0, so the shorter number is the smaller one.
DbStatus readWhere(Database& db, QString condition, Params params, const QList<int>& deptids,
                   std::vector<EmployeeRow>& rows)
{
    // The rows are cleared first, so after a failed read they hold only the rows read before the
    // failure.
    rows.clear();
    QSet<int> wanted;
    // With 500 departments or fewer the filter runs in the database; above that, wanted holds the
    // ids and the loop below drops the rows of other departments.
    if (deptids.size() <= kMaxBoundDepartments) {
        condition += QStringLiteral(" and ") + inBoundList(QStringLiteral("u.Deptid"), deptids, params);
    } else {
        wanted = QSet<int>(deptids.begin(), deptids.end());
    }
    // Ordering by length and then by text puts "9" before "10" before "100". Among numbers of
    // equal length the text order is the numeric one.
    Query q = db.query(kColumns + condition + QStringLiteral(" order by length(u.Userid), u.Userid"), params);
    while (q.next()) {
        // An empty wanted set means the statement already did the filtering, so every row is kept.
        if (!wanted.isEmpty() && !wanted.contains(q.value(21).toInt()))
            continue;
        rows.push_back(rowOf(q));
    }
    // The status is taken after the loop, so an error hit while stepping through the rows is
    // reported too.
    return q.ok() ? DbStatus::success() : DbStatus::failure(QStringLiteral("Reading Userinfo: ") + q.error());
}

// `text` for a LIKE with escape character '!': its own %, _ and ! match only themselves.
QString likeContaining(const QString& text)
{
    // Each %, _ or ! gets a '!' in front. For example "5%_a" becomes "%5!%!_a%", which matches
    // only text containing "5%_a" literally.
    QString escaped;
    for (const QChar c : text) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('!'))
            escaped += QLatin1Char('!');
        escaped += c;
    }
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

// An unset date is bound as a null value, so the column gets null and not an empty text.
QVariant dateParam(const QString& date) { return date.isEmpty() ? QVariant() : QVariant(date); }

} // namespace

DbStatus readEmployees(Database& db, const QList<int>& deptids, std::vector<EmployeeRow>& rows)
{
    // "1=1" gives readWhere a condition that its " and " department filter can follow.
    return readWhere(db, QStringLiteral("1=1"), {}, deptids, rows);
}

DbStatus searchEmployees(Database& db, const QString& text, const QList<int>& permitted,
                         std::vector<EmployeeRow>& rows)
{
    // An empty search lists the permitted departments in full, with no LIKE on an empty pattern.
    if (text.isEmpty())
        return readEmployees(db, permitted, rows);
    return readWhere(
        db,
        QStringLiteral("(u.Userid = :T or u.Name like :P escape '!' or u.Telephone like :P escape '!' "
                       "or u.Duty like :P escape '!')"),
        {{QStringLiteral("T"), text}, {QStringLiteral("P"), likeContaining(text)}}, permitted, rows);
}

// A refusal returns a success status with *refusal set. The caller must check both: the status for
// a database failure, the refusal for the checks.
DbStatus saveEmployee(Database& db, EmployeeRow& row, bool adding, SaveRefusal* refusal)
{
    *refusal = SaveRefusal::None;
    // Trimming happens before every check, so " 12 " is checked, stored and handed back as "12".
    row.Userid = row.Userid.trimmed();
    row.Cardnum = row.Cardnum.trimmed();
    if (row.Userid.isEmpty()) {
        *refusal = SaveRefusal::EmptyNumber;
        return DbStatus::success();
    }
    if (row.Userid.startsWith(QLatin1Char('0'))) {
        *refusal = SaveRefusal::LeadingZero;
        return DbStatus::success();
    }
    // Each return before tx.commit() below leaves the transaction uncommitted. A refusal or a
    // failed step therefore stores nothing.
    Transaction tx(db);
    DbStatus st;
    if (!row.Cardnum.isEmpty()) {
        // The row's own Userid is excluded, so editing an employee who keeps his card number does
        // not refuse the save.
        const QVariant taken = db.scalar(
            QStringLiteral("select count(*) from Userinfo where Userid<>:Userid and Cardnum=:Cardnum"),
            {{QStringLiteral("Userid"), row.Userid}, {QStringLiteral("Cardnum"), row.Cardnum}}, &st);
        if (!st.ok())
            return st;
        if (taken.toInt() > 0) {
            *refusal = SaveRefusal::CardTaken;
            return st;
        }
    }
    // Only an add checks the number. An edit updates the row of row.Userid, and a count of zero
    // then means the row is gone.
    if (adding) {
        const QVariant exists =
            db.scalar(QStringLiteral("select count(*) from Userinfo where Userid=:Userid"),
                      {{QStringLiteral("Userid"), row.Userid}}, &st);
        if (!st.ok())
            return st;
        if (exists.toInt() > 0) {
            *refusal = SaveRefusal::NumberTaken;
            return st;
        }
    }
    const Params values {{QStringLiteral("Userid"), row.Userid},
                         {QStringLiteral("Name"), row.Name},
                         {QStringLiteral("Cardnum"), row.Cardnum},
                         {QStringLiteral("Sex"), row.Sex},
                         {QStringLiteral("Nation"), row.Nation},
                         {QStringLiteral("Brithday"), dateParam(row.Brithday)},
                         {QStringLiteral("Educated"), row.Educated},
                         {QStringLiteral("Specialty"), row.Specialty},
                         {QStringLiteral("Duty"), row.Duty},
                         {QStringLiteral("Telephone"), row.Telephone},
                         {QStringLiteral("Mobile"), row.Mobile},
                         {QStringLiteral("EmployDate"), dateParam(row.EmployDate)},
                         {QStringLiteral("NativePlace"), row.NativePlace},
                         {QStringLiteral("IDCard"), row.IDCard},
                         {QStringLiteral("Polity"), row.Polity},
                         {QStringLiteral("Address"), row.Address},
                         {QStringLiteral("IsAtt"), row.IsAtt},
                         {QStringLiteral("Isovertime"), row.Isovertime},
                         {QStringLiteral("Isrest"), row.Isrest},
                         {QStringLiteral("MgFlag"), row.MgFlag},
                         {QStringLiteral("Groupid"), row.Groupid},
                         {QStringLiteral("Deptid"), row.Deptid}};
    int changed = 0;
    if (adding) {
        st = db.exec(
            QStringLiteral("insert into Userinfo (Userid, Name, Cardnum, Sex, Nation, Brithday, Educated, "
                           "Specialty, Duty, Telephone, Mobile, EmployDate, NativePlace, IDCard, Polity, "
                           "Address, IsAtt, Isovertime, Isrest, MgFlag, Groupid, Deptid) values (:Userid, "
                           ":Name, :Cardnum, :Sex, :Nation, :Brithday, :Educated, :Specialty, :Duty, "
                           ":Telephone, :Mobile, :EmployDate, :NativePlace, :IDCard, :Polity, :Address, "
                           ":IsAtt, :Isovertime, :Isrest, :MgFlag, :Groupid, :Deptid)"),
            values, &changed);
    } else {
        // The department stays as it is: only the transfer moves an employee.
        st = db.exec(
            QStringLiteral("update Userinfo set Name=:Name, Cardnum=:Cardnum, Sex=:Sex, Nation=:Nation, "
                           "Brithday=:Brithday, Educated=:Educated, Specialty=:Specialty, Duty=:Duty, "
                           "Telephone=:Telephone, Mobile=:Mobile, EmployDate=:EmployDate, "
                           "NativePlace=:NativePlace, IDCard=:IDCard, Polity=:Polity, Address=:Address, "
                           "IsAtt=:IsAtt, Isovertime=:Isovertime, Isrest=:Isrest, MgFlag=:MgFlag, "
                           "Groupid=:Groupid where Userid=:Userid"),
            values, &changed);
    }
    // No row changed means the update found no row of this Userid, so the save is refused as Gone
    // and nothing is committed.
    if (st.ok() && changed == 0) {
        *refusal = SaveRefusal::Gone;
        return st;
    }
    return st.ok() ? tx.commit() : st;
}

// *deleted is set to false first and stays false on any failure. Only after the commit does it
// show whether a Userinfo row was removed.
DbStatus deleteEmployee(Database& db, const QString& userid, const QString& templateFolder, bool* deleted)
{
    if (deleted)
        *deleted = false;
    Transaction tx(db);
    const Params who {{QStringLiteral("Userid"), userid}};
    // The dependent tables are emptied before Userinfo, all in the same transaction. A failure in
    // any of them returns before anything is committed.
    for (const char* table : {"Checkinout", "CheckLog", "Usershift", "UserTempshift", "UserLeave"}) {
        const DbStatus st =
            db.exec(QStringLiteral("delete from %1 where Userid=:Userid").arg(QLatin1String(table)), who);
        if (!st.ok())
            return st;
    }
    int gone = 0;
    DbStatus st = db.exec(QStringLiteral("delete from Userinfo where Userid=:Userid"), who, &gone);
    if (st.ok())
        st = tx.commit();
    // A failed delete or commit returns here, before the template files are touched, so the files
    // stay with the rows.
    if (!st.ok())
        return st;
    if (deleted)
        *deleted = gone > 0;
    // Template files go once the rows are gone; one that cannot be removed is left behind.
    fingerprint::removeTemplateFiles(templateFolder, userid);
    return st;
}

// The values come in Fieldid order. On a failed read they are the ones read before the failure,
// and the status, when asked for, carries the error.
QStringList defineFieldValues(Database& db, const QString& fieldname, DbStatus* status)
{
    QStringList values;
    Query q = db.query(
        QStringLiteral("select FieldValue from DefineField where Fieldname=:Fieldname order by Fieldid"),
        {{QStringLiteral("Fieldname"), fieldname}});
    while (q.next())
        values << q.value(0).toString();
    if (status)
        *status = q.ok() ? DbStatus::success() : DbStatus::failure(q.error());
    return values;
}

} // namespace kelvork::personnel
