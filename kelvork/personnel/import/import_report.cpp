/*
 * Turns an ImportOutcome into report lines using texts::lookup, with a built-in default text for
 * each key, and fills in each text's %s or %d placeholders. The start and end lines carry the time
 * the caller passes. The message lines follow the order of the outcome's messages.
 */
#include "import_report.h"

#include "texts.h"

namespace kelvork::personnel {

namespace {

QString refusalReason(const ImportMessage& m)
{
    switch (m.refusal) {
    case Refusal::EmptyNumber:
        // An empty number needs no reason, because importMessageLines reports it with Line1 and
        // without parentheses.
        return QString();
    case Refusal::NotPermitted:
        return texts::lookup("FrmInUser", "NotPermitted", "无权修改该部门的员工");
    case Refusal::TooLong:
        // QString::replace changes every %s in the looked-up text.
        return texts::lookup("FrmInUser", "TooLong", "%s 超出长度").replace(QStringLiteral("%s"), m.detail);
    case Refusal::BadDate:
        return texts::lookup("FrmInUser", "BadDate", "聘用日期无效：%s")
            .replace(QStringLiteral("%s"), m.detail);
    case Refusal::Database:
        return m.detail;
    }
    // Reached only for a value outside the enum.
    return QString();
}

// `pattern` with its first two %d replaced by `first` and `second`.
QString fillCounters(QString pattern, int first, int second)
{
    for (const int value : {first, second}) {
        const qsizetype at = pattern.indexOf(QStringLiteral("%d"));
        if (at >= 0)
            pattern.replace(at, 2, QString::number(value));
    }
    return pattern;
}

} // namespace

QString importStartLine(const QString& time)
{
    return QStringLiteral("[%1] ").arg(time) + texts::lookup("FrmInUser", "Line3", "开始导入数据……");
}

QStringList importEndLines(const QString& time, const ImportOutcome& outcome)
{
    return {QStringLiteral("[%1] ").arg(time) + texts::lookup("FrmInUser", "Line4", "导入完成！"),
            fillCounters(texts::lookup("FrmInUser", "Line5", "员工资料总数：%d ；导入成功：%d"), outcome.read,
                         outcome.stored)};
}

QStringList importMessageLines(const ImportOutcome& outcome)
{
    QStringList lines;
    for (const ImportMessage& m : outcome.messages) {
        switch (m.kind) {
        case ImportMessage::Kind::Refused:
            if (m.refusal == Refusal::EmptyNumber)
                lines << texts::lookup("FrmInUser", "Line1", "记录有误：") + m.record;
            else
                lines << texts::lookup("FrmInUser", "Line2", "更新有误:") + m.record + QStringLiteral(" (") +
                        refusalReason(m) + QLatin1Char(')');
            break;
        case ImportMessage::Kind::UnknownDepartment:
            lines << texts::lookup("FrmInUser", "UnknownDept", "部门名称不存在，已放入部门“%s”：")
                         .replace(QStringLiteral("%s"), m.detail) +
                    m.record;
            break;
        case ImportMessage::Kind::RowsNotRead:
            // Every %d in this text becomes the number of the first unread row.
            lines << texts::lookup("FrmInUser", "RowsNotRead", "最多导入20000条记录，第 %d 行起未读入")
                         .replace(QStringLiteral("%d"), QString::number(m.line));
            break;
        }
    }
    return lines;
}

} // namespace kelvork::personnel
