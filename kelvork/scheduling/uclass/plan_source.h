#pragma once
// The planned periods the scheduling screen shows, asked of the calculation core: the same
// resolution the calculation uses (cycles, holidays for employees who rest on them, temporary
// shifts replacing the cycle's periods), read for one employee and a span of dates.

#include "database.h"

#include <QDate>
#include <QString>

#include <array>
#include <vector>

namespace kelvork::uclass {

// The periods of one date, by Timeid, in start order, each once; at most four are kept.
using PlannedDay = std::array<int, 4>;

// One entry per date from `from` to `to` (empty when `to` is before `from`).
DbStatus plannedDays(Database& db, const QString& userid, const QDate& from, const QDate& to,
                     std::vector<PlannedDay>& days);

} // namespace kelvork::uclass
