#pragma once
// Personnel in the program: the department screen on menu M1, the employee screen on G2 and the
// button PNG_User. The employee screen is made once, when the program has logged in, and shown
// each time it is asked for.

namespace kelvork {
class ScreenRegistry;
class TDM;
} // namespace kelvork

namespace kelvork::personnel {

void wire(ScreenRegistry& program, TDM& dm);

} // namespace kelvork::personnel
