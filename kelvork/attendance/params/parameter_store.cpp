/*
 * Writes the attendance parameters and the employee field value lists to the database, and holds
 * the program's one shared parameter record. loadAtStart first adds the rows the program relies on
 * inside one transaction, then reads every table back through readAttendanceParameters. Those rows
 * are a BasePara row (with a root department for a database without one), renamed old names, and
 * one Statitems row per item name. The BasePara and Statitems writers update by key and insert
 * when the update changed no row, so a row removed meanwhile is recreated with the operator's
 * values. Every failure status is prefixed with the step that failed.
 */
#include "parameter_store.h"

#include "working_tables.h"

#include <cmath>

namespace kelvork::params {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// A success passes through unchanged; a failure gets the step name in front, for example "Storing
// Statitems: " followed by the database's message.
DbStatus failed(const QString& what, const DbStatus& st)
{
    return st.ok() ? st : DbStatus::failure(what + QStringLiteral(": ") + st.message());
}

// The rates are Numeric(18,1) columns: one decimal on every engine.
double oneDecimal(double value) { return std::round(value * 10.0) / 10.0; }

DbStatus ensureBaseParaAndRoot(Database& db, const QString& company)
{
    DbStatus st;
    const QVariant rows = db.scalar(QStringLiteral("select count(*) from BasePara"), {}, &st);
    // A failed count returns its error, and an existing row returns success without any insert.
    if (!st.ok() || rows.toLongLong() > 0)
        return st;
    // Only Company is given, so the other columns take the table's own defaults.
    st = db.exec(QStringLiteral("insert into BasePara (Company) values (:Company)"),
                 {{QStringLiteral("Company"), company}});
    if (!st.ok())
        return st;
    // Only for a database that had no parameters: the root department named after the company.
    const QVariant roots =
        db.scalar(QStringLiteral("select count(*) from Dept where SupDeptid = 0"), {}, &st);
    // A root department is added only when no department has SupDeptid 0.
    if (!st.ok() || roots.toLongLong() > 0)
        return st;
    return db.exec(QStringLiteral("insert into Dept (Deptname, SupDeptid) values (:Deptname, 0)"),
                   {{QStringLiteral("Deptname"), company}});
}

DbStatus addMissingStatItems(Database& db)
{
    // Each name is counted by exact Itemname, and a row is inserted only when the count is zero.
    // Rows that already exist are left as they are.
    for (const char* name : engine::kStatItemNames) {
        DbStatus st;
        const QVariant rows =
            db.scalar(QStringLiteral("select count(*) from Statitems where Itemname=:Itemname"),
                      {{QStringLiteral("Itemname"), QString::fromUtf8(name)}}, &st);
        if (st.ok() && rows.toLongLong() == 0)
            st = db.exec(QStringLiteral("insert into Statitems (Itemname) values (:Itemname)"),
                         {{QStringLiteral("Itemname"), QString::fromUtf8(name)}});
        if (!st.ok())
            return st;
    }
    return DbStatus::success();
}

} // namespace

// A function-local static, created on the first call; every caller gets the same record for the
// whole run.
engine::AttendanceParameters& programParameters()
{
    static engine::AttendanceParameters params;
    return params;
}

DbStatus addMissingParameterRows(Database& db, const QString& company)
{
    Transaction tx(db);
    if (!tx.ok())
        return failed(QStringLiteral("Adding the parameter rows"), tx.commit());
    // The renames run before the missing items are added, so a row still under its old item name
    // is renamed instead of getting a second row under the new name.
    DbStatus st = ensureBaseParaAndRoot(db, company);
    if (st.ok())
        st = renameOldNames(db);
    if (st.ok())
        st = addMissingStatItems(db);
    // The commit happens only when every step worked.
    if (st.ok())
        st = tx.commit();
    return failed(QStringLiteral("Adding the parameter rows"), st);
}

