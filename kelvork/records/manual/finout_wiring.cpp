#include "finout_wiring.h"

#include "data_module.h"
#include "frm_finout.h"
#include "menu_items.h"
#include "screen_registry.h"

namespace kelvork::finout {

void wire(ScreenRegistry& program, TDM& dm)
{
    program.registerScreen(QLatin1String(menu::kForgottenPunches), [&dm](QWidget* parent) {
        TFrmFInout screen(dm.db(), parent);
        screen.exec();
    });
}

} // namespace kelvork::finout
