/*
 * Builds the program's single data module: one Database connection plus a fixed set of shared
 * DatasetModel instances, each given its starting statement and computed columns that turn ids
 * into names. The computed columns call the look-up methods, which all go through cachedLookup, a
 * two-level cache keyed by look-up kind and then by the key's text. The cache is emptied whenever
 * any dataset resets, on close and in resetDeptAndUserQueries. open closes every dataset and the
 * old connection first, then opens the new one and upgrades its schema; it does not reopen the
 * datasets. DM creates the module once, on first call.
 */
#include "data_module.h"

#include "schema_upgrade.h"

#include <QDate>
#include <QSqlRecord>

namespace kelvork {

namespace {

// A column absent from the row gives an invalid QVariant, which the look-ups treat as null and
// answer with "".
QVariant field(const QSqlRecord& row, const char* name) { return row.value(QString::fromLatin1(name)); }

} // namespace

TDM::TDM(QObject* parent)
    : QObject(parent)
{
    // The datasets are built while no connection is open: makeDataset only sets their statements,
    // so they can be opened only after open() succeeds.
    QryOP = makeDataset("QryOP", "Select * from OPinfo");
    QryUser = makeDataset("QryUser", "select * from Userinfo");
    // The lambdas capture this; each computed value may run a query through the look-up cache
    // while rows are read.
    QryUser->addComputedColumn(
        "DeptName", [this](const QSqlRecord& r) { return QVariant(deptName(field(r, "Deptid"))); });
    QryUser->addComputedColumn("Userid_int",
                               [](const QSqlRecord& r) { return useridInt(field(r, "Userid").toString()); });
    QryDept = makeDataset("QryDept", "Select * from Dept");
    Qryrecord = makeDataset("Qryrecord", "select * from Checkinout");
    Qryrecord->addComputedColumn(
        "Username", [this](const QSqlRecord& r) { return QVariant(userName(field(r, "Userid"))); });
    Qryrecord->addComputedColumn(
        "Deptname", [this](const QSqlRecord& r) { return QVariant(userDeptName(field(r, "Userid"))); });
    Qryrecord->addComputedColumn("Typename", [](const QSqlRecord& r) {
        return QVariant(recordTypename(field(r, "Checktype").toString()));
    });
    Tabholiday = makeDataset("Tabholiday", "select * from Holiday");
    TabClass = makeDataset("TabClass", "select * from Schedule");
    TabClass->addComputedColumn("Unitsname",
                                [](const QSqlRecord& r) { return QVariant(unitsName(field(r, "Units"))); });
    TabTime = makeDataset("TabTime", "select * from TimeTable");
    Tableave = makeDataset("Tableave", "select * from LeaveClass");

    // Gives TabFree and QryFree the same three computed columns, so both lists show the same names
    // for the same rows.
    auto leaveColumns = [this](DatasetModel* m) {
        m->addComputedColumn(
            "Deptname", [this](const QSqlRecord& r) { return QVariant(userDeptName(field(r, "Userid"))); });
        m->addComputedColumn("Username",
                             [this](const QSqlRecord& r) { return QVariant(userName(field(r, "Userid"))); });
        m->addComputedColumn("LeaveType", [this](const QSqlRecord& r) {
            return QVariant(leaveType(field(r, "LeaveClassid")));
        });
    };
    TabFree = makeDataset("TabFree", "select * from UserLeave");
    leaveColumns(TabFree);
    QryFree = makeDataset("QryFree", "Select * from UserLeave where lsh=0 order by Userid");
    leaveColumns(QryFree);

    QryClasstime =
        makeDataset("QryClasstime", "Select * from Schtime where Schid=:Schid order by Beginday,Timeid");
    // Sets the same statement again with :Schid bound to 0, so the placeholder has a value before
    // a screen supplies a schedule id.
    QryClasstime->setStatement(QryClasstime->statement(), {{"Schid", 0}});
    QryClasstime->addComputedColumn(
        "Timename", [this](const QSqlRecord& r) { return QVariant(timeName(field(r, "Timeid"))); });

    QryUserClass = makeDataset("QryUserClass", "Select * from Userinfo where Userid='0' order by Userid");
    QryUserClass->addComputedColumn(
        "Deptname", [this](const QSqlRecord& r) { return QVariant(deptName(field(r, "Deptid"))); });
    // Today's date is taken each time the column is computed, and userClass itself is not cached
    // (only the schedule name is), so every row runs a Usershift query unless suppressed.
    QryUserClass->addComputedColumn("UserClass", [this](const QSqlRecord& r) {
        return QVariant(userClass(field(r, "Userid").toString(),
                                  QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))));
    });

    QryBClass = makeDataset("QryBClass", "Select * from Usershift");
    QryBClass->addComputedColumn(
        "Classname", [this](const QSqlRecord& r) { return QVariant(scheduleName(field(r, "Schid"))); });

    QryRlog = makeDataset("QryRlog", "select * from CheckLog where Logid=0");
    QryRlog->addComputedColumn(
        "Username", [this](const QSqlRecord& r) { return QVariant(userName(field(r, "Userid"))); });
    QryRlog->addComputedColumn(
        "Deptname", [this](const QSqlRecord& r) { return QVariant(userDeptName(field(r, "Userid"))); });
    QryRlog->addComputedColumn(
        "Edittype", [](const QSqlRecord& r) { return QVariant(edittypeName(field(r, "OPFlag"))); });
    QryRlog->addComputedColumn("Typename", [](const QSqlRecord& r) {
        return QVariant(editLogTypename(field(r, "Checktype").toString()));
    });

    QryOlog = makeDataset("QryOlog", "Select * from OPLog where Logid=0");
    QryOlog->addComputedColumn(
        "OPname", [this](const QSqlRecord& r) { return QVariant(operatorName(field(r, "OPid"))); });

    TabProg = makeDataset("TabProg", "select * from OutProg");
}

