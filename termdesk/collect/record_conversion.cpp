/*
 * Validates a clocking record and builds a Punch from it. The person number, the time text and the
 * Value are checked in that order, and the first failure becomes the problem text. describeRecord
 * prints the raw fields for reports of records that convertRecord refused.
 */
#include "record_conversion.h"

#include <QDateTime>

#include <cstring>

namespace termdesk {

namespace {

// The time text is NUL-terminated within its 20 bytes by the library; a terminal that fills all
// 20 would make it unterminated, so it is never read past the field.
QString timeText(const ClockingRecord& record)
{
    return QString::fromLatin1(record.Time, static_cast<qsizetype>(strnlen(record.Time, sizeof record.Time)));
}

} // namespace

ConvertedRecord convertRecord(const ClockingRecord& record, const TerminalEntry& terminal)
{
    ConvertedRecord out;
    if (record.PersonID <= 0) {
        out.problem = QStringLiteral("person number %1 is not an employee number").arg(record.PersonID);
        return out;
    }
    const QString time = timeText(record);
    // Parsing and formatting again with the same pattern gives Checkinout a uniform text. A text
    // naming a day or time that does not exist fails here and makes the record malformed.
    const QDateTime moment = QDateTime::fromString(time, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!moment.isValid()) {
        out.problem = QStringLiteral("time '%1' is not a date and time").arg(time);
        return out;
    }
    QString type;
    // The terminal's mapping comes first. Without one, Values 0 to 9 become their digit and are
    // flagged, so Value 4 becomes '4'; 10 or a negative value is malformed.
    if (const auto it = terminal.checktypes.constFind(record.Value); it != terminal.checktypes.cend()) {
        type = QString(it.value());
    } else if (record.Value >= 0 && record.Value <= 9) {
        type = QString::number(record.Value);
        out.unmappedValue = true;
    } else {
        out.problem = QStringLiteral("value %1 has no punch type").arg(record.Value);
        return out;
    }
    out.punch = Punch {QString::number(record.PersonID),
                       moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), type, terminal.sensorid};
    return out;
}

QString describeRecord(const ClockingRecord& record)
{
    // Sno is printed as unsigned, so a serial number with its top bit set does not appear
    // negative.
    return QStringLiteral("%1,%2,%3,%4")
        .arg(static_cast<std::uint32_t>(record.Sno))
        .arg(record.PersonID)
        .arg(timeText(record))
        .arg(record.Value);
}

} // namespace termdesk
