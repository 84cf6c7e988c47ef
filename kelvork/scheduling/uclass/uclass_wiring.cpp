/*
 * Registers the scheduling screen under its menu item. One UclassListMemory is shared by every
 * opening, and the class-shift type is reread from the config each time the screen opens.
 */
#include "uclass_wiring.h"

#include "data_module.h"
#include "frm_uclass.h"
#include "menu_items.h"
#include "screen_registry.h"
#include "sys_config.h"

#include <memory>

namespace kelvork::uclass {

void wire(ScreenRegistry& program, TDM& dm)
{
    auto memory = std::make_shared<UclassListMemory>();
    program.registerScreen(QLatin1String(menu::kScheduling), [&dm, memory](QWidget* parent) {
        const int classShiftType = config::readSysConfig(config::programFolder()).classShiftType;
        TFrmUclass screen(dm.db(), *memory, classShiftType, parent);
        screen.exec();
    });
}

} // namespace kelvork::uclass
