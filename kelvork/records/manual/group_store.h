#pragma once
// The group late arrival / early leave correction of FrmGroup and the lists it chooses from.
//
// For each chosen employee, every punch of the span is set aside in the edit log (a row of kind
// "deleted"; the punch itself stays in Checkinout) and one corrected punch is added with its log
// row of kind "added". All employees' punches and log rows commit in one transaction: a failure
// leaves neither. An employee who already has a punch at the corrected moment is passed over:
// no new punch and no log row at all.

#include "database.h"
#include "employee_pick_store.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace kelvork::group_punches {

struct CycleChoice {
    int Schid = 0;
    QString Schname;
};

// Every shift cycle in Schid order. On failure `rows` is empty.
DbStatus readCycles(Database& db, std::vector<CycleChoice>& rows);

// The employees of departments `permitted` whose assignment of cycle `schid` covers `date`
// ("yyyy-MM-dd"), in the order of their numbers. On failure `rows` is empty.
DbStatus readCycleEmployees(Database& db, int schid, const QString& date, const QList<int>& permitted,
                            std::vector<PickEmployee>& rows);

enum class GroupHandling {
    LateArrival, // the corrected punch is a check-in ("I")
    EarlyLeave,  // the corrected punch is a check-out ("O")
};

struct GroupCorrection {
    GroupHandling handling = GroupHandling::LateArrival;
    QString spanFrom;      // "yyyy-MM-dd HH:mm:ss", included
    QString spanTo;        // "yyyy-MM-dd HH:mm:ss", included
    QString correctedTime; // "yyyy-MM-dd HH:mm:ss"
    QString Whys;          // the log rows' reason
    QString OPname;        // the logged-in operator
};

struct GroupCorrectionResult {
    DbStatus status;  // a failure means nothing was written
    int setAside = 0; // punches of the span logged as set aside
    int added = 0;    // corrected punches added
    int skipped = 0;  // employees who had a punch at the corrected moment already
};

// Applies `correction` to each of `userids`. `progress`, when given, is called before each employee
// with his position (from 0).
GroupCorrectionResult applyGroupCorrection(Database& db, const QStringList& userids,
                                           const GroupCorrection& correction,
                                           const std::function<void(int)>& progress = {});

} // namespace kelvork::group_punches
