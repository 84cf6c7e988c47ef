/*
 * Helpers that turn department choices into employee lists: withinPermitted limits and
 * de-duplicates the department numbers, readDeptEmployees reads their employees and sorts them by
 * useridOrderKey, and deptCondition builds the bound "in" clause.
 */
#include "employee_pick_store.h"

#include "bound_list.h"

#include <QStringList>

#include <algorithm>

namespace kelvork::group_punches {

QString deptCondition(const QString& column, const QList<int>& deptids, Params& params)
{
    return QStringLiteral(" and ") + inBoundList(column, deptids, params);
}

QList<int> withinPermitted(const QList<int>& deptids, const QList<int>& permitted)
{
    QList<int> kept;
    for (int id : deptids)
        if (permitted.contains(id) && !kept.contains(id))
            kept << id;
    return kept;
}

QString useridOrderKey(const QString& userid)
{
    bool numeric = false;
    const qulonglong n = userid.toULongLong(&numeric);
    // "9" gives "0" plus 9 padded to 20 digits and "A7" gives "1A7", so numeric numbers come
    // first; "7" and "007" get the same key and keep their input order under the stable sort.
    return numeric ? QStringLiteral("0%1").arg(n, 20, 10, QLatin1Char('0')) : QLatin1Char('1') + userid;
}

void sortByUserid(std::vector<PickEmployee>& rows)
{
    std::stable_sort(rows.begin(), rows.end(), [](const PickEmployee& a, const PickEmployee& b) {
        return useridOrderKey(a.Userid) < useridOrderKey(b.Userid);
    });
}

DbStatus readDeptEmployees(Database& db, const QList<int>& deptids, std::vector<PickEmployee>& rows)
{
    const DbStatus st = records::readEmployeeChoices(db, deptids, rows);
    sortByUserid(rows);
    return st;
}

} // namespace kelvork::group_punches
