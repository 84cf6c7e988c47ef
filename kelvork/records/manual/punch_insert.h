#pragma once
// One punch added by hand, prepared once for many employees: a punch of the same employee at the
// same moment (the table's key) is not added and not an error; any other refusal is.

#include "database.h"

#include <QString>

namespace kelvork::group_punches {

class PunchInsert {
public:
    explicit PunchInsert(Database& db);

    const DbStatus& prepared() const { return insert_.prepared(); }
    // Adds the punch without a terminal number. `added` tells whether it was new; a failure
    // other than an existing punch is returned.
    DbStatus add(const QString& userid, const QString& checktime, const QString& checktype, bool& added);

private:
    Statement insert_;
};

} // namespace kelvork::group_punches
