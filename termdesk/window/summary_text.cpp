/*
 * Turns one terminal's collection summary into a single line of text. driftText writes the clock
 * drift as a sign, an optional day count and hh:mm:ss. summaryText reports the first blocking
 * outcome on its own (not reached, cancelled, database failure). Otherwise it builds the counts
 * line and appends parts for unknown persons, malformed records, unmapped values, the clock and
 * whether the terminal was cleared. Each text comes from resource(key, built-in text), so the
 * language file can replace it.
 */
#include "summary_text.h"

#include "texts.h"

#include <algorithm>

namespace termdesk {

using kelvork::texts::resource;

QString driftText(qint64 seconds)
{
    // The sign is written separately, so the parts are computed from the absolute value.
    const qint64 a = seconds < 0 ? -seconds : seconds;
    // A clock years off reads better in days than in hundreds of thousands of hours.
    const QString days = a >= 86400
        ? resource(QStringLiteral("DriftDays"), QStringLiteral("%1天")).arg(a / 86400) + u' '
        : QString();
    // Hours wrap at 24 only when days are shown: 45296 gives "+12:34:56", while -90061 gives "-",
    // the day text for 1 and a space, then "01:01:01".
    return QStringLiteral("%1%2%3:%4:%5")
        .arg(seconds < 0 ? QStringLiteral("-") : QStringLiteral("+"))
        .arg(days)
        .arg(days.isEmpty() ? a / 3600 : a / 3600 % 24, 2, 10, QLatin1Char('0'))
        .arg(a / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(a % 60, 2, 10, QLatin1Char('0'));
}

QString summaryText(const TerminalSummary& s)
{
    // These three cases are checked in this order and each returns early, so such a line carries
    // no clock or clearing part.
    if (!s.reached)
        return resource(QStringLiteral("SummaryNotReached"), QStringLiteral("终端 %1：无法连接（%2）"))
            .arg(s.sno)
            .arg(s.problem);
    if (s.cancelled)
        return resource(QStringLiteral("SummaryCancelled"),
                        QStringLiteral("终端 %1：下载已取消，未保存任何记录"))
            .arg(s.sno);
    // Records were read but not stored, so the line states they remain on the terminal.
    if (s.dbFailed)
        return resource(QStringLiteral("SummaryNotStored"),
                        QStringLiteral("终端 %1：下载 %2 条，未能存入数据库（%3），记录仍留在终端上"))
            .arg(s.sno)
            .arg(s.downloaded)
            .arg(s.problem);
    QString text =
        resource(QStringLiteral("Summary"), QStringLiteral("终端 %1：下载 %2 条，新存 %3，重复 %4"))
            .arg(s.sno)
            .arg(s.downloaded)
            .arg(s.stored)
            .arg(s.duplicates);
    if (!s.unknownPersons.isEmpty()) {
        // A long list would push everything else out of the line.
        QStringList shown = s.unknownPersons.mid(0, 10);
        // The count stays the full size, so 12 unknown persons read as 12, followed by the first
        // ten ids and "...".
        if (s.unknownPersons.size() > 10)
            shown << QStringLiteral("...");
        text += resource(QStringLiteral("SummaryUnknown"), QStringLiteral("，未知人员 %1 人（%2）"))
                    .arg(s.unknownPersons.size())
                    .arg(shown.join(u' '));
    }
    if (s.malformed > 0)
        text += resource(QStringLiteral("SummaryMalformed"), QStringLiteral("，%1 条格式错误的记录已另存"))
                    .arg(s.malformed);
    if (!s.unmappedValues.isEmpty()) {
        // Copied and sorted so the values appear in ascending numeric order whatever order the
        // container holds them in.
        QList<int> values(s.unmappedValues.cbegin(), s.unmappedValues.cend());
        std::sort(values.begin(), values.end());
        QStringList digits;
        for (int v : values)
            digits << QString::number(v);
        text += resource(QStringLiteral("SummaryUnmapped"),
                         QStringLiteral("，未设置对应类型的值按数字保存（%1）"))
                    .arg(digits.join(u' '));
    }
    // An empty drift means the clock could not be read; when clockFlagged() holds, the
    // over-a-minute note follows the drift.
    if (s.driftSeconds)
        text += resource(QStringLiteral("SummaryClock"), QStringLiteral("，时钟偏差 %1"))
                    .arg(driftText(*s.driftSeconds)) +
            (s.clockFlagged() ? resource(QStringLiteral("SummaryClockOff"), QStringLiteral("（超过一分钟）"))
                              : QString());
    else
        text += resource(QStringLiteral("SummaryClockUnreadable"), QStringLiteral("，时钟无法读取"));
    // "Cleared" takes precedence; records committed with no clear requested are reported as kept;
    // every other case shows the not-cleared text with `s.problem`.
    if (s.cleared)
        text += resource(QStringLiteral("SummaryCleared"), QStringLiteral("，终端记录已清除"));
    else if (s.committed && !s.clearAsked)
        text += resource(QStringLiteral("SummaryKept"), QStringLiteral("，记录仍留在终端上"));
    else
        text += resource(QStringLiteral("SummaryNotCleared"), QStringLiteral("，未清除：%1")).arg(s.problem);
    return text;
}

} // namespace termdesk
