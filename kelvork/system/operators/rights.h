#pragma once
// The two rights strings of an operator and the logged-in operator's record.
//
// Rights string (OPinfo.Authority): one 'Y' (granted) or 'N' (refused) per function, position 1
// first; positions 1 to 16 are used, 17 to 32 exist so that 32 'Y' fill the field.
// Department-rights string (OPinfo.Deptpower): "A" + Deptid + "Z" for every permitted department,
// e.g. A1ZA3ZA12Z; the letters keep department 1 apart from department 11.
// Plain values only: the screens' side of the rights (menu, messages) is menu_rights.h.

#include <QList>
#include <QString>
#include <QStringList>

namespace kelvork::operators {

// The positions of the rights string, each the function it grants.
namespace right {
inline constexpr int kOperators = 1;  // operator screen and operation log
inline constexpr int kParameters = 2; // attendance parameters
inline constexpr int kDepartments = 3;
inline constexpr int kEmployees = 4;
inline constexpr int kShifts = 5; // time periods and shift cycles
inline constexpr int kScheduling = 6;
inline constexpr int kRecords = 7; // record browser and record edit log
inline constexpr int kReports = 8; // calculation and reports
inline constexpr int kHolidays = 9;
inline constexpr int kLeaves = 10;           // leaves and business trips
inline constexpr int kForgottenPunches = 11; // forgotten and group punches
inline constexpr int kGroupLateEarly = 12;
inline constexpr int kEmployeeImport = 13;
inline constexpr int kRecordImport = 14;
inline constexpr int kClearData = 15;
inline constexpr int kInitialise = 16;
inline constexpr int kUsedPositions = 16; // positions with a function
inline constexpr int kLength = 32;        // the length of a stored rights string
} // namespace right

inline const QString kAllRights = QString(right::kLength, QLatin1Char('Y'));

// "A" + id + "Z" for each department number, in the order given.
QString deptRightsOf(const QList<int>& deptids);
// True when the department-rights string permits department `deptid`.
bool deptPermitted(const QString& deptRights, int deptid);
// The comma-separated department numbers of a department-rights string, for "Deptid in(...)":
// A1ZA3ZA12Z gives "1,3,12"; an empty or blank string gives "-1", so a filter selects nothing.
// Entries that are not numbers are left out (the list is pasted into statements).
QString permittedDeptList(const QString& deptRights);

// True unless position `position` (from 1) of `rights` holds 'N'; a position beyond the string
// counts as granted.
bool rightGranted(const QString& rights, int position);

// The logged-in operator, kept for the whole run (empty before login).
struct TCZY {
    int Opid = 0;
    QString name;
    QString password;   // plain form
    QString rights;     // up to 32 'Y'/'N'
    QString deptRights; // "A" + Deptid + "Z" repeated
    QString deptList;   // permittedDeptList(deptRights)

    bool loggedIn = false; // set by a successful login
    // Sets the department rights and derives the permitted list from them.
    void setDeptRights(const QString& value);
};

// The record of this run.
TCZY& CZY();

// True when the logged-in operator has position `position` (also when nobody has logged in: the
// program then runs without a login). menu_rights.h has the test that tells the operator.
bool hasRight(int position);

} // namespace kelvork::operators
