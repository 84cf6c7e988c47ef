#pragma once
// How a field's values and its summaries become text.

#include "report_definition.h"

#include <QString>
#include <QVariant>

namespace kelvork::report {

// `value` as the field prints it: the field's own format when it has one; otherwise numbers with
// the field's decimals (or their shortest form), dates as yyyy-MM-dd, times as HH:mm:ss, texts as
// they are; then the suffix after a non-empty text. An empty value prints nothing.
QString fieldText(const Field& field, const QVariant& value);

// `value` read as a number for sums: numbers and numeric texts; anything else is 0.
double numericValue(const QVariant& value);

// The field's summary over `rows` rows whose values add up to `sum` (empty for Summary::None).
QString summaryText(const Field& field, double sum, int rows);

} // namespace kelvork::report
