/*
 * Copies the department, employee index and date span between the selection controls and the
 * shared config::selinfo record.
 */
#include "remembered_selection.h"

#include <QComboBox>
#include <QDateEdit>

#include "dept_tree_widgets.h"
#include "sys_config.h"

namespace kelvork::ui {

void restoreSelection(const SelectionControls& controls, const std::function<void()>& fillEmployees)
{
    const config::TSelinfo& remembered = config::selinfo();
    controls.dept->restoreRemembered(remembered.dept);
    // Employees are filled only after the department is restored, because the list follows the
    // department and the remembered index counts within that list.
    fillEmployees();
    if (remembered.userIndex >= 0 && remembered.userIndex < controls.employee->count())
        controls.employee->setCurrentIndex(remembered.userIndex);
    // An invalid remembered date leaves the control's date as it is.
    if (remembered.fromDate.isValid())
        controls.from->setDate(remembered.fromDate);
    if (remembered.endDate.isValid())
        controls.to->setDate(remembered.endDate);
}

void rememberSelection(const SelectionControls& controls)
{
    config::TSelinfo& remembered = config::selinfo();
    remembered.dept = controls.dept->currentDeptname();
    remembered.userIndex = controls.employee->currentIndex();
    remembered.fromDate = controls.from->date();
    remembered.endDate = controls.to->date();
}

} // namespace kelvork::ui
