#pragma once
// The names of the main menu's items (their objectName and their key in the language files), by
// what they open. Features register their screens under these names, the rights table enables
// them, and the main window builds its menu from them.

namespace kelvork::menu {

// System
inline constexpr char kSystemMenu[] = "S1";
inline constexpr char kParameters[] = "C1";    // attendance parameters
inline constexpr char kOperators[] = "G1";     // operator screen
inline constexpr char kPassword[] = "B1";      // password change
inline constexpr char kRecordEditLog[] = "L2"; // record edit log
inline constexpr char kOperationLog[] = "N11"; // operation-log viewer
inline constexpr char kConnection[] = "L1";    // database connection
inline constexpr char kExit[] = "X1";
// Personnel
inline constexpr char kPersonnelMenu[] = "R3";
inline constexpr char kDepartments[] = "M1";
inline constexpr char kEmployees[] = "G2";
// Attendance
inline constexpr char kAttendanceMenu[] = "C2";
inline constexpr char kHolidays[] = "R1";
inline constexpr char kShifts[] = "B2";     // time periods and shift cycles
inline constexpr char kScheduling[] = "P1"; // employee scheduling
inline constexpr char kRecords[] = "R2";    // record browser
inline constexpr char kReports[] = "K1";    // calculation and reports
// Exceptions
inline constexpr char kExceptionsMenu[] = "N3";
inline constexpr char kLeaves[] = "Q1"; // leaves and business trips
inline constexpr char kForgottenPunches[] = "W1";
inline constexpr char kGroupPunches[] = "T1";
inline constexpr char kGroupLateEarly[] = "J1";
// Data maintenance
inline constexpr char kMaintenanceMenu[] = "W2";
inline constexpr char kEmployeeImport[] = "M2";
inline constexpr char kRecordImport[] = "I1";
inline constexpr char kClearData[] = "C3";
inline constexpr char kCompact[] = "Y1";
inline constexpr char kBackup[] = "B3";
inline constexpr char kInitialise[] = "X2";
// External programs
inline constexpr char kExternalMenu[] = "O1";
inline constexpr char kExternalPrograms[] = "S2";
inline constexpr char kTerminalProgram[] = "L4";
// Help
inline constexpr char kHelpMenu[] = "N5";
inline constexpr char kAbout[] = "A1";

} // namespace kelvork::menu
