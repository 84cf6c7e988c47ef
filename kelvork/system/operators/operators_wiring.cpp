/*
 * Hands the screen registry the operator seams built over the data module, with the login type
 * read from the program folder's system configuration.
 */
#include "operators_wiring.h"

#include "operator_seams_impl.h"
#include "screen_registry.h"
#include "sys_config.h"

namespace kelvork::operators {

void wire(ScreenRegistry& program, TDM& dm)
{
    const QString loginType = config::readSysConfig(config::programFolder()).loginType;
    // The callback captures program by reference, which is why program must outlive the run; it
    // lets the seams have the registry refresh its rights.
    program.setOperatorSeams(makeOperatorSeams(dm, loginType, [&program] { program.refreshRights(); }));
}

} // namespace kelvork::operators
