/*
 * Turns row values into report text and numbers. fieldText uses a field's own formatter when it
 * has one; otherwise it formats by the value's type, numbers going through numberText, and adds
 * the suffix to any non-empty text. numericValue gives the number that Sum and Average add up, and
 * summaryText formats the finished sums. Decimals and rounding come from the field; negative
 * decimals mean the shortest form.
 */
#include "report_values.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>

#include <algorithm>
#include <cmath>

namespace kelvork::report {

namespace {

QString numberText(double value, int decimals, Rounding rounding)
{
    static constexpr double kPowersOfTen[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    if (decimals >= 0) {
        // More than nine decimals are treated as nine, the largest entry in the table.
        decimals = std::min(decimals, 9);
        const double scale = kPowersOfTen[decimals];
        const double scaled = value * scale;
        // nearbyint rounds an exact half to the even neighbour (the default rounding mode).
        const double rounded =
            (rounding == Rounding::HalfToEven ? std::nearbyint(scaled) : std::round(scaled)) / scale;
        // Comparing with zero turns a negative zero into 0, so -0.001 at two decimals prints
        // "0.00", not "-0.00".
        return QString::number(rounded == 0 ? 0.0 : rounded, 'f', decimals);
    }
    // Sums of day fractions carry binary noise (0.30000000000000004): six decimals are plenty.
    const double rounded = std::round(value * 1e6) / 1e6;
    // The shortest form drops trailing zeros, so 1.5 prints as "1.5".
    return QString::number(rounded == 0 ? 0.0 : rounded, 'g', QLocale::FloatingPointShortest);
}

bool isNumber(const QVariant& value)
{
    // Only numeric types count as numbers; a string of digits or a bool is printed as text.
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

} // namespace

QString fieldText(const Field& field, const QVariant& value)
{
    // A field's formatter replaces everything below, including the empty-value check and the
    // suffix.
    if (field.format)
        return field.format(value);
    if (value.isNull() || !value.isValid())
        return {};
    QString text;
    if (isNumber(value))
        text = numberText(value.toDouble(), field.decimals, field.rounding);
    else if (value.typeId() == QMetaType::QDateTime)
        text = value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    else if (value.typeId() == QMetaType::QDate)
        text = value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    else if (value.typeId() == QMetaType::QTime)
        text = value.toTime().toString(QStringLiteral("HH:mm:ss"));
    else
        text = value.toString();
    // Empty text gets no suffix, so empty cells stay empty.
    if (!text.isEmpty())
        text += field.suffix;
    return text;
}

double numericValue(const QVariant& value)
{
    bool ok = false;
    // Strings are parsed after trimming, so "12.5 " gives 12.5; text that is not a number, NaN and
    // infinities all give 0.
    const double number = isNumber(value) ? value.toDouble(&ok) : value.toString().trimmed().toDouble(&ok);
    return ok && std::isfinite(number) ? number : 0.0;
}

QString summaryText(const Field& field, double sum, int rows)
{
    switch (field.summary) {
    case Summary::None:
        return {};
    case Summary::Sum:
        return numberText(sum, field.decimals, field.rounding) + field.suffix;
    case Summary::Average:
        // An average over no rows prints empty rather than dividing by zero.
        return rows == 0 ? QString() : numberText(sum / rows, field.decimals, field.rounding) + field.suffix;
    case Summary::Count:
        // Count ignores the field's decimals and suffix.
        return QString::number(rows);
    }
    return {};
}

} // namespace kelvork::report