DbStatus loadAtStart(Database& db, const QString& company, engine::AttendanceParameters& params,
                     std::vector<engine::RunProblem>* problems)
{
    // The rows are added first, so the read below finds a BasePara row and every Statitems row.
    DbStatus st = addMissingParameterRows(db, company);
    if (!st.ok())
        return st;
    engine::AttendanceParameters loaded;
    std::vector<engine::RunProblem> noted;
    st = readAttendanceParameters(db, loaded, noted);
    if (!st.ok())
        return failed(QStringLiteral("Loading the attendance parameters"), st);
    // syshint is carried over from the caller's record, and everything else is replaced by what
    // was read.
    loaded.syshint = params.syshint;
    params = std::move(loaded);
    // The caller's problem list is replaced, not appended to.
    if (problems)
        *problems = std::move(noted);
    return st;
}

DbStatus renameOldNames(Database& db)
{
    // The old field names map to Field1 to Field4, the names fieldNameOfType gives for types 0 to
    // 3.
    static const char* const fields[][2] = {
        {"职务", "Field1"}, {"学历", "Field2"}, {"专业", "Field3"}, {"民族", "Field4"}};
    // Kept in the order of kStatItemNames, so index i renames the old name to the current name of
    // the same item.
    static const char* const oldItems[engine::StatItemCount] = {"正常", "迟到", "早退", "公出",    "请假",
                                                                "旷工", "外出", "加班", "自由加班"};
    for (const auto& f : fields) {
        DbStatus st = db.exec(QStringLiteral("update DefineField set FieldName=:New where FieldName=:Old"),
                              {{QStringLiteral("New"), QString::fromUtf8(f[1])},
                               {QStringLiteral("Old"), QString::fromUtf8(f[0])}});
        if (!st.ok())
            return st;
    }
    for (std::size_t i = 0; i < engine::StatItemCount; ++i) {
        DbStatus st = db.exec(QStringLiteral("update Statitems set Itemname=:New where Itemname=:Old"),
                              {{QStringLiteral("New"), QString::fromUtf8(engine::kStatItemNames[i])},
                               {QStringLiteral("Old"), QString::fromUtf8(oldItems[i])}});
        if (!st.ok())
            return st;
    }
    return DbStatus::success();
}

