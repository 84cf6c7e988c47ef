/*
 * Reads the employees of a set of departments, ordered by Userid, and turns each into a "Userid
 * Name" entry and back. The query gets one named parameter per department id, and useridOfEntry
 * cuts at the first four-blank separator that employeeEntry inserts.
 */
#include "employee_choices.h"

#include <QStringList>

namespace kelvork::records {

namespace {
const QString kSeparator = QStringLiteral("    ");
}

DbStatus readEmployeeChoices(Database& db, const QList<int>& deptids, std::vector<EmployeeChoice>& rows)
{
    rows.clear();
    // An empty list returns before any query, since it would give an empty "in ()" list.
    if (deptids.isEmpty())
        return DbStatus::success();
    Params params;
    QStringList marks;
    for (qsizetype i = 0; i < deptids.size(); ++i) {
        // Parameters are named D0, D1 and so on; ids {2, 3} give "in (:D0,:D1)".
        const QString name = QStringLiteral("D%1").arg(i);
        marks << QLatin1Char(':') + name;
        params.set(name, deptids[i]);
    }
    Query q = db.query(QStringLiteral("select Userid, Name from Userinfo where Deptid in (") +
                           marks.join(QLatin1Char(',')) + QStringLiteral(") order by Userid"),
                       params);
    while (q.next())
        rows.push_back({q.text(QStringLiteral("Userid")), q.text(QStringLiteral("Name"))});
    if (!q.ok()) {
        // Rows read before an error are dropped, so a failure always leaves `rows` empty.
        rows.clear();
        return DbStatus::failure(QStringLiteral("Reading Userinfo: ") + q.error());
    }
    return DbStatus::success();
}

QString employeeEntry(const EmployeeChoice& employee) { return employee.Userid + kSeparator + employee.Name; }

QString useridOfEntry(const QString& entry)
{
    const qsizetype at = entry.indexOf(kSeparator);
    // Text without the separator, such as an "all" entry, comes back whole.
    return at < 0 ? entry : entry.left(at);
}

} // namespace kelvork::records
