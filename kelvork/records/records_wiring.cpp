/*
 * Registers screen I1 to build the punch-import dialog on the data module's database and run it
 * with exec().
 */
#include "records_wiring.h"

#include "data_module.h"
#include "frm_inrecord.h"
#include "screen_registry.h"

namespace kelvork::records {

void wire(ScreenRegistry& program, TDM& dm)
{
    program.registerScreen(QStringLiteral("I1"), [&dm](QWidget* parent) {
        TFrmInRecord screen(dm.db(), parent);
        screen.exec();
    });
}

} // namespace kelvork::records
