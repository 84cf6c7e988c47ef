#include "personnel_wiring.h"

#include "data_module.h"
#include "frm_dept.h"
#include "frm_user.h"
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
    program.addConnectedHook([&dm] {
        if (!employees)
            employees = new TFrmUser(dm, loginType(), companyName());
    });
    program.registerScreen(QLatin1String(menu::kEmployees), [&dm](QWidget* parent) {
        if (!employees)
            employees = new TFrmUser(dm, loginType(), companyName(), parent);
        else if (parent && employees->parentWidget() != parent)
            employees->setParent(parent,
                                 employees->windowFlags()); // shown over the main window, gone with it
        employees->exec();
    });
}

} // namespace kelvork::personnel
