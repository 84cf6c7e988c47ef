#pragma once
// The employees an import file describes, one record per text line or worksheet row, before they
// are stored: what the file says, not yet checked.

#include "import_file.h"
#include "import_rows.h"

#include <QString>

#include <array>
#include <vector>

namespace kelvork::personnel {

// The worksheet columns D to N, in column order, with the Userinfo column each fills.
enum DetailColumn {
    kDuty,
    kEmployDate,
    kTelephone,
    kAddress,
    kSex,
    kNation,
    kNativePlace,
    kCardnum,
    kMobile,
    kIDCard,
    kEducated,
    kDetailCount
};
inline constexpr std::array<const char*, kDetailCount> kDetailFields = {
    "Duty",        "EmployDate", "Telephone", "Address", "Sex",     "Nation",
    "NativePlace", "Cardnum",    "Mobile",    "IDCard",  "Educated"};

struct ImportRecord {
    int line = 0;  // the line or row of the file
    QString shown; // what the report shows for it: the text line, or number TAB name
    QString userid;
    QString name;
    // Text lines change the name only when they give one; worksheet rows always set it.
    bool setsName = false;
    QString deptName;
    // Worksheet rows also set the columns D to N (each, even when empty).
    bool setsDetails = false;
    std::array<QString, kDetailCount> details;
};

// One record per row of `rows`, read from a file of type `type`.
std::vector<ImportRecord> importRecords(const ReadResult& rows, ImportFileType type);

} // namespace kelvork::personnel
