/*
 * Connects the operation log to the program at start-up. The operator screens and the connection
 * dialog send their entries through one writer, which warns on a database error. The viewer is
 * registered under its menu item as a modal dialog on the data module's connection.
 */
#include "oplog_wiring.h"

#include "data_module.h"
#include "frm_oplog.h"
#include "menu_items.h"
#include "message_box.h"
#include "operation_log.h"
#include "operation_log_point.h"
#include "screen_registry.h"

namespace kelvork::oplog {

namespace {
// Writes on the data module's connection. A failed write only shows a warning, because the action
// it records has already happened.
void writeOrWarn(TDM& dm, const QString& text)
{
    if (DbStatus status = write(dm.db(), text); !status.ok())
        ui::showWarning(nullptr, status.message());
}
} // namespace

void wire(ScreenRegistry& program, TDM& dm)
{
    operators::setOperationLogWriter([&dm](const QString& text) { writeOrWarn(dm, text); });
    // Written before the connection changes, so it goes into the database being left.
    program.setConnectionChangeLogger(
        [&dm](const QString& newPath) { writeOrWarn(dm, WriteOPLog1(newPath)); });
    // Each menu call builds a fresh viewer and blocks in exec() until it is closed.
    program.registerScreen(QLatin1String(menu::kOperationLog), [&dm](QWidget* parent) {
        TFrmOpLog screen(dm.db(), parent);
        screen.exec();
    });
}

} // namespace kelvork::oplog
