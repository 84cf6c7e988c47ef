#pragma once
// The statements of the employee screen: the list of a department (with everything below it) or
// of a search, always within the departments the operator may see; the save with its checks; the
// delete of everything the system holds about an employee; the value lists of the entry fields.

#include "database.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace kelvork::personnel {

// One Userinfo row as the screen shows and edits it. Dates are "yyyy-mm-dd", empty when unset.
struct EmployeeRow {
    QString Userid;
    QString Name;
    QString Cardnum;
    QString Sex;
    QString Nation;
    QString Brithday;
    QString Educated;
    QString Specialty;
    QString Duty;
    QString Telephone;
    QString Mobile;
    QString EmployDate;
    QString NativePlace;
    QString IDCard;
    QString Polity;
    QString Address;
    bool IsAtt = true;
    bool Isovertime = true;
    bool Isrest = true;
    int MgFlag = 1; // 1 ordinary user, 3 administrator
    int Groupid = 0;
    int Deptid = 0;
    QString DeptName; // from Dept
    // The employee number as a number, for the list's numeric order; false when it is none.
    bool numeric = false;
    qint64 useridInt = 0;
};

// The employees of departments `deptids`, in Userid order.
DbStatus readEmployees(Database& db, const QList<int>& deptids, std::vector<EmployeeRow>& rows);

// The employees of departments `permitted` whose number is `text` or whose name, telephone or post
// contains it (as typed: % and _ are plain characters); with an empty text every employee of
// `permitted`.
DbStatus searchEmployees(Database& db, const QString& text, const QList<int>& permitted,
                         std::vector<EmployeeRow>& rows);

// Why a save was refused when the database itself did not fail.
enum class SaveRefusal {
    None,
    EmptyNumber, // no employee number
    LeadingZero, // the number begins with 0
    CardTaken,   // another employee has the card number
    NumberTaken, // adding a number that exists
    Gone,        // the edited employee was removed meanwhile
};

// Checks and stores `row`: the number and the card number trimmed (written back into `row`), the
// other texts as typed. `adding` appends a row; otherwise the row of `row.Userid` is changed.
DbStatus saveEmployee(Database& db, EmployeeRow& row, bool adding, SaveRefusal* refusal);

// Deletes employee `userid` with his punches, edit log, cycle assignments, temporary shifts and
// leaves, in one transaction; then his template files in `templateFolder` (a file that cannot be
// removed is left). `deleted` is false when the row was gone already.
DbStatus deleteEmployee(Database& db, const QString& userid, const QString& templateFolder,
                        bool* deleted = nullptr);

// The values kept for an entry list ("Field1" post ... "Field5" political status), stored order.
QStringList defineFieldValues(Database& db, const QString& fieldname, DbStatus* status = nullptr);

} // namespace kelvork::personnel
