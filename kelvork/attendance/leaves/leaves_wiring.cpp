#include "leaves_wiring.h"

#include "data_module.h"
#include "frm_free.h"
#include "menu_items.h"
#include "screen_registry.h"

#include <QDateEdit>

namespace kelvork::leaves {

void wire(ScreenRegistry& program, TDM& dm)
{
    program.registerScreen(QString::fromLatin1(menu::kLeaves), [&dm, &program](QWidget* parent) {
        TFrmFree screen(dm.db(), parent);
        // Opened from the result screen: on the employee and day of its current period.
        if (const auto preset = program.presetFor(QString::fromLatin1(menu::kLeaves))) {
            screen.chooseEmployee(preset->userid);
            if (preset->date.isValid()) {
                screen.Sdate->setDate(preset->date);
                screen.Edate->setDate(preset->date);
            }
        }
        screen.exec();
    });
}

} // namespace kelvork::leaves
