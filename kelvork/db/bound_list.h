#pragma once
// A list of values in a statement without putting them into its text: "column in (:D0,:D1,...)"
// with each value bound under its name.

#include <QList>
#include <QString>
#include <QStringList>

#include "database.h"

namespace kelvork {

// `column` in `values`, the values bound into `params` as D0, D1, ...; "1=0" (nothing) for an
// empty list.
QString inBoundList(const QString& column, const QList<int>& values, Params& params);

// The same for texts (employee numbers, say), bound as U0, U1, ...
QString inBoundList(const QString& column, const QStringList& values, Params& params);

} // namespace kelvork
