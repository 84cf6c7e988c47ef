/*
 * Builds the common page footer: the caller's left text, then page-number and print-time templates
 * from the language file, each with a built-in default.
 */
#include "report_definition.h"

#include "texts.h"

namespace kelvork::report {

PageText standardPageFooter(const QString& left)
{
    return {left,
            texts::lookup(QStringLiteral("ReportSource"), QStringLiteral("PageNumber"),
                          QStringLiteral("第 [Page] 页 / 共 [Pages] 页")),
            texts::lookup(QStringLiteral("ReportSource"), QStringLiteral("PrintTime"),
                          QStringLiteral("打印时间：[Date] [Time]"))};
}

} // namespace kelvork::report
