// The operator screen inside the real main window: an operator who edits himself gets the menu
// enabled again by the main window's own rule, so items without a screen stay disabled.
#include "data_module.h"
#include "frm_op.h"
#include "frmmain.h"
#include "menu_items.h"
#include "message_box.h"
#include "operators_wiring.h"
#include "rights.h"
#include "sys_config.h"
#include "test_database.h"

#include <QAction>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace kelvork;

namespace {

// Builds the real Frmmain over a SQLite test database and logs in automatically as Admin. It then
// removes Admin's own operator right through the operator screen and checks the menu afterwards.
TEST(OperatorsWiring, EditingOneselfAppliesTheRightsByTheMainWindowsRule)
{
    testdb::TestDatabase database(Engine::SQLite);
    ASSERT_TRUE(database.ok());
    QTemporaryDir home;
    {
        // Pendrix.dat in the program folder names the database connection under [SYSCONTROL]. The
        // inner block closes the file before the main window reads it.
        QFile pendrix(home.filePath("Pendrix.dat"));
        ASSERT_TRUE(pendrix.open(QIODevice::WriteOnly));
        pendrix.write(("[SYSCONTROL]\nDBConnection=" + database.connectionString() + "\n").toUtf8());
    }
    config::setProgramFolder(home.path() + "/");
    operators::CZY() = {};
    QStringList messages;
    ui::ScopedMessageBoxHook hook([&](ui::MessageKind, const QString&, const QString& text) {
        messages << text;
        return true;
    });
    // Only the name is set and no password variable; the seams test shows this login is accepted
    // for Admin, whose bootstrapped password is empty.
    qputenv("KELVORK_AUTOLOGIN", "Admin");

    TDM dm;
    {
        shell::Frmmain frmmain(dm);
        operators::wire(frmmain, dm);
        ASSERT_TRUE(frmmain.FormCreate());
        auto item = [&](const char* name) { return frmmain.findChild<QAction*>(name); };
        ASSERT_TRUE(item(menu::kOperators) && item(menu::kDepartments) && item(menu::kPassword));
        EXPECT_TRUE(item(menu::kOperators)->isEnabled());
        EXPECT_FALSE(item(menu::kDepartments)->isEnabled()) << "no department screen in this program";

        // Admin takes the right of the operator screen from himself and keeps the department right.
        bool edited = false;
        // The operator screen is opened by the trigger below, so the edits are queued to run once
        // its event loop is going. reject() closes the screen and lets the trigger return.
        QTimer::singleShot(0, [&] {
            auto* screen = frmmain.findChild<operators::TFrmop*>();
            ASSERT_NE(screen, nullptr);
            screen->T_Edit->trigger();
            // List rows count from 0 while right numbers count from 1, hence the minus one.
            screen->C_limit->item(operators::right::kOperators - 1)->setCheckState(Qt::Unchecked);
            ASSERT_EQ(screen->C_limit->item(operators::right::kDepartments - 1)->checkState(), Qt::Checked);
            screen->T_Save->trigger();
            // A disabled T_Save is taken as the sign that the save went through.
            edited = !screen->T_Save->isEnabled();
            screen->reject();
        });
        item(menu::kOperators)->trigger();
        ASSERT_TRUE(edited);
        EXPECT_FALSE(operators::hasRight(operators::right::kOperators));
        EXPECT_FALSE(item(menu::kOperators)->isEnabled());
        EXPECT_FALSE(item(menu::kDepartments)->isEnabled()) << "granted, but it has no screen";
        EXPECT_TRUE(item(menu::kPassword)->isEnabled());
        EXPECT_TRUE(messages.isEmpty()) << messages.join("; ").toStdString();
    }
    qunsetenv("KELVORK_AUTOLOGIN");
    operators::CZY() = {};
    dm.close();
}

} // namespace