// Datasets are closed before the connection, the same order close() uses.
TDM::~TDM()
{
    for (DatasetModel* m : datasets_)
        m->close();
    db_.close();
}

// The model gets this as parent, so Qt deletes it with the module; listing it in datasets_ is what
// lets close() and the destructor reach it.
DatasetModel* TDM::makeDataset(const QString& name, const QString& sql)
{
    auto* m = new DatasetModel(db_, name, this);
    m->setObjectName(name);
    m->setStatement(sql);
    // Rows read again may name other employees or departments: look them up afresh.
    connect(m, &QAbstractItemModel::modelReset, this, &TDM::forgetLookups);
    datasets_.append(m);
    return m;
}

QList<DatasetModel*> TDM::datasets() const { return datasets_; }

// Closing first clears the datasets, the look-up cache and the old connection even when the new
// open then fails, leaving the module unconnected.
DbStatus TDM::open(const QString& connectionString)
{
    close();
    DbStatus st = db_.open(connectionString);
    if (!st.ok())
        return st;
    // The upgrade's result is discarded; open reports only the connection status.
    upgradeSchema(db_);
    return st;
}

void TDM::close()
{
    for (DatasetModel* m : datasets_)
        m->close();
    forgetLookups();
    db_.close();
}

// QryDept's open result is ignored; QryUser only receives its statement and is not opened here.
void TDM::resetDeptAndUserQueries()
{
    QryDept->setStatement(QStringLiteral("select * from Dept"));
    (void)QryDept->open();
    QryUser->setStatement(QStringLiteral("select * from Userinfo"));
    // Answers cached from the old department rows are dropped so later look-ups read them again.
    forgetLookups();
}

void TDM::forgetLookups() { lookups_.clear(); }

// A null key or a closed connection gives "" and caches nothing. The key's text is the cache key,
// so 3 and "3" share one entry. Example: deptName(3) first runs the Dept query with :Key = 3 and
// stores the answer under lookups_["dept"]["3"]; a later deptName("3") returns it without a query.
// A key with no matching row, or a failed query, yields "" and that "" is cached too, so it is not
// asked again until the cache is cleared.
QString TDM::cachedLookup(const QString& cache, const QString& sql, const QVariant& key)
{
    if (key.isNull() || !db_.isOpen())
        return {};
    const QString k = key.toString();
    // operator[] creates an empty inner table the first time a cache name is used.
    auto& table = lookups_[cache];
    auto it = table.constFind(k);
    if (it != table.constEnd())
        return *it;
    // scalar returns the first column of the first row, or a null value when there is none, which
    // toString turns into "".
    const QString value = db_.scalar(sql, {{"Key", key}}).toString();
    table.insert(k, value);
    return value;
}

QString TDM::deptName(const QVariant& deptid)
{
    return cachedLookup("dept", "select Deptname from Dept where Deptid=:Key", deptid);
}

QString TDM::userName(const QVariant& userid)
{
    return cachedLookup("user", "select Name from Userinfo where Userid=:Key", userid);
}

QString TDM::userDeptName(const QVariant& userid)
{
    return cachedLookup("userdept",
                        "select Dept.Deptname from Userinfo inner join Dept on Userinfo.Deptid=Dept.Deptid "
                        "where Userinfo.Userid=:Key",
                        userid);
}

QString TDM::scheduleName(const QVariant& schid)
{
    return cachedLookup("schedule", "select Schname from Schedule where Schid=:Key", schid);
}

QString TDM::timeName(const QVariant& timeid)
{
    return cachedLookup("time", "select Timename from TimeTable where Timeid=:Key", timeid);
}

QString TDM::operatorName(const QVariant& opid)
{
    return cachedLookup("operator", "select Name from OPinfo where Opid=:Key", opid);
}

// Ids are compared after trimming, so " 0" also counts as 0 and never queries; a non-numeric id
// such as "abc" fails toInt and goes to the LeaveClass look-up as it stands.
QString TDM::leaveType(const QVariant& leaveClassid)
{
    if (leaveClassid.isNull())
        return {};
    bool ok = false;
    const int id = leaveClassid.toString().trimmed().toInt(&ok);
    if (ok && id == 0)
        return businessTripName();
    return cachedLookup("leaveclass", "Select Classname from LeaveClass where Classid=:Key", leaveClassid);
}

// Runs a fresh Usershift query on every call; `today` is compared with BeginDate and EndDate as
// given, and the descending order makes the first row the latest-starting assignment that covers
// that day.
QString TDM::userClass(const QString& userid, const QString& today)
{
    if (userClassSuppressed_ || userid.isEmpty() || !db_.isOpen())
        return {};
    Query shift =
        db_.query(QStringLiteral("Select * from Usershift where Userid=:Userid and BeginDate<=:BeginDate "
                                 "and EndDate>=:EndDate order by BeginDate desc"),
                  {{"Userid", userid}, {"BeginDate", today}, {"EndDate", today}});
    // No assignment covers the day: the user has no cycle name.
    if (!shift.next())
        return {};
    return scheduleName(shift.value(QStringLiteral("Schid")));
}

// The module is never deleted, so ~TDM does not run at program exit; the function-local static is
// initialised once, on the first call.
TDM& DM()
{
    static TDM* module = new TDM(); // lives to the end of the program, like the connection
    return *module;
}

} // namespace kelvork
