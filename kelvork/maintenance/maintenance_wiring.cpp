/*
 * Registers the four maintenance menu entries with the screen registry. Each is a lambda that runs
 * its action against the data module's database when the entry is chosen. Clearing opens the modal
 * clear-data dialog. Compaction, backup and initialisation call the database actions directly, and
 * backup passes a callback that asks the user for a target file.
 */
#include "maintenance_wiring.h"

#include "data_module.h"
#include "database_actions.h"
#include "frm_clear_data.h"
#include "menu_items.h"
#include "screen_registry.h"
#include "texts.h"

#include <QFileDialog>

namespace kelvork::maintenance {

namespace {

// The save dialog of a backup, offering the database file type.
QString chooseBackupFile(QWidget* parent)
{
    // The language file writes a filter as "description|pattern".
    const QString filter = texts::resource("SaveDialogFilter", "数据库文件 (*.db)|*.db").section('|', 0, 0);
    // Qt receives only the description part as the filter and reads the "(*.db)" pattern inside
    // it. DontConfirmOverwrite leaves the replace question to backUpDatabase, which asks before
    // overwriting an existing file.
    return QFileDialog::getSaveFileName(parent, QString(), QString(), filter, nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

} // namespace

void wire(ScreenRegistry& program, TDM& dm)
{
    program.registerScreen(QLatin1String(menu::kClearData), [&dm](QWidget* parent) {
        // The dialog lives on the stack for a single exec(). dm is captured by reference, which is
        // why the header requires it to outlive the run.
        TFrmClearData screen(dm.db(), parent);
        screen.exec();
    });
    program.registerScreen(QLatin1String(menu::kCompact), [&dm](QWidget* parent) { compactDatabase(parent, dm); });
    program.registerScreen(QLatin1String(menu::kBackup), [&dm](QWidget* parent) {
        backUpDatabase(parent, dm, [parent] { return chooseBackupFile(parent); });
    });
    // Initialisation also receives the registry itself, which it asks to reload once the content
    // has been exchanged.
    program.registerScreen(QLatin1String(menu::kInitialise),
                           [&dm, &program](QWidget* parent) { initialiseSystem(parent, dm, program); });
}

} // namespace kelvork::maintenance