DbStatus writeBaseParaAndCompany(Database& db, const engine::TBasePar& p)
{
    Transaction tx(db);
    if (!tx.ok())
        return tx.commit();
    // The rates are rounded to one decimal. For example, 1.25 becomes 12.5 after multiplying by
    // ten, rounds to 13, and is stored as 1.3.
    const Params values {{QStringLiteral("Company"), q(p.Company)},
                         {QStringLiteral("Workdaylong"), p.Workdaylong},
                         {QStringLiteral("Twoday"), p.Twoday},
                         {QStringLiteral("Noclockin"), p.Noclockin},
                         {QStringLiteral("Noclockout"), p.Noclockout},
                         {QStringLiteral("Isovertime"), p.Isovertime},
                         {QStringLiteral("Latetime"), p.Latetime},
                         {QStringLiteral("Leavetime"), p.Leavetime},
                         {QStringLiteral("Overtime"), p.Overtime},
                         {QStringLiteral("WOvertime"), oneDecimal(p.WOvertime)},
                         {QStringLiteral("HOvertime"), oneDecimal(p.HOvertime)},
                         {QStringLiteral("FOvertime"), oneDecimal(p.FOvertime)},
                         {QStringLiteral("IsovertimeIn"), p.IsovertimeIn},
                         {QStringLiteral("OvertimeIn"), p.OvertimeIn},
                         {QStringLiteral("DeductIn"), p.DeductIn},
                         {QStringLiteral("DeductOut"), p.DeductOut}};
    int changed = 0;
    // There is no where clause, so every BasePara row gets these values; `changed` counts the rows
    // touched.
    DbStatus st = db.exec(
        QStringLiteral("update BasePara set Company=:Company, Workdaylong=:Workdaylong, Twoday=:Twoday, "
                       "Noclockin=:Noclockin, Noclockout=:Noclockout, Isovertime=:Isovertime, "
                       "Latetime=:Latetime, Leavetime=:Leavetime, Overtime=:Overtime, WOvertime=:WOvertime, "
                       "HOvertime=:HOvertime, FOvertime=:FOvertime, IsovertimeIn=:IsovertimeIn, "
                       "OvertimeIn=:OvertimeIn, DeductIn=:DeductIn, DeductOut=:DeductOut"),
        values, &changed);
    if (st.ok() && changed == 0) // the row went missing: keep what the operator set
        st = db.exec(
            QStringLiteral("insert into BasePara (Company, Workdaylong, Twoday, Noclockin, Noclockout, "
                           "Isovertime, Latetime, Leavetime, Overtime, WOvertime, HOvertime, FOvertime, "
                           "IsovertimeIn, OvertimeIn, DeductIn, DeductOut) values (:Company, :Workdaylong, "
                           ":Twoday, :Noclockin, :Noclockout, :Isovertime, :Latetime, :Leavetime, :Overtime, "
                           ":WOvertime, :HOvertime, :FOvertime, :IsovertimeIn, :OvertimeIn, :DeductIn, "
                           ":DeductOut)"),
            values);
    if (!st.ok())
        return failed(QStringLiteral("Storing BasePara"), st);

    // The first department carries the company's name.
    bool hasDept = false;
    int deptid = 0;
    QString deptname;
    {
        // The first department is the one with the lowest Deptid.
        Query first = db.query(QStringLiteral("select Deptid, Deptname from Dept order by Deptid"));
        if ((hasDept = first.next())) {
            deptid = first.integer(QStringLiteral("Deptid"));
            deptname = first.text(QStringLiteral("Deptname"));
        }
        // The query's error is checked after the read, so a failure during next() is caught as
        // well.
        if (!first.ok())
            return DbStatus::failure(QStringLiteral("Reading Dept: ") + first.error());
    }
    // The department is renamed only when its name differs from the company, which avoids a
    // needless write.
    if (hasDept && deptname != q(p.Company)) {
        st = db.exec(QStringLiteral("update Dept set Deptname=:Deptname where Deptid=:Deptid"),
                     {{QStringLiteral("Deptname"), q(p.Company)}, {QStringLiteral("Deptid"), deptid}});
        if (!st.ok())
            return failed(QStringLiteral("Renaming the first department"), st);
    }
    // BasePara and the department name are committed together, or neither is.
    return tx.commit();
}

DbStatus writeStatItem(Database& db, const engine::TStatItem& item)
{
    const Params values {
        {QStringLiteral("Itemname"), q(item.Itemname)}, {QStringLiteral("Units"), item.Units},
        {QStringLiteral("MinUnit"), item.MinUnit},      {QStringLiteral("SRControl"), item.SRControl},
        {QStringLiteral("Isaddup"), item.Isaddup},      {QStringLiteral("Istimes"), item.Istimes}};
    int changed = 0;
    DbStatus st =
        db.exec(QStringLiteral("update Statitems set Units=:Units, MinUnit=:MinUnit, SRControl=:SRControl, "
                               "Isaddup=:Isaddup, Istimes=:Istimes where Itemname=:Itemname"),
                values, &changed);
    // An update that matched no Itemname inserts the full row instead.
    if (st.ok() && changed == 0) // the row went missing: keep what the operator set
        st = db.exec(
            QStringLiteral("insert into Statitems (Itemname, Units, MinUnit, SRControl, Isaddup, Istimes) "
                           "values (:Itemname, :Units, :MinUnit, :SRControl, :Isaddup, :Istimes)"),
            values);
    return failed(QStringLiteral("Storing Statitems"), st);
}

