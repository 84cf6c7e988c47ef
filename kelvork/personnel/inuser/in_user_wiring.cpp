/*
 * Registers the employee import on its menu item. Each opening builds a fresh TFrmInUser, limits
 * it to the operator's departments and runs it modally, so S_OK is enabled again on every opening.
 */
#include "in_user_wiring.h"

#include "data_module.h"
#include "frm_in_user.h"
#include "menu_items.h"
#include "rights.h"
#include "screen_registry.h"

namespace kelvork::personnel {

std::optional<QSet<int>> operatorDepartments()
{
    const operators::TCZY& czy = operators::CZY();
    // A logged-in operator with an empty list gets an empty set, not nullopt.
    if (!czy.loggedIn)
        return std::nullopt; // the program runs without a login: nothing is restricted
    QSet<int> deptids;
    for (const QString& id : czy.deptList.split(QLatin1Char(','), Qt::SkipEmptyParts))
        deptids.insert(id.trimmed().toInt());
    return deptids;
}

void wireEmployeeImport(ScreenRegistry& program, TDM& dm)
{
    program.registerScreen(QLatin1String(menu::kEmployeeImport), [&dm](QWidget* parent) {
        TFrmInUser screen(dm.db(), parent);
        screen.setPermittedDepartments(operatorDepartments());
        screen.exec();
    });
}

} // namespace kelvork::personnel
