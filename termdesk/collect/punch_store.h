#pragma once
// Appends the punches of one download to Checkinout in one transaction.
//
// A punch whose employee already has one at that moment is a duplicate: the table's key refuses
// it and it is counted, never stored twice. A punch of a person missing from Userinfo is stored
// all the same and reported: the terminal is cleared after the download, so skipping it would
// lose it, while storing it lets the punch appear once the clerk adds the employee.

#include "database.h"
#include "punch.h"

#include <QStringList>

#include <vector>

namespace termdesk {

struct StoreResult {
    int stored = 0;
    int duplicates = 0;
    QStringList unknownPersons; // distinct person numbers not in Userinfo, in numeric order
    // Failure: the transaction was rolled back and nothing of this call is stored.
    kelvork::DbStatus status;
};

// `db` must be open and have no transaction of its own running.
StoreResult storePunches(kelvork::Database& db, const std::vector<Punch>& punches);

} // namespace termdesk
