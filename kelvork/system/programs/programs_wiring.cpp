/*
 * Puts the external programs into a ScreenRegistry. wire registers the terminal-program screen,
 * the registration screen and a hook that runs on each new connection. rebuildProgramItems sets
 * the tail of the external menu to one entry per OutProg row. The tail is rebuilt on each new
 * connection and whenever the registration screen closes, so the menu follows the table.
 */
#include "programs_wiring.h"

#include "data_module.h"
#include "frm_prog.h"
#include "menu_items.h"
#include "program_launcher.h"
#include "program_store.h"
#include "screen_registry.h"
#include "sys_config.h"

#include <QCoreApplication>

namespace kelvork::programs {

void rebuildProgramItems(ScreenRegistry& program, TDM& dm)
{
    std::vector<ScreenRegistry::MenuEntry> entries;
    // Without an open database no rows are read, but the tail is still set, to an empty list.
    if (dm.db().isOpen())
        for (const OutProgRow& row : readPrograms(dm.db()))
            entries.push_back({row.ProgName, [path = row.ProgPath] { startProgramOrSay(nullptr, path); }});
    program.setMenuTail(QLatin1String(menu::kExternalMenu), std::move(entries));
}

void wire(ScreenRegistry& program, TDM& dm)
{
    program.registerScreen(QLatin1String(menu::kTerminalProgram), [](QWidget* parent) {
        startProgramOrSay(parent, terminalProgramPath(config::programFolder(),
                                                      QCoreApplication::applicationDirPath() + QLatin1Char('/')));
    });
    program.registerScreen(QLatin1String(menu::kExternalPrograms), [&program, &dm](QWidget* parent) {
        TFrmProg screen(dm.db(), parent);
        // exec blocks until the dialog closes, so the rebuild below reads the table after any
        // changes made on the screen.
        screen.exec();
        rebuildProgramItems(program, dm);
    });
    program.addConnectedHook([&program, &dm] { rebuildProgramItems(program, dm); });
}

} // namespace kelvork::programs
