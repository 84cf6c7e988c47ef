/*
 * Registers the record browser under its menu key; each opening builds a new maximized TFrmRecord
 * on the stack and runs it modally until it closes.
 */
#include "browser_wiring.h"

#include "data_module.h"
#include "frm_record.h"
#include "menu_items.h"
#include "screen_registry.h"

namespace kelvork::records::browser {

void wire(ScreenRegistry& program, TDM& dm)
{
    program.registerScreen(QString::fromLatin1(menu::kRecords), [&program, &dm](QWidget* parent) {
        TFrmRecord screen(dm.db(), &program, parent);
        screen.setWindowState(screen.windowState() | Qt::WindowMaximized);
        screen.exec();
    });
}

} // namespace kelvork::records::browser
