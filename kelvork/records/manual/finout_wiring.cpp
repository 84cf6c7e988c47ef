#include "finout_wiring.h"

#include "data_module.h"
#include "frm_finout.h"
#include "menu_items.h"
#include "screen_registry.h"

namespace kelvork::finout {

void wire(ScreenRegistry& program, TDM& dm)
{
    program.registerScreen(QLatin1String(menu::kForgottenPunches), [&dm, &program](QWidget* parent) {
        TFrmFInout screen(dm.db(), parent);
        // Opened from the result screen: on the employee and day of its current period.
        if (const auto preset = program.presetFor(QLatin1String(menu::kForgottenPunches)))
            screen.preset(preset->userid, preset->date);
        screen.exec();
    });
}

} // namespace kelvork::finout
