/*
 * Registers the record edit log menu key with a handler that runs TFrmRLog as a modal dialog on
 * the data module's database.
 */
#include "edit_log_wiring.h"

#include "data_module.h"
#include "frm_rlog.h"
#include "menu_items.h"
#include "screen_registry.h"

namespace kelvork::editlog {

void wire(ScreenRegistry& program, TDM& dm)
{
    program.registerScreen(QLatin1String(menu::kRecordEditLog), [&dm](QWidget* parent) {
        TFrmRLog screen(dm.db(), parent);
        screen.exec();
    });
}

} // namespace kelvork::editlog
