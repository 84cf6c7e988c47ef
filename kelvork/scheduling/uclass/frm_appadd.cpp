/*
 * Reuses the inherited dialog for placing periods over the temporary plan's grid, and changes only
 * its object name and window title.
 */
#include "frm_appadd.h"

namespace kelvork::uclass {

TFrmappadd::TFrmappadd(std::vector<shifts::TimePeriod> periods, shifts::CycleGridModel& plan, QWidget* parent)
    : TFrmClassTime(std::move(periods), plan, parent)
{
    setObjectName(QStringLiteral("Frmappadd"));
    setWindowTitle(QStringLiteral("增加临时排班的时间段"));
}

} // namespace kelvork::uclass
