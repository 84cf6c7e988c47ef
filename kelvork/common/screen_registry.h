#pragma once
// What a feature may ask of the running program when it is put into it: menu items that open its
// screens, the operator seams, the parameter load after every connection, the entry written before
// a connection changes. Features register through this interface and never include the main
// window; the main window implements it, and tests may implement it with a plain recorder.

#include "operator_seams.h"

#include <QString>

#include <functional>

class QWidget;

namespace kelvork {

class ScreenRegistry {
public:
    using Opener = std::function<void(QWidget* parent)>;

    virtual ~ScreenRegistry() = default;

    // Makes menu item `itemName` (and its picture button) open a screen.
    virtual void registerScreen(const QString& itemName, Opener open) = 0;
    // The operators module: bootstrap, login, rights, the operator and password screens.
    virtual void setOperatorSeams(ui::OperatorSeams seams) = 0;
    // Run after login and after every new connection.
    virtual void setParameterLoader(std::function<void()> load) = 0;
    // Called before a connection change while connected, with the new database file path, so the
    // entry goes into the database being left.
    virtual void setConnectionChangeLogger(std::function<void(const QString& newPath)> log) = 0;
    // Applies the logged-in operator's rights to the menu again through the program's own rule
    // (items without a screen stay disabled), e.g. after the operator changed his own rights.
    virtual void refreshRights() = 0;
};

} // namespace kelvork
