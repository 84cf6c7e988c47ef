/*
 * Builds what the result reports print around their tables from the attendance parameters and a
 * run's dates. The parameters hold their texts as UTF-8 std::string, and they are turned into
 * QString here.
 */
#include "report_context.h"

#include <algorithm>

namespace kelvork::reports {

namespace {

// Classes past the eleventh are left out of the legend.
constexpr std::size_t kLegendClasses = 11;

QString fromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

} // namespace

QString leaveLegend(const std::vector<engine::TLeaveClass>& leaveClasses)
{
    QString legend;
    // With fewer classes all are shown; an empty list gives an empty legend.
    const std::size_t shown = std::min(leaveClasses.size(), kLegendClasses);
    for (std::size_t i = 0; i < shown; ++i)
        legend += QStringLiteral("  ") + fromUtf8(leaveClasses[i].Showas) + QLatin1Char(':') +
            fromUtf8(leaveClasses[i].Classname);
    return legend;
}

ReportContext contextOfRun(const engine::AttendanceParameters& parameters, const engine::TSyshint& unitTexts,
                           const QDate& firstDate, const QDate& lastDate)
{
    ReportContext context;
    context.firstDate = firstDate;
    context.lastDate = lastDate;
    context.company = fromUtf8(parameters.basePar.Company);
    context.leaveLegend = leaveLegend(parameters.leaveClasses);
    for (std::size_t item = 0; item < engine::StatItemCount; ++item)
        context.unitCaptions[item] = fromUtf8(engine::UnitCaption(parameters.items[item], unitTexts));
    return context;
}

} // namespace kelvork::reports
