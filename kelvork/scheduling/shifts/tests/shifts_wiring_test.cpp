// Menu item B2 opens the shift-setting screen, with the floating and overtime kinds as the
// configuration file sets them.
#include "recording_registry.h"
#include "data_module.h"
#include "frm_class.h"
#include "menu_items.h"
#include "shifts_wiring.h"
#include "sys_config.h"
#include "test_database.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QTimer>
#include <gtest/gtest.h>

#include <map>

using namespace kelvork;

namespace {

using kelvork::testsupport::RecordingRegistry;

} // namespace

// Opens the shifts screen through the registered menu opener, with a configuration file that sets
// ClassShiftType=0.
TEST(ShiftsWiring, MenuItemB2OpensFrmClassWithTheConfiguredKinds)
{
    testdb::TestDatabase tdb {Engine::SQLite};
    ASSERT_TRUE(tdb.ok()) << tdb.error().toStdString();
    // The fixture's own connection is closed so the data module can open the same SQLite file
    // through its connection string.
    tdb.db().close();
    TDM dm;
    ASSERT_TRUE(dm.open(tdb.connectionString()).ok());
    const QString folder = tdb.folder() + "/";
    QFile config(config::configFilePath(folder));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    // Written before the opener runs, so the screen is built with this setting.
    config.write("[SYSCONTROL]\nClassShiftType=0\n");
    config.close();
    config::setProgramFolder(folder);

    RecordingRegistry program;
    shifts::wire(program, dm);
    ASSERT_EQ(program.screens.count(menu::kShifts), 1u);

    QString opened;
    bool floatingShown = true;
    // The opener shows the screen modally and returns only when it closes. This zero-delay timer
    // fires inside that modal loop, records the screen and rejects it, so the opener returns.
    QTimer::singleShot(0, [&] {
        if (auto* screen = qobject_cast<shifts::TFrmClass*>(QApplication::activeModalWidget())) {
            opened = screen->objectName();
            floatingShown = screen->B_fd->isVisible();
            screen->reject();
        }
    });
    // A null parent is passed. If no TFrmClass appears, opened stays empty and floatingShown stays
    // true, so both checks fail.
    program.screens[menu::kShifts](nullptr);
    EXPECT_EQ(opened, "FrmClass");
    EXPECT_FALSE(floatingShown);
}
