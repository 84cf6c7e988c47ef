#pragma once
// The department, employee and span a screen shows, as the program remembers them from one screen
// to the next (config::selinfo): screens that pick an employee over a span start where the clerk
// left the last one.

#include <functional>

class QComboBox;
class QDateEdit;

namespace kelvork::ui {

class DeptPicker;

struct SelectionControls {
    DeptPicker* dept;
    QComboBox* employee;
    QDateEdit* from;
    QDateEdit* to;
};

// Shows the remembered department, then calls `fillEmployees` (the list follows the department),
// then chooses the remembered employee (when the list is that long) and span (when there is one).
void restoreSelection(const SelectionControls& controls, const std::function<void()>& fillEmployees);

// Remembers what the controls show.
void rememberSelection(const SelectionControls& controls);

} // namespace kelvork::ui
