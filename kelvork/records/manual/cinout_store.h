#pragma once
// The group punch of FrmCinout: the same punch added for many employees, each added punch with its
// edit-log row, all in one transaction. An employee who already has a punch at that moment is
// skipped without a log row; any other failure rolls everything back, punches and log rows alike.

#include "database.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace kelvork::group_punches {

// The stored type code of entry `index` of the punch-type list: I, O, i, o, 0, 1 in that order;
// "I" for an index outside the list.
QString punchTypeCodeAt(int index);

struct GroupPunch {
    QString Checktime; // "yyyy-MM-dd HH:mm:ss"
    QString Checktype; // a stored type code
    QString Whys;      // the log rows' reason
    QString OPname;    // the logged-in operator
};

struct GroupPunchResult {
    DbStatus status; // a failure means nothing was written
    int added = 0;   // punches added (each with one log row)
    int skipped = 0; // employees who had a punch at that moment already
};

// Adds `punch` for each of `userids`. `progress`, when given, is called before each employee with
// his position (from 0).
GroupPunchResult addGroupPunches(Database& db, const QStringList& userids, const GroupPunch& punch,
                                 const std::function<void(int)>& progress = {});

} // namespace kelvork::group_punches
