#include "leaves_wiring.h"

#include "data_module.h"
#include "frm_free.h"
#include "menu_items.h"
#include "screen_registry.h"

namespace kelvork::leaves {

void wire(ScreenRegistry& program, TDM& dm)
{
    program.registerScreen(QString::fromLatin1(menu::kLeaves), [&dm](QWidget* parent) {
        TFrmFree screen(dm.db(), parent);
        screen.exec();
    });
}

} // namespace kelvork::leaves
