#include "params_wiring.h"

#include "data_module.h"
#include "frm_set.h"
#include "message_box.h"
#include "parameter_store.h"
#include "screen_registry.h"
#include "texts.h"
#include "unit_texts.h"

namespace kelvork::params {

void wire(ScreenRegistry& program, TDM& dm)
{
    program.setParameterLoader([&dm] {
        programParameters().syshint = readUnitTexts();
        const QString company = texts::resource(QStringLiteral("Company"), QStringLiteral("总公司"));
        if (DbStatus st = loadAtStart(dm.db(), company, programParameters()); !st.ok())
            ui::showWarning(nullptr, st.message());
    });
    program.registerScreen(QStringLiteral("C1"), [&dm](QWidget* parent) {
        TFrmSet screen(dm.db(), programParameters(), parent);
        screen.exec();
    });
}

} // namespace kelvork::params
