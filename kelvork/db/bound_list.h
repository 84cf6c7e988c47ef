#pragma once
// A list of numbers in a statement without putting them into its text: "column in (:D0,:D1,...)"
// with each value bound under its name.

#include <QList>
#include <QString>

#include "database.h"

namespace kelvork {

// `column` in `values`, the values bound into `params` as D0, D1, ...; "1=0" (nothing) for an
// empty list.
QString inBoundList(const QString& column, const QList<int>& values, Params& params);

} // namespace kelvork
