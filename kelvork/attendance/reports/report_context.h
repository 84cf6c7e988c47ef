#pragma once
// What the four result reports print around the working tables: the span of the run the tables
// come from, who prints, the company, the leave legend and the unit captions of the statistic
// items. The caller fills it (the result screen from its last run, kelvork-report from its run);
// the reports read nothing else.
//
//   ReportContext context = contextOfRun(input.parameters, readUnitTexts(), firstDate, lastDate);
//   context.operatorName = QStringLiteral("Admin");

#include <QDate>
#include <QString>

#include <array>
#include <vector>

#include "parameters.h"

namespace kelvork::reports {

struct ReportContext {
    // The span of the run the working tables come from (not the date pickers as they stand now).
    QDate firstDate;
    QDate lastDate;
    QString operatorName;
    QString company; // the company name of the attendance parameters
    // The leave classes' marks as the daily report explains them (leaveLegend()).
    QString leaveLegend;
    // The unit caption of each statistic item, in item order (engine::StatItemIndex).
    std::array<QString, engine::StatItemCount> unitCaptions;
};

// For each of the first 11 leave classes in table order: two blanks, its mark, ':' and its name.
// The legend line has room for no more.
QString leaveLegend(const std::vector<engine::TLeaveClass>& leaveClasses);

// The context of a run over firstDate ... lastDate with `parameters` (company, leave legend, the
// unit captions through `unitTexts`); the operator's name is left empty.
ReportContext contextOfRun(const engine::AttendanceParameters& parameters, const engine::TSyshint& unitTexts,
                           const QDate& firstDate, const QDate& lastDate);

} // namespace kelvork::reports
