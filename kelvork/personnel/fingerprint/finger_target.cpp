/*
 * Decides which employee number the fingerprint tab may enroll or compare against, from the state
 * of the entry. An empty number means there is none. The number comes back trimmed.
 */
#include "finger_target.h"

#include "database.h"
#include "texts.h"

namespace kelvork::fingerprint {

// Enrolling needs a number plus a chosen row, adding or editing. While adding, an existing number
// is refused with FrmUser's InsertError4 text. A failed lookup returns the database message.
FingerTarget enrollmentTarget(Database& db, const EntryState& entry)
{
    const QString number = entry.number.trimmed();
    if (number.isEmpty() || !(entry.rowChosen || entry.adding || entry.editing))
        return {};
    if (entry.adding) {
        DbStatus status;
        const QVariant taken = db.scalar(QStringLiteral("select count(*) from Userinfo where Userid=:Userid"),
                                         {{QStringLiteral("Userid"), number}}, &status);
        if (!status.ok())
            return {{}, status.message()};
        if (taken.toInt() > 0)
            return {{}, texts::lookup(QStringLiteral("FrmUser"), QStringLiteral("InsertError4"),
                                      QStringLiteral("该员工编号已经存在！"))};
    }
    return {number, {}};
}

// Comparing needs a chosen row; adding or editing alone is not enough.
FingerTarget comparisonTarget(const EntryState& entry)
{
    const QString number = entry.number.trimmed();
    if (number.isEmpty() || !entry.rowChosen)
        return {};
    return {number, {}};
}

} // namespace kelvork::fingerprint
