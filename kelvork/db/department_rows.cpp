#include "department_rows.h"

namespace kelvork {

DbStatus readDepartments(Database& db, std::vector<engine::DepartmentRow>& departments)
{
    departments.clear();
    Query q = db.query(QStringLiteral("select Deptid, Deptname, SupDeptid from Dept order by Deptid"));
    while (q.next())
        departments.push_back({q.value(0).toInt(), q.value(1).toString().toStdString(), q.value(2).toInt()});
    return q.ok() ? DbStatus::success() : DbStatus::failure(QStringLiteral("Reading Dept: ") + q.error());
}

DbStatus ensureRootDepartment(Database& db, const QString& company, bool* added)
{
    if (added)
        *added = false;
    DbStatus st;
    const QVariant root = db.scalar(QStringLiteral("select Deptid from Dept where SupDeptid = 0"), {}, &st);
    if (!st.ok() || !root.isNull())
        return st;
    QString name = company;
    if (name.isEmpty())
        name = db.scalar(QStringLiteral("select Company from BasePara")).toString();
    if (name.isEmpty())
        name = QStringLiteral("总公司");
    st = db.exec(QStringLiteral("insert into Dept (Deptname, SupDeptid) values (:Deptname, 0)"),
                 {{QStringLiteral("Deptname"), name}});
    if (st.ok() && added)
        *added = true;
    return st;
}

} // namespace kelvork
