#pragma once
// The registered external programs (table OutProg): read in table order, added, changed, deleted.

#include "database.h"

#include <QString>

#include <vector>

namespace kelvork::programs {

struct OutProgRow {
    int Progid = 0;
    QString ProgName;
    QString ProgPath;
};

// Every registered program by Progid (table order). On failure the list is empty and `status`
// says why.
std::vector<OutProgRow> readPrograms(Database& db, DbStatus* status = nullptr);
// Adds a row; its Progid is set from the database.
DbStatus addProgram(Database& db, OutProgRow& row);
// Changes the row with row.Progid; a row that another program removed meanwhile is an error.
DbStatus changeProgram(Database& db, const OutProgRow& row);
DbStatus deleteProgram(Database& db, int progid);

} // namespace kelvork::programs
