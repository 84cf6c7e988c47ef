/*
 * Keeps the department table and operator rights consistent when departments are added, renamed or
 * deleted, and when employees move between departments. Each public function opens a Transaction
 * first and reaches tx.commit() only when every step worked. A refusal, such as a duplicate name
 * or a row that is already gone, is reported through the DeptRefusal out-parameter with an OK
 * status, and the function returns before commit. The screens tell a database failure from a
 * refusal by checking the status first and the refusal second.
 */
#include "dept_store.h"

#include <algorithm>

#include "bound_list.h"

namespace kelvork::personnel {

namespace {

// Builds the part that Deptpower holds for one department. For example, deptid 12 gives "A12Z".
QString deptPart(int deptid) { return QStringLiteral("A%1Z").arg(deptid); }

// True when a department other than `exceptDeptid` is named `name`.
bool nameTaken(Database& db, const QString& name, int exceptDeptid, DbStatus& st)
{
    // The name count skips the row whose Deptid is exceptDeptid, so renaming a department to its
    // own current name is not a clash.
    const QVariant n =
        db.scalar(QStringLiteral("select count(*) from Dept where Deptname=:Deptname and Deptid<>:Deptid"),
                  {{QStringLiteral("Deptname"), name}, {QStringLiteral("Deptid"), exceptDeptid}}, &st);
    // A failed query returns false, so the caller must still check st.ok() before it goes on.
    return st.ok() && n.toInt() > 0;
}

} // namespace

// The name is checked before the update and inside the same transaction. Zero changed rows means
// the Deptid no longer exists, and that is reported as Gone and not as a failure.
DbStatus renameDepartment(Database& db, int deptid, const QString& name, DeptRefusal* refusal)
{
    *refusal = DeptRefusal::None;
    Transaction tx(db);
    DbStatus st;
    // SameName returns st, which is OK here, before commit, so nothing is written.
    if (nameTaken(db, name, deptid, st)) {
        *refusal = DeptRefusal::SameName;
        return st;
    }
    int changed = 0;
    if (st.ok())
        st = db.exec(QStringLiteral("update Dept set Deptname=:Deptname where Deptid=:Deptid"),
                     {{QStringLiteral("Deptname"), name}, {QStringLiteral("Deptid"), deptid}}, &changed);
    // Reached only after a successful update. The refusal path leaves the transaction uncommitted.
    if (st.ok() && changed == 0) {
        *refusal = DeptRefusal::Gone;
        return st;
    }
    return st.ok() ? tx.commit() : st;
}

// Inserts the row, reads its new Deptid, and grants it to operator opid in one transaction.
// newDeptid is set only after the commit succeeds, so it stays 0 on any failure or refusal.
DbStatus addDepartment(Database& db, int supDeptid, const QString& name, int opid, int* newDeptid,
                       DeptRefusal* refusal)
{
    *refusal = DeptRefusal::None;
    *newDeptid = 0;
    Transaction tx(db);
    DbStatus st;
    // A 0 exception is passed because a new department has no Deptid yet.
    if (nameTaken(db, name, 0, st)) {
        *refusal = DeptRefusal::SameName;
        return st;
    }
    if (st.ok())
        st = db.exec(QStringLiteral("insert into Dept (Deptname, SupDeptid) values (:Deptname, :SupDeptid)"),
                     {{QStringLiteral("Deptname"), name}, {QStringLiteral("SupDeptid"), supDeptid}});
    if (!st.ok())
        return st;
    // The Deptid the database gave the inserted row, which is needed for the rights part.
    const int id = static_cast<int>(db.lastInsertId());
    const QVariant power = db.scalar(QStringLiteral("select Deptpower from OPinfo where Opid=:Opid"),
                                     {{QStringLiteral("Opid"), opid}}, &st);
    // A NULL Deptpower reads as an empty string, so the part alone is stored, for example "A5Z".
    // When the part is already there, the update is skipped and no duplicate is added.
    if (st.ok() && !power.toString().contains(deptPart(id)))
        st = db.exec(
            QStringLiteral("update OPinfo set Deptpower=:Deptpower where Opid=:Opid"),
            {{QStringLiteral("Deptpower"), power.toString() + deptPart(id)}, {QStringLiteral("Opid"), opid}});
    if (st.ok())
        st = tx.commit();
    if (st.ok())
        *newDeptid = id;
    return st;
}

// Refuses when any row names deptid as its SupDeptid. This counts the whole table, not only what
// the operator's tree shows. After deleting, the department's employees are moved to Deptid 1.
DbStatus deleteDepartment(Database& db, int deptid, DeptRefusal* refusal)
{
    *refusal = DeptRefusal::None;
    Transaction tx(db);
    DbStatus st;
    const QVariant below = db.scalar(QStringLiteral("select count(*) from Dept where SupDeptid=:Deptid"),
                                     {{QStringLiteral("Deptid"), deptid}}, &st);
    if (!st.ok())
        return st;
    if (below.toInt() > 0) {
        *refusal = DeptRefusal::HasChildren;
        return st;
    }
    int deleted = 0;
    // Deleting by Deptid means a rename made elsewhere in the meantime still hits the same row.
    st = db.exec(QStringLiteral("delete from Dept where Deptid=:Deptid"),
                 {{QStringLiteral("Deptid"), deptid}}, &deleted);
    if (st.ok() && deleted == 0) {
        *refusal = DeptRefusal::Gone;
        return st;
    }
    // The employees are reassigned only after the delete actually removed a row, and in the same
    // transaction, so both steps commit together or not at all.
    if (st.ok())
        st = db.exec(QStringLiteral("update Userinfo set Deptid=1 where Deptid=:Deptid"),
                     {{QStringLiteral("Deptid"), deptid}});
    return st.ok() ? tx.commit() : st;
}

// The whole loop runs inside one transaction. The first failing batch returns before commit, so no
// employee moves.
DbStatus moveEmployees(Database& db, const QStringList& userids, int deptid)
{
    // Batches of numbers in one statement each: a statement per employee would dominate a transfer
    // of thousands.
    constexpr qsizetype kBatch = 400;
    Transaction tx(db);
    // For example, 1000 ids give slices starting at 0, 400 and 800, of 400, 400 and 200 ids. An
    // empty list runs no statement and simply commits.
    for (qsizetype first = 0; first < userids.size(); first += kBatch) {
        // params is rebuilt for each batch with Deptid. inBoundList gets it along with the slice,
        // and the condition it returns is appended after "where".
        Params params {{QStringLiteral("Deptid"), deptid}};
        const QString chosen = inBoundList(QStringLiteral("Userid"), userids.mid(first, kBatch), params);
        const DbStatus st = db.exec(QStringLiteral("update Userinfo set Deptid=:Deptid where ") + chosen, params);
        if (!st.ok())
            return st;
    }
    return tx.commit();
}

} // namespace kelvork::personnel
