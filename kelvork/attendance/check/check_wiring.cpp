#include "check_wiring.h"

#include "data_module.h"
#include "frm_check.h"
#include "menu_items.h"
#include "screen_registry.h"

#include <QHash>

#include <memory>

namespace kelvork::check {

void wire(ScreenRegistry& program, TDM& dm)
{
    // One screen for the whole program: its working tables stay from one showing to the next
    // until a new opening empties them. Made at the first showing, when the connection exists.
    auto screen = std::make_shared<std::unique_ptr<TFrmCheck>>();
    program.registerScreen(QLatin1String(menu::kReports), [&dm, &program, screen](QWidget* parent) {
        if (!*screen) {
            *screen = std::make_unique<TFrmCheck>(dm.db(), parent);
            // The handling commands open the screens of their menu items.
            (*screen)->openHandling = [&program, screen](const QString& command) {
                static const QHash<QString, const char*> items = {{"N102", menu::kForgottenPunches},
                                                                  {"N103", menu::kGroupLateEarly},
                                                                  {"N52", menu::kLeaves},
                                                                  {"N105", menu::kRecordEditLog}};
                const char* item = items.value(command);
                if (!item)
                    return;
                // Forgotten punches and leaves open on the employee and day of the current period.
                const auto current = (*screen)->currentPeriodEmployee();
                if (current && (command == QLatin1String("N102") || command == QLatin1String("N52")))
                    program.openScreenOn(QLatin1String(item), {current->first, current->second});
                else
                    program.openScreen(QLatin1String(item));
            };
        }
        (*screen)->exec();
    });
}

} // namespace kelvork::check
