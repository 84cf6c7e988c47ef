/*
 * Gives a database without a root department (SupDeptid 0) one. Its name comes from the caller,
 * else from BasePara's Company, else from a fixed name.
 */
#include "department_rows.h"

namespace kelvork {

DbStatus ensureRootDepartment(Database& db, const QString& company, bool* added)
{
    if (added)
        *added = false;
    DbStatus st;
    const QVariant root = db.scalar(QStringLiteral("select Deptid from Dept where SupDeptid = 0"), {}, &st);
    // A failed lookup returns its failure, and an existing root returns success with nothing
    // added.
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
