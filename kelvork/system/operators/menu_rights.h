#pragma once
// The rights on the screens' side: the right test that tells the operator when he lacks a right,
// and the main menu's items enabled from the logged-in operator's rights string.

#include "rights.h"

#include <QStringList>

class QWidget;

namespace kelvork::operators {

// The right test of the picture buttons and rights-gated screens: hasRight(position), and when it
// fails, NoRight in a notice box over `parent`.
bool checkRight(QWidget* parent, int position);

// The main-window menu items each right position enables, by objectName (G1, N11 for position 1 ...).
QStringList menuItemsOfRight(int position);

// Enables the main menu of `mainWindow` from the logged-in rights string: every item of the rights
// table is enabled unless its position holds 'N'. With an empty rights string (no login took
// place) nothing is changed. Items are found by objectName among the window's actions and menus.
void applyMenuRights(QWidget* mainWindow);

} // namespace kelvork::operators
