#pragma once
// The statements of the leave screen: the leave classes, the employees a department shows, the
// leaves overlapping a span (within the departments the operator may see), and saving and
// deleting one leave. Times travel as "yyyy-MM-dd HH:mm:ss" text, the stored form.

#include "database.h"

#include <QList>
#include <QString>

#include <vector>

namespace kelvork::leaves {

// Business trips are stored with this leave class number; every other number is a LeaveClass row.
inline constexpr int kBusinessTrip = 0;
inline constexpr int kWhysWidth = 250;

struct LeaveClassRow {
    int Classid = 0;
    QString Classname;
    int ViewColor = 0xFFFFFF; // a Windows colour value: blue, green, red from the high byte down
};

struct LeaveEmployee {
    QString Userid;
    QString Name;
};

// One UserLeave row with what the list shows beside it.
struct LeaveRow {
    int Lsh = 0;
    QString Userid;
    QString BeginTime; // "yyyy-MM-dd HH:mm:ss"
    QString EndTime;
    int LeaveClassid = kBusinessTrip;
    QString Whys;
    QString Username;  // from Userinfo; empty for an employee that is gone
    QString Deptname;  // from Dept
    QString Classname; // from LeaveClass; empty for a business trip or an unknown class
    int ViewColor = 0xFFFFFF;
};

// Every leave class in Classid order.
DbStatus readLeaveClasses(Database& db, std::vector<LeaveClassRow>& rows);

// The employees of departments `deptids`, in Userid order.
DbStatus readDeptEmployees(Database& db, const QList<int>& deptids, std::vector<LeaveEmployee>& rows);

// What a search asks for: the leaves overlapping [from, to] (touching ends included) of employee
// `userid`, or, when it is empty, of every employee of departments `deptids`.
struct LeaveSearch {
    QString from;
    QString to;
    QString userid;
    QList<int> deptids;
};
// The leaves found, ordered by employee and start.
DbStatus searchLeaves(Database& db, const LeaveSearch& search, std::vector<LeaveRow>& rows);

// Why a save was refused when the database itself did not fail.
enum class LeaveRefusal {
    None,
    EndNotAfterStart, // the leave would cover no time
    Repeated,         // the employee has a leave with the same start and end (the table's key)
    Gone,             // the edited leave was deleted meanwhile
};
// Adds `row` (row.Lsh == 0, set to the new number) or changes the leave row.Lsh: employee, times,
// class and reason.
DbStatus saveLeave(Database& db, LeaveRow& row, LeaveRefusal* refusal);
// Deletes the leave; one already gone is no error.
DbStatus deleteLeave(Database& db, int lsh);

// The company name the printouts are headed with (empty when BasePara has none).
QString companyName(Database& db);

} // namespace kelvork::leaves
