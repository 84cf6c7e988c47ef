#include "personnel_wiring.h"

#include "data_module.h"
#include "frm_dept.h"
#include "frm_user.h"
#include "frm_in_user.h"
#include "in_user_wiring.h"
#include "menu_items.h"
#include "parameter_store.h"
#include "screen_registry.h"
#include "sys_config.h"

#include <QPointer>

namespace kelvork::personnel {

namespace {

QString companyName() { return QString::fromStdString(params::programParameters().basePar.Company); }

QString loginType() { return config::readSysConfig(config::programFolder()).loginType; }

} // namespace

void wire(ScreenRegistry& program, TDM& dm)
{
    program.registerScreen(QLatin1String(menu::kDepartments), [&dm](QWidget* parent) {
        TFrmDept screen(dm, loginType(), companyName(), parent);
        screen.exec();
    });

    // The one employee screen of the run. It keeps no connection state of its own: each showing
    // reads the tree and the list again.
    static QPointer<TFrmUser> employees;
    const auto makeEmployeeScreen = [&dm](QWidget* parent) {
        auto* screen = new TFrmUser(dm, loginType(), companyName(), parent);
        screen->openImport = [&dm](QWidget* over) {
            TFrmInUser import(dm.db(), over);
            import.setPermittedDepartments(operatorDepartments());
            import.exec();
        };
        return screen;
    };
    program.addConnectedHook([makeEmployeeScreen] {
        if (!employees)
            employees = makeEmployeeScreen(nullptr);
    });
    program.registerScreen(QLatin1String(menu::kEmployees), [makeEmployeeScreen](QWidget* parent) {
        if (!employees)
            employees = makeEmployeeScreen(parent);
        else if (parent && employees->parentWidget() != parent)
            employees->setParent(parent,
                                 employees->windowFlags()); // shown over the main window, gone with it
        employees->exec();
    });
}

} // namespace kelvork::personnel
