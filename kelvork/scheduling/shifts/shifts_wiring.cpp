#include "shifts_wiring.h"

#include "data_module.h"
#include "frm_class.h"
#include "menu_items.h"
#include "screen_registry.h"
#include "sys_config.h"

namespace kelvork::shifts {

// Registers the shifts menu item. Each time it opens, it reads the class-shift type from the
// system configuration and runs TFrmClass on dm's database through exec().
void wire(ScreenRegistry& program, TDM& dm)
{
    program.registerScreen(QLatin1String(menu::kShifts), [&dm](QWidget* parent) {
        const int classShiftType = config::readSysConfig(config::programFolder()).classShiftType;
        TFrmClass screen(dm.db(), classShiftType, parent);
        screen.exec();
    });
}

} // namespace kelvork::shifts
