/*
 * Registers the two group punch screens with the screen registry; each handler opens its own modal
 * dialog on the data module's database, destroyed when exec returns.
 */
#include "group_punches_wiring.h"

#include "data_module.h"
#include "frm_cinout.h"
#include "frm_group.h"
#include "menu_items.h"
#include "screen_registry.h"

namespace kelvork::group_punches {

void wire(ScreenRegistry& program, TDM& dm)
{
    // `dm` is captured by reference, hence its lifetime rule.
    program.registerScreen(QLatin1String(menu::kGroupPunches), [&dm](QWidget* parent) {
        TFrmCinout screen(dm.db(), parent);
        screen.exec();
    });
    program.registerScreen(QLatin1String(menu::kGroupLateEarly), [&dm](QWidget* parent) {
        TFrmGroup screen(dm.db(), parent);
        screen.exec();
    });
}

} // namespace kelvork::group_punches
