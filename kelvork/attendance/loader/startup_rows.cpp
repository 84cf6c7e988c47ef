#include "startup_rows.h"

#include "operator_store.h"
#include "parameter_store.h"

namespace kelvork::loader {

DbStatus EnsureStartupRows(Database& db, const QString& company)
{
    DbStatus st = params::addMissingParameterRows(db, company);
    if (st.ok())
        st = operators::bootstrapAdmin(db); // after the root department: Admin gets it too
    if (!st.ok())
        return DbStatus::failure(QStringLiteral("Adding the start-up rows: %1").arg(st.message()));
    return st;
}

} // namespace kelvork::loader
