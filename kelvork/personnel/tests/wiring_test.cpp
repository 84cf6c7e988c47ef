#include "frm_dept.h"
#include "frm_user.h"
#include "menu_items.h"
#include "personnel_fixture.h"
#include "personnel_wiring.h"
#include "screen_registry.h"

#include <QApplication>
#include <QTimer>

#include <map>

using namespace kelvork;

namespace {

// The program as the wiring sees it: the items it registers and the hooks it adds.
class Recorder : public ScreenRegistry {
public:
    void registerScreen(const QString& itemName, Opener open) override
    {
        screens[itemName] = std::move(open);
    }
    void setOperatorSeams(ui::OperatorSeams) override { }
    void setParameterLoader(std::function<void()>) override { }
    void addConnectedHook(std::function<void()> hook) override { hooks.push_back(std::move(hook)); }
    void setConnectionChangeLogger(std::function<void(const QString&)>) override { }
    void refreshRights() override { }
    void reloadLoggedInState() override { }
    void setMenuTail(const QString&, std::vector<MenuEntry>) override { }

    std::map<QString, Opener> screens;
    std::vector<std::function<void()>> hooks;
};

// Opens item `name` and reports the screen that came up (closing it again).
QString openedBy(Recorder& program, const char* name, QWidget** screen = nullptr)
{
    QString shown;
    QTimer::singleShot(0, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            shown = modal->objectName();
            if (screen)
                *screen = modal;
            modal->close();
        }
    });
    program.screens.at(name)(nullptr);
    return shown;
}

class PersonnelWiring : public personnel::test::PersonnelFixture { };

TEST_F(PersonnelWiring, DepartmentsAndEmployeesOpenFromTheirItemsAndTheEmployeeScreenIsMadeOnce)
{
    Recorder program;
    personnel::wire(program, dm_);
    ASSERT_EQ(program.screens.count(menu::kDepartments), 1u);
    ASSERT_EQ(program.screens.count(menu::kEmployees), 1u);
    EXPECT_EQ(openedBy(program, menu::kDepartments), "FrmDept");

    // Made when the program has logged in, then shown each time.
    ASSERT_EQ(program.hooks.size(), 1u);
    program.hooks.front()();
    QWidget* first = nullptr;
    QWidget* second = nullptr;
    EXPECT_EQ(openedBy(program, menu::kEmployees, &first), "FrmUser");
    EXPECT_EQ(openedBy(program, menu::kEmployees, &second), "FrmUser");
    EXPECT_EQ(first, second);
    program.hooks.front()(); // a new connection keeps the one screen
    QWidget* third = nullptr;
    openedBy(program, menu::kEmployees, &third);
    EXPECT_EQ(third, first);
    delete first;
}

} // namespace
