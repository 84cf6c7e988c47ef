/*
 * Hooks the parameter load and the parameter screen into the program's screen registry. The loader
 * first gives programParameters() the unit texts, then runs loadAtStart with the company name from
 * the language file. A failed load, or any value that could not be read, ends in a warning box.
 * The screen opens as a modal dialog that works on the same program-wide records.
 */
#include "params_wiring.h"

#include "data_module.h"
#include "frm_set.h"
#include "menu_items.h"
#include "message_box.h"
#include "parameter_store.h"
#include "screen_registry.h"
#include "texts.h"
#include "unit_texts.h"

namespace kelvork::params {

namespace {

// One line per value that could not be read, with what is used instead.
QString unreadableParametersText(const std::vector<engine::RunProblem>& problems)
{
    // The text starts with the translated heading and adds one line per problem, each giving the
    // table and the value with a blank between them.
    QString text = texts::resource(QStringLiteral("UnreadableParameters"),
                                   QStringLiteral("以下考勤参数无法读取，已按新记录的值计算："));
    for (const engine::RunProblem& p : problems)
        text += QLatin1Char('\n') + QString::fromStdString(p.table + " " + p.value);
    return text;
}

} // namespace

void wire(ScreenRegistry& program, TDM& dm)
{
    program.setParameterLoader([&dm] {
        // syshint is set before loadAtStart, which leaves it as it is, so the records carry the
        // unit texts even when the load fails.
        programParameters().syshint = readUnitTexts();
        const QString company = texts::resource(QStringLiteral("Company"), QStringLiteral("总公司"));
        std::vector<engine::RunProblem> problems;
        // A failed load shows only its own message; the list of unreadable values is shown only
        // after a load that succeeded.
        if (DbStatus st = loadAtStart(dm.db(), company, programParameters(), &problems); !st.ok())
            ui::showWarning(nullptr, st.message());
        else if (!problems.empty())
            ui::showWarning(nullptr, unreadableParametersText(problems));
    });
    program.registerScreen(QLatin1String(menu::kParameters), [&dm](QWidget* parent) {
        TFrmSet screen(dm.db(), programParameters(), parent);
        screen.exec();
    });
}

} // namespace kelvork::params
