/*
 * Registers menu R1 to build a new modal TFrmHoliday on dm's database each time it runs; dm is
 * captured by reference.
 */
#include "holidays_wiring.h"

#include "data_module.h"
#include "frm_holiday.h"
#include "screen_registry.h"

namespace kelvork::scheduling {

void wireHolidays(ScreenRegistry& program, TDM& dm)
{
    program.registerScreen(QStringLiteral("R1"), [&dm](QWidget* parent) {
        TFrmHoliday screen(dm.db(), parent);
        screen.exec();
    });
}

} // namespace kelvork::scheduling
