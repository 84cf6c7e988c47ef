#pragma once
// A pause during which the window goes on painting: the progress window's last text stays readable
// for a moment before it closes.

namespace kelvork::ui {

// Lets window messages run for `ms` milliseconds (nothing when the environment variable
// KELVORK_NO_PAUSE is set, for tests).
void pauseShowing(int ms);

} // namespace kelvork::ui
