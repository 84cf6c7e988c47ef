/*
 * Turns spreadsheet cell values into text. numberText writes finite numbers with 15 significant
 * digits and no trailing zeros. serialDateText reads a serial in the 1900 or 1904 day system and
 * returns a date, a time or both. Negative, non-finite or over-large serials fall back to number
 * text.
 */
#include "cell_text.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <cmath>

namespace kelvork::personnel {

QString numberText(double value)
{
    if (!std::isfinite(value))
        return QString::number(value);
    // Checking for zero first stops -0 from being written as "-0".
    if (value == 0.0)
        return QStringLiteral("0"); // also for -0
    QString text = QString::number(value, 'g', 15);
    // 'g' already drops trailing zeros; it writes whole numbers of up to 15 digits plainly.
    return text;
}

QString serialDateText(double serial, bool date1904, SerialKind kind)
{
    // Serials above 2958465 are not read as dates.
    if (!std::isfinite(serial) || serial < 0 || serial > 2958465.0)
        return numberText(serial);
    double days = std::floor(serial);
    // The fraction is rounded to whole seconds; a fraction close enough to 1 rounds to 86400,
    // which carries into the next day.
    qint64 seconds = std::llround((serial - days) * 86400.0);
    if (seconds >= 86400) {
        days += 1;
        seconds -= 86400;
    }
    QDate date;
    if (date1904) {
        date = QDate(1904, 1, 1).addDays(qint64(days));
    } else if (days >= 61) {
        date = QDate(1899, 12, 30).addDays(qint64(days));
    } else if (days == 60) {
        date = QDate(1900, 2, 28); // the format's own 29 February 1900, which never was
    } else {
        date = QDate(1899, 12, 31).addDays(qint64(days));
    }
    const QTime time = QTime(0, 0).addSecs(int(seconds));
    switch (kind) {
    case SerialKind::Date:
        return date.toString(QStringLiteral("yyyy-MM-dd"));
    case SerialKind::Time:
        return time.toString(QStringLiteral("HH:mm:ss"));
    case SerialKind::DateTime:
        // A DateTime with no time part prints only the date; 45000.5, for example, adds "
        // 12:00:00".
        if (seconds == 0)
            return date.toString(QStringLiteral("yyyy-MM-dd"));
        return date.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') +
            time.toString(QStringLiteral("HH:mm:ss"));
    }
    return QString();
}

} // namespace kelvork::personnel
