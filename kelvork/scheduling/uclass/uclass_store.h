#pragma once
// The statements of the scheduling screen: the employee list with each employee's current cycle
// (for the whole list in one statement), the cycle assignments of Usershift and the temporary
// plans of UserTempshift. Every write of several rows runs in one transaction: all or nothing.
// Dates travel as "yyyy-MM-dd" text, the stored form, which orders by date when compared as text.

#include "database.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

namespace kelvork::uclass {

// A Userinfo row as the list shows it, with the cycle that applies today.
struct UclassEmployee {
    QString Userid;
    QString Name;
    int Deptid = 0;
    bool Isrest = false;
    QString Deptname;
    // Of the assignments covering today, the one that began last: its cycle's name and first date
    // (empty when none covers today), and how many cover today (more than one: they overlap).
    QString UserClass;
    QString ClassBegin;
    int coveringToday = 0;
};

// The employees of departments `deptids` in Userid order; `today` as "yyyy-MM-dd".
DbStatus readUclassEmployees(Database& db, const QList<int>& deptids, const QString& today,
                             std::vector<UclassEmployee>& rows);
// The employees of departments `permitted` whose number is `text` or whose name, telephone or post
// contains it (as typed); every employee of `permitted` for an empty text.
DbStatus searchUclassEmployees(Database& db, const QString& text, const QList<int>& permitted,
                               const QString& today, std::vector<UclassEmployee>& rows);

// One Usershift row with its cycle's name.
struct Assignment {
    int Schid = 0;
    QString BeginDate;
    QString EndDate;
    QString Schname; // read only

    bool operator==(const Assignment& o) const
    {
        return Schid == o.Schid && BeginDate == o.BeginDate && EndDate == o.EndDate;
    }
};

// The assignments of `userid` in stored order.
DbStatus readAssignments(Database& db, const QString& userid, std::vector<Assignment>& rows);
// Appends one assignment for `userid` as given (overlaps with his others are allowed).
DbStatus addAssignment(Database& db, const QString& userid, const Assignment& row);
// Deletes one stored row equal to `row` (of identical rows only one goes).
DbStatus deleteAssignment(Database& db, const QString& userid, const Assignment& row);
// Replaces every assignment of each of `userids` with `rows`, in one transaction. `progress` is
// called before each employee with his position (from 0).
DbStatus copyAssignments(Database& db, const std::vector<Assignment>& rows, const QStringList& userids,
                         const std::function<void(int)>& progress = {});

// One date of a temporary plan: up to four periods (Timeid, 0 for an empty place).
using PlanDay = std::array<int, 4>;
// Stores the plan of `days` (the first on `from`, one per date) for each of `userids`: their
// temporary shifts of those dates are replaced; a date without a period gets one row with Timeid
// -1, so the cycle gives nothing on it. One transaction.
DbStatus saveTempPlan(Database& db, const QStringList& userids, const QDate& from, const std::vector<PlanDay>& days);
// Deletes the temporary shifts of `userids` from `from` to `to` (both included), one transaction.
DbStatus deleteTempPlans(Database& db, const QStringList& userids, const QDate& from, const QDate& to);

} // namespace kelvork::uclass
