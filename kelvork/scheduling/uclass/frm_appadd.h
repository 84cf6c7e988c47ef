#pragma once
// Frmappadd ("增加临时排班的时间段"): places a period on several dates of the temporary plan. The
// same dialog as the one that places a period on cycle days, over the plan grid's dates, with
// texts of its own section.

#include "frm_class_time.h"

namespace kelvork::uclass {

class TFrmappadd : public shifts::TFrmClassTime {
    Q_OBJECT
public:
    // Lists `periods` and the dates of `plan`; `plan` must outlive the dialog.
    TFrmappadd(std::vector<shifts::TimePeriod> periods, shifts::CycleGridModel& plan, QWidget* parent = nullptr);
};

} // namespace kelvork::uclass
