#pragma once
// The rows the program makes when it starts on a database that lacks them, made by the code that
// makes them at start: the attendance parameters' rows (params/parameter_store.h) and the
// built-in operator Admin (system/operators/operator_store.h). `kelvork-calc --init` and
// `kelvork-demo` make a new database with them.

#include <QString>

#include "database.h"
#include "parameter_reader.h"

namespace kelvork::loader {

// params::addMissingParameterRows (a BasePara row with Company = `company` and a root department,
// the renaming of old names, the missing statistic items), then operators::bootstrapAdmin (Admin
// when OPinfo is empty; the first operator named ADMIN in any letter case gets all rights and all
// departments again); each in one transaction. Nothing changes when every row is already there
// (apart from Admin's rights).
DbStatus EnsureStartupRows(Database& db, const QString& company = params::defaultCompanyName());

} // namespace kelvork::loader
