#pragma once
// The program as a feature's wiring sees it, for tests: the menu items it registers, the hooks it
// adds and how often the logged-in state is loaded again; nothing else happens.
//
//   testsupport::RecordingRegistry program;
//   leaves::wire(program, dm);
//   EXPECT_EQ(testsupport::openedBy(program, "Q1"), "FrmFree");

#include "screen_registry.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <map>
#include <vector>

namespace kelvork::testsupport {

class RecordingRegistry : public ScreenRegistry {
public:
    void registerScreen(const QString& item, Opener open) override { screens[item] = std::move(open); }
    void setOperatorSeams(ui::OperatorSeams) override { }
    void setParameterLoader(std::function<void()>) override { }
    void addConnectedHook(std::function<void()> hook) override { hooks.push_back(std::move(hook)); }
    void setConnectionChangeLogger(std::function<void(const QString&)>) override { }
    void refreshRights() override { }
    void reloadLoggedInState() override { ++reloads; }
    void setMenuTail(const QString&, std::vector<MenuEntry>) override { }
    // Opens the item's screen at once (no menu, so no rights between).
    void openScreen(const QString& item) override
    {
        if (const auto it = screens.find(item); it != screens.end())
            it->second(nullptr);
    }

    std::map<QString, Opener> screens;
    std::vector<std::function<void()>> hooks;
    int reloads = 0;
};

// Opens menu item `item` and returns the objectName of the modal screen it showed (closing it).
inline QString openedBy(RecordingRegistry& program, const char* item)
{
    QString opened;
    QTimer::singleShot(0, [&] {
        if (QWidget* screen = QApplication::activeModalWidget()) {
            opened = screen->objectName();
            screen->close();
        }
    });
    program.screens[QString::fromLatin1(item)](nullptr);
    return opened;
}

} // namespace kelvork::testsupport
