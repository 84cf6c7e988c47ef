#pragma once
// What a feature may ask of the running program when it is put into it: menu items that open its
// screens, the operator seams, the parameter load after every connection, the entry written before
// a connection changes. Features register through this interface and never include the main
// window; the main window implements it, and tests may implement it with a plain recorder.

#include "operator_seams.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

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
    // Also run after login and after every new connection, after the parameters, in the order added.
    virtual void addConnectedHook(std::function<void()> hook) = 0;
    // Called before a connection change while connected, with the new database file path, so the
    // entry goes into the database being left.
    virtual void setConnectionChangeLogger(std::function<void(const QString& newPath)> log) = 0;
    // Applies the logged-in operator's rights to the menu again through the program's own rule
    // (items without a screen stay disabled), e.g. after the operator changed his own rights.
    virtual void refreshRights() = 0;
    // After the database's content was replaced: the rights onto the menu and the parameters again.
    virtual void reloadLoggedInState() = 0;

    // An item that a feature adds to a menu at run time: its caption and what a click does.
    struct MenuEntry {
        QString caption;
        std::function<void()> run;
    };
    // Opens the screen of menu item `itemName` as the operator would choose it (nothing when the
    // item is disabled or has no screen): one screen opening another through the menu's rules.
    virtual void openScreen(const QString& itemName) { (void)itemName; }

    // What a screen opened from a row of another one shows first: that row's employee and day.
    struct Preset {
        QString userid;
        QDate date;
    };
    // Opens item `itemName` as openScreen() does, its opener finding `preset` through presetFor()
    // while it opens; a screen opened from the menu finds none.
    void openScreenOn(const QString& itemName, const Preset& preset)
    {
        preset_ = {itemName, preset};
        openScreen(itemName);
        preset_.reset();
    }
    std::optional<Preset> presetFor(const QString& itemName) const
    {
        if (preset_ && preset_->first == itemName)
            return preset_->second;
        return std::nullopt;
    }

    // Replaces the items below the last fixed item of menu `menuName` with `entries`, in order.
    virtual void setMenuTail(const QString& menuName, std::vector<MenuEntry> entries) = 0;

private:
    std::optional<std::pair<QString, Preset>> preset_;
};

} // namespace kelvork