DbStatus addLeaveClass(Database& db, engine::TLeaveClass& c)
{
    DbStatus st = db.exec(QStringLiteral("insert into LeaveClass (Classname, ViewColor, Showas) "
                                         "values (:Classname, :ViewColor, :Showas)"),
                          {{QStringLiteral("Classname"), q(c.Classname)},
                           {QStringLiteral("ViewColor"), c.ViewColor},
                           {QStringLiteral("Showas"), q(c.Showas)}});
    if (st.ok())
        c.Classid = int(db.lastInsertId());
    return failed(QStringLiteral("Adding the leave class"), st);
}

DbStatus updateLeaveClass(Database& db, const engine::TLeaveClass& c)
{
    return failed(QStringLiteral("Storing the leave class"),
                  db.exec(QStringLiteral("update LeaveClass set Classname=:Classname, ViewColor=:ViewColor, "
                                         "Showas=:Showas where Classid=:Classid"),
                          {{QStringLiteral("Classname"), q(c.Classname)},
                           {QStringLiteral("ViewColor"), c.ViewColor},
                           {QStringLiteral("Showas"), q(c.Showas)},
                           {QStringLiteral("Classid"), c.Classid}}));
}

DbStatus deleteLeaveClass(Database& db, int classid)
{
    return failed(QStringLiteral("Deleting the leave class"),
                  db.exec(QStringLiteral("delete from LeaveClass where Classid=:Classid"),
                          {{QStringLiteral("Classid"), classid}}));
}

LeaveNameProblem checkLeaveClassName(const std::vector<engine::TLeaveClass>& classes, int ownClassid,
                                     const QString& name)
{
    // Leading and trailing spaces are ignored. For example, "  a " is checked as "a", and a name
    // of only spaces counts as empty.
    const QString wanted = name.trimmed();
    if (wanted.isEmpty())
        return LeaveNameProblem::Empty;
    // A name equal to a statistic table field name, ignoring case, is refused.
    for (const std::string& field : engine::MemStatTable {}.FieldNames())
        if (wanted.compare(q(field), Qt::CaseInsensitive) == 0)
            return LeaveNameProblem::FixedField;
    // The class's own row is skipped. Renaming class 3 from "A" to "a" passes, but giving another
    // class the name "a" returns SameAsClass.
    for (const engine::TLeaveClass& c : classes)
        if (c.Classid != ownClassid && wanted.compare(q(c.Classname).trimmed(), Qt::CaseInsensitive) == 0)
            return LeaveNameProblem::SameAsClass;
    return LeaveNameProblem::None;
}

// Type 0 gives "Field1", and type 3 gives "Field4".
QString fieldNameOfType(int type) { return QStringLiteral("Field%1").arg(type + 1); }

DbStatus readFieldValues(Database& db, const QString& fieldName, QStringList& values)
{
    QStringList out;
    Query r =
        db.query(QStringLiteral("select * from DefineField where Fieldname=:Fieldname order by Fieldid"),
                 {{QStringLiteral("Fieldname"), fieldName}});
    // FieldValue is read by column name, so the order of columns in the select does not matter.
    while (r.next())
        out << r.text(QStringLiteral("FieldValue"));
    if (!r.ok())
        return DbStatus::failure(QStringLiteral("Reading DefineField: ") + r.error());
    // `values` is replaced only after a successful read.
    values = out;
    return DbStatus::success();
}

DbStatus addFieldValue(Database& db, const QString& fieldName, const QString& value)
{
    return failed(
        QStringLiteral("Adding the field value"),
        db.exec(
            QStringLiteral("insert into DefineField(FieldValue,Fieldname) values (:FieldValue,:Fieldname)"),
            {{QStringLiteral("FieldValue"), value}, {QStringLiteral("Fieldname"), fieldName}}));
}

DbStatus deleteFieldValue(Database& db, const QString& fieldName, const QString& value)
{
    // Every row with this value under the field is deleted, duplicates included.
    return failed(
        QStringLiteral("Deleting the field value"),
        db.exec(
            QStringLiteral("delete from DefineField where FieldValue=:FieldValue and Fieldname=:Fieldname"),
            {{QStringLiteral("FieldValue"), value}, {QStringLiteral("Fieldname"), fieldName}}));
}

} // namespace kelvork::params
